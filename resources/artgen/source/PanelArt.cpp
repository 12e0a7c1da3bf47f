#include "Art.h"

namespace art
{
void addPanelArt (Registry&) {}
} // namespace art
