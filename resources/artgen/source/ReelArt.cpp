#include "Art.h"

namespace art
{
void addReelArt (Registry&) {}
} // namespace art
