#pragma once

#include "Raster.h"

#include <vector>

/*  Pieces every panel background shares: the plate itself with its walnut cheeks and screws,
    engraved knob scales and captions, group outlines and the wells that keys sit in.
*/
namespace art::panel
{
constexpr float cheekWidth = 40.0f;

/** Sizes of lettering in the 2x grid: the editor usually shows it at half this size. */
constexpr float captionSize = 17.0f;
constexpr float headerSize = 19.0f;
constexpr float smallSize = 14.0f;

/** A faceplate of the given size with walnut cheeks at both ends and a bevel top and bottom. */
Canvas makePlate (int width, int height, std::uint32_t seed, bool withCheeks = true);

/** The knob travel: clockwise from 7:30 to 4:30. */
constexpr float knobStartDegrees = -135.0f;
constexpr float knobEndDegrees = 135.0f;

struct ScaleLabel
{
    float position; // 0..1 of the knob's travel
    juce::String text;
};

/** Ticks round a knob from its start to its end, every `ticks` - 1 steps, with the major ticks
    (every `majorEvery`) longer; labels just outside. */
void knobScale (Canvas& canvas, float cx, float cy, float innerRadius, float outerRadius, int ticks,
                int majorEvery, const std::vector<ScaleLabel>& labels, float labelRadius,
                float labelSize = smallSize);

/** A dot of light-catching engraving at a point on the travel (the scale's centre mark). */
float angleForPosition (float position);

/** Engraved caption text, centred in a box. */
void caption (Canvas& canvas, const juce::String& text, juce::Rectangle<float> box, float size = captionSize,
              juce::Justification justification = juce::Justification::centred);

/** A thin engraved outline grouping controls, broken at the top for its title. */
void groupOutline (Canvas& canvas, juce::Rectangle<float> box, const juce::String& title,
                   float size = headerSize);

/** A dark, recessed well for keys, rounded to `corner`. */
void keyWell (Canvas& canvas, juce::Rectangle<float> box, float corner = 7.0f);

/** Four screws at the inside corners of a rectangle. */
void cornerScrews (Canvas& canvas, juce::Rectangle<float> box, float radius = 5.0f);

/** The small brushed plate behind a two-way lever switch, centred on the lever's pivot. */
void switchPlate (Canvas& canvas, juce::Point<float> pivot);
} // namespace art::panel
