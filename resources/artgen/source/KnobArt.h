#pragma once

/*  Sizes of the knobs in their film strips, which the panels' scales are drawn round. Each knob
    is centred in its frame; the panels place a frame at the slider box's top-left corner, as
    wide as the box.
*/
namespace art::knobs
{
/** The big input and output knobs, 160 x 161 frames. */
constexpr float bigRadius = 56.0f;

/** The band knob, 151 x 151 frames. */
constexpr float mainRadius = 52.0f;

/** The small shelf, bias and effect knobs, about 90 x 90 frames. */
constexpr float smallRadius = 29.0f;

/** The slotted trimmer screws, 34 x 34 frames. */
constexpr float screwRadius = 13.0f;
} // namespace art::knobs
