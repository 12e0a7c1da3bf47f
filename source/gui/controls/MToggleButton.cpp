/*
 * Limits a toggle button's mouse area to a fraction of its bounds, scaled at each test so that it
 * follows a resize.
 */
#include "MToggleButton.h"

MToggleButton::MToggleButton() {}

bool MToggleButton::hitTest (int x, int y)
{
    const auto px = (float) x, py = (float) y;
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto left = w * hitFractions.getX(), top = h * hitFractions.getY();

    return px >= left && py >= top && px < left + w * hitFractions.getWidth() &&
           py < top + h * hitFractions.getHeight();
}

void MToggleButton::paint (juce::Graphics& g)
{
    juce::ToggleButton::paint (g);
}
