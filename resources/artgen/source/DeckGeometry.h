#pragma once

#include "gui/Layout.h"

#include <cmath>

/*  The tape transport, in the deck's grid: where the reels turn, how the tape runs from the
    supply reel over the guides and heads to the take-up reel. The background, the reel strips,
    the head module and the THRU overlay all draw from these, so the tape meets itself.
*/
namespace art::deck
{
struct Point
{
    float x, y;
};

constexpr float reelCentreY = layout::deck::leftReel.y + layout::deck::leftReel.h * 0.5f;
constexpr Point leftSpindle{layout::deck::leftReel.x + layout::deck::leftReel.w * 0.5f, reelCentreY};
constexpr Point rightSpindle{layout::deck::rightReel.x + layout::deck::rightReel.w * 0.5f, reelCentreY};

/** A 10.5-inch reel: flange, hub and the tape wound on it. */
constexpr float flangeRadius = 164.0f;
constexpr float hubRadius = 50.0f;
constexpr float leftPackRadius = 146.0f;
constexpr float rightPackRadius = 100.0f;

/** The tape guides at the two upper corners of the head module, and the line the tape takes
    over them and across the head faces. */
constexpr float guideRadius = 10.0f;
constexpr Point leftGuide{layout::deck::headModule.x + 26.0f, layout::deck::headModule.y + 40.0f};
constexpr Point rightGuide{layout::deck::headModule.x + layout::deck::headModule.w - 26.0f,
                           layout::deck::headModule.y + 40.0f};
constexpr float tapeY = leftGuide.y - guideRadius;
constexpr float tapeThickness = 5.0f;

/** Where a line from `from` touches a circle, on the side where a clockwise turn carries the
    surface towards (or away from) that point: the supply reel pays out from its right side,
    the take-up reel winds on at its left. */
inline Point tangentPoint (Point centre, float radius, Point from, bool rightSide)
{
    const auto dx = from.x - centre.x, dy = from.y - centre.y;
    const auto distance = std::hypot (dx, dy);
    const auto base = std::atan2 (dy, dx);
    const auto offset = std::acos (radius / distance);
    const auto angle = rightSide ? base - offset : base + offset;
    return {centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle)};
}

/** The point where the tape touches the top of a guide. */
inline Point guideTop (Point guide)
{
    return {guide.x, guide.y - guideRadius};
}
} // namespace art::deck
