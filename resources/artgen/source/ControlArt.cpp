#include "Art.h"

namespace art
{
void addControlArt (Registry&) {}
} // namespace art
