#pragma once

#include "Raster.h"

/*  Illuminated push keys: a translucent cap in a dark well, its legend printed on it. Unlit the
    cap is smoky glass tinted with its lamp's colour; lit it glows. The deck's lamps and the
    main section's tape keys are all drawn by this one function, so lit and unlit line up.
*/
namespace art
{
struct KeyStyle
{
    juce::String legend;
    juce::String subLegend;
    Rgba lampColour;
    float margin = 5.0f;      // cap inset from the lamp's box
    bool powerSymbol = false; // the IEC standby mark above the legend
    float legendHeight = 13.0f;
};

/** The cap inside a key's box. */
juce::Rectangle<float> keyCap (juce::Rectangle<float> box, const KeyStyle& style);

/** Draws the cap of a key (and, lit, its glow inside the box) with the box moved by (dx, dy). */
void drawKey (Canvas& canvas, juce::Rectangle<float> box, const KeyStyle& style, bool lit, float dx,
              float dy);
} // namespace art
