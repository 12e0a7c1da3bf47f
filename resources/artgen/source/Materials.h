#pragma once

#include "Raster.h"

/*  The surfaces of the deck: charcoal anodised aluminium with a fine brushed grain, walnut end
    cheeks, machined screws, bevels and shadows. The light comes from above, a little from the
    left, in every picture.
*/
namespace art::materials
{
/** Horizontal brushing: smooth along x, independent from row to row; about [-1, 1]. */
float brushedGrain (float x, float y, std::uint32_t seed);

/** The charcoal faceplate at a point. */
Rgba faceplate (float x, float y, std::uint32_t seed);

void fillFaceplate (Canvas& canvas, juce::Rectangle<int> area, std::uint32_t seed);

/** Walnut: `across` runs across the grain, `along` with it. */
Rgba walnut (float across, float along, std::uint32_t seed);

/** A walnut cheek whose grain runs vertically, with rounded, oiled edges. */
void fillWalnutCheek (Canvas& canvas, juce::Rectangle<int> area, std::uint32_t seed);

/** A walnut strip whose grain runs horizontally. */
void fillWalnutBar (Canvas& canvas, juce::Rectangle<int> area, std::uint32_t seed);

/** A thin highlight along the top edge and a shadow along the bottom of a raised plate. */
void bevel (Canvas& canvas, juce::Rectangle<float> area, float lightAlpha, float shadowAlpha);

/** The soft shadow of a shape (given by its distance function) cast onto the canvas. */
void castShadow (Canvas& canvas, juce::Rectangle<int> bounds,
                 const std::function<float (float, float)>& shape, float dx, float dy, float radius,
                 float opacity);

/** The darkening inside a cut-out well: strong under its top edge, fading inwards. */
void innerShadow (Canvas& canvas, juce::Rectangle<int> bounds,
                  const std::function<float (float, float)>& shape, float depth, float opacity);

/** A countersunk panel screw, slotted or cross-headed, with its own tiny shadow. */
void screw (Canvas& canvas, float cx, float cy, float radius, float slotAngle, bool crossHead);

/** The bright-dark pattern of spun metal around a centre: a broad highlight towards the light
    and a weaker one opposite; static while the part turns. */
float spunSheen (float angle);

/** The chamfered rim of a raised part: `inside` is the distance in from its edge, `tilt` runs
    from 1 at the top (facing the light) to -1 at the bottom. */
Rgba chamfer (Rgba c, float inside, float width, float tilt, float light, float shade);

/** Linear interpolation between colours at a 0..1 parameter through a list of stops. */
Rgba gradient (std::initializer_list<std::pair<float, Rgba>> stops, float t);
} // namespace art::materials
