#pragma once

#include <juce_graphics/juce_graphics.h>

// What the X server shows in an area of the screen, embedded plug-in windows included (a
// component snapshot would miss those, as they are windows of their own).
namespace ScreenCapture
{
bool isAvailable();
juce::Image capture (juce::Rectangle<int> areaOnScreen);

} // namespace ScreenCapture
