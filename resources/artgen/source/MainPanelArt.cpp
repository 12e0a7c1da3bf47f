#include "Art.h"

namespace art
{
void addMainPanelArt (Registry&) {}
} // namespace art
