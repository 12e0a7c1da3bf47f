#include "Art.h"

namespace art
{
void addKnobArt (Registry&) {}
} // namespace art
