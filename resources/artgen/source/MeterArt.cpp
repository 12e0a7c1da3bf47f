#include "Art.h"

namespace art
{
void addMeterArt (Registry&) {}
} // namespace art
