#include "Art.h"

namespace art
{
void addDeckArt (Registry&) {}
} // namespace art
