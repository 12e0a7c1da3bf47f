/*
 * Draws the VU meters' printed faces, needle strips, overload glow, upright scale card and
 * switched-off overlay. Everything on the dial passes through one chain: a VU value or frame
 * number becomes a deflection from 0 to 1, then an angle, then a point around the pivot. Scale
 * marks and needle frames share that chain, so a needle points at the mark for its level, and a
 * change to the curve or the swing moves both. Shapes are signed distances, negative inside, where
 * max intersects two shapes. The last function registers the drawings under their picture names.
 */
#include "MeterArt.h"

#include "Art.h"
#include "Materials.h"
#include "Text.h"

namespace art::meter
{
// Maps amplitude, not decibels, which crowds the low end of the scale: +3 VU gives 1, 0 VU about
// 0.708 and -20 VU about 0.07. Values below -57 VU or above +3 VU are clamped to the ends.
float deflectionForVu (float vu)
{
    // Amplitude relative to +3 VU, the end of the scale; -60 dB rests on the stop.
    const auto floor = std::pow (10.0f, -60.0f / 20.0f);
    const auto amplitude = std::pow (10.0f, (vu - 3.0f) / 20.0f);
    return clamp01 ((amplitude - floor) / (1.0f - floor));
}

// Undoes the 3.1 power by which the meter picks a frame, so the frame shows the level it is chosen
// for. Frame 0 gives -60 dB and deflection 0, frame 139 gives 0 dB and deflection 1. Frame 70
// gives about -11.9 dB, or -8.9 VU, and a deflection of about 0.25. Changing the exponent on one
// side only would make the needle misread.
float deflectionForFrame (int frame)
{
    const auto pos = std::pow ((float) frame / (float) (frameCount - 1), 1.0f / 3.1f);
    const auto level = 60.0f * pos - 60.0f;
    return deflectionForVu (level + 3.0f);
}

float angleForDeflection (float deflection)
{
    // Rest is -42 degrees and full scale +42, so 0 VU at 0.708 lands near +17.4 degrees.
    return toRadians (-swing + 2.0f * swing * deflection);
}

namespace
{
const Rgba ink = rgb (0x161412);
const Rgba red = rgb (0xc21d12);

/** A point at a radius and angle from the pivot, in the canvas. */
juce::Point<float> polar (float ox, float oy, float radius, float angle)
{
    // Angle 0 points straight up and grows clockwise; the cosine is subtracted because y runs down
    // the canvas.
    return {ox + pivotX + radius * std::sin (angle), oy + pivotY - radius * std::cos (angle)};
}

void radialLine (Canvas& canvas, float ox, float oy, float angle, float r0, float r1, float halfWidth,
                 Rgba colour)
{
    const auto a = polar (ox, oy, r0, angle), b = polar (ox, oy, r1, angle);
    // The box spans the two end points, whichever lies further left or higher, plus the half-width
    // and two pixels for the soft edge.
    const auto bounds =
        juce::Rectangle<float> (a, b).expanded (halfWidth + 2.0f).getSmallestIntegerContainer();
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::capsule (x, y, a.x, a.y, b.x, b.y, halfWidth); },
        colour);
}

void arcBand (Canvas& canvas, float ox, float oy, float from, float to, float r0, float r1, Rgba colour)
{
    const auto cx = ox + pivotX, cy = oy + pivotY;
    // Covers only the upper half of the circle, down to just below the pivot. That is enough while
    // the angles stay within the swing of 42 degrees either side of upright.
    const auto bounds =
        juce::Rectangle<int> ((int) (cx - r1 - 2), (int) (cy - r1 - 2), (int) (2 * r1 + 4), (int) (r1 + 4));
    const auto middle = (from + to) * 0.5f, half = (to - from) * 0.5f;
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::sector (x, y, cx, cy, r0, r1, middle, half, 0.0f); },
        colour);
}
} // namespace

// Takes points in the meter's own box, without ox and oy, so that the face and the needle frames
// can share it. Its top is at y = 232 - 76 = 156.
float hood (float x, float y)
{
    return sdf::circle (x, y, pivotX, pivotY, hoodRadius);
}

Rgba hoodColour (float x, float y)
{
    // Black lacquer, a soft highlight along its curved top edge.
    const auto edge = hoodRadius - std::hypot (x - pivotX, y - pivotY);
    return rgb (0x0d0d0d).brighter (0.22f * (1.0f - smoothstep (0.0f, 5.0f, edge)) *
                                    clamp01 (1.0f - std::abs (x - pivotX) / hoodRadius));
}

void drawFace (Canvas& canvas, float ox, float oy, bool leftChannel)
{
    const auto faceShape = [=] (float x, float y)
    {
        return sdf::roundedBox (x, y, ox + (faceLeft + faceRight) * 0.5f, oy + (faceTop + faceBottom) * 0.5f,
                                (faceRight - faceLeft) * 0.5f, (faceBottom - faceTop) * 0.5f, faceCorner);
    };
    // The same rectangle limits the card, the hood and the inner shadow.
    const auto bounds = juce::Rectangle<int> ((int) ox, (int) oy, (int) width, (int) height);

    // Cream card, lit warm from behind: brightest above the pivot, falling off to the corners.
    canvas.fill (bounds, faceShape,
                 [=] (float x, float y)
                 {
                     // The light is an ellipse centred on the pivot's x and on y = 95. The mix
                     // never drops below 0.35, so the corners keep some of the lighter cream.
                     const auto dx = (x - ox - pivotX) / (width * 0.55f),
                                dy = (y - oy - 95.0f) / (height * 0.75f);
                     const auto light = clamp01 (1.0f - (dx * dx + dy * dy));
                     return rgb (0xcdb98c).mixedWith (rgb (0xf6ebcb), 0.35f + 0.65f * light);
                 });

    // The main scale: -20 ... +3 VU.
    const float majors[] = {-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3};
    const float minors[] = {-15, -8, -6, -4, -2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f};
    // The scale goes through the same two functions as the needle frames; a position worked out in
    // any other way would drift from the needle.
    const auto angleOf = [] (float vu) { return angleForDeflection (deflectionForVu (vu)); };

    const auto r = arcRadius;
    arcBand (canvas, ox, oy, angleOf (-20.0f), angleOf (0.0f), r - 0.8f, r + 0.8f, ink);
    // The red zone starts exactly where the ink arc ends and is thicker outwards, 6.5 against 0.8.
    // The marks above 0 VU reach out to the same 6.5.
    arcBand (canvas, ox, oy, angleOf (0.0f), angleOf (3.0f), r - 1.5f, r + 6.5f, red);

    for (auto vu : majors)
        radialLine (canvas, ox, oy, angleOf (vu), r - 12.0f, vu > 0.0f ? r + 6.5f : r + 4.0f, 1.0f,
                    vu > 0.0f ? red : ink);

    for (auto vu : minors)
        radialLine (canvas, ox, oy, angleOf (vu), r - 6.0f, r + 0.5f, 0.65f, vu > 0.0f ? red : ink);

    const auto numberFont = text::font (text::Weight::semiBold, 15.0f);

    for (auto vu : majors)
    {
        const auto at = polar (ox, oy, numberRadius, angleOf (vu));
        // The labels drop the minus, as on a printed dial; the two signs drawn after the loop show
        // which end is which. 0 itself counts as ink, because red needs vu > 0.
        const auto label = vu == 0.0f ? juce::String ("0") : juce::String (std::abs ((int) vu));
        text::print (canvas, label, numberFont, {at.x - 14.0f, at.y - 8.0f, 28.0f, 16.0f},
                     juce::Justification::centred, vu > 0.0f ? red : ink);
    }

    // The signs at the two ends of the scale.
    const auto minus = polar (ox, oy, numberRadius, angleOf (-20.0f) - 0.11f);
    text::print (canvas, "-", text::font (text::Weight::bold, 17.0f), {minus.x - 10, minus.y - 10, 20, 18},
                 juce::Justification::centred, ink);
    const auto plus = polar (ox, oy, numberRadius, angleOf (3.0f) + 0.10f);
    text::print (canvas, "+", text::font (text::Weight::bold, 17.0f), {plus.x - 10, plus.y - 10, 20, 18},
                 juce::Justification::centred, red);

    // The percentage scale beneath: 0 to 100 % of the reference level.
    const auto pr = percentRadius;
    arcBand (canvas, ox, oy, angleForDeflection (0.0f), angleOf (0.0f), pr - 0.5f, pr + 0.5f,
             ink.withAlpha (0.85f));

    for (int percent = 0; percent <= 100; percent += 20)
    {
        // Percent is linear in deflection, with 100 under the 0 VU mark: 60 % gives 0.6 * 0.708 =
        // 0.425, an angle of about -6.3 degrees.
        const auto d = (float) percent / 100.0f * deflectionForVu (0.0f);
        const auto angle = angleForDeflection (d);
        radialLine (canvas, ox, oy, angle, pr - 5.0f, pr, 0.6f, ink.withAlpha (0.85f));
        const auto at = polar (ox, oy, pr - 12.0f, angle);
        text::print (canvas, juce::String (percent), text::font (text::Weight::medium, 10.0f),
                     {at.x - 12.0f, at.y - 6.0f, 24.0f, 12.0f}, juce::Justification::centred,
                     ink.withAlpha (0.85f));
    }

    text::print (canvas, "VU", text::font (text::Weight::bold, 30.0f, 0.04f),
                 {ox + pivotX - 40, oy + 118, 80, 34}, juce::Justification::centred, ink);
    text::print (canvas, leftChannel ? "LEFT" : "RIGHT", text::font (text::Weight::semiBold, 9.5f, 0.25f),
                 {ox + faceRight - 70, oy + faceTop + 6, 60, 12}, juce::Justification::centredRight,
                 ink.withAlpha (0.7f));
    text::print (canvas, "K530", text::font (text::Weight::bold, 9.5f, 0.2f),
                 {ox + faceLeft + 10, oy + faceTop + 6, 60, 12}, juce::Justification::centredLeft,
                 ink.withAlpha (0.7f));

    // The black hood over the needles' roots; the needle strips draw the same hood over them.
    canvas.fill (
        bounds, [=] (float x, float y) { return std::max (hood (x - ox, y - oy), faceShape (x, y)); },
        [=] (float x, float y) { return hoodColour (x - ox, y - oy); });

    // The face sits behind glass in a black bezel: a shadow under the bezel's top edge.
    materials::innerShadow (canvas, bounds, faceShape, 5.0f, 0.55f);
}

//==============================================================================
namespace
{
/** A needle frame: the needle at the frame's deflection, its soft shadow on the face, and the
    black cap that covers the pivot. Drawn in the meter's geometry, then mapped into the frame. */
Canvas drawNeedleFrame (int frame, Rgba colour)
{
    Canvas canvas (frameWidth, frameHeight);
    const auto angle = angleForDeflection (deflectionForFrame (frame));
    // Meter units per frame pixel, for each axis. The frame is later stretched over the needle
    // area, so the needle is worked out in meter units to keep its true angle.
    const auto sx = areaW / (float) frameWidth, sy = areaH / (float) frameHeight;
    const auto tip = juce::Point<float> (pivotX + needleLength * std::sin (angle),
                                         pivotY - needleLength * std::cos (angle));
    // The blade starts 40 units from the pivot, well under the hood's radius of 76, so its blunt
    // root stays hidden. The tip at 160 passes the arc at 152 and stops short of the number
    // centres at 169.
    const auto base =
        juce::Point<float> (pivotX + 40.0f * std::sin (angle), pivotY - 40.0f * std::cos (angle));

    // Frame pixel centre -> the meter's coordinates.
    const auto meterPoint = [=] (float fx, float fy)
    { return juce::Point<float> (areaX + fx * sx, areaY + fy * sy); };
    const auto needle = [=] (float fx, float fy)
    {
        const auto p = meterPoint (fx, fy);
        // A slender blade, a little broader at its root.
        const auto span = needleLength - 40.0f;
        const auto along =
            clamp01 (((p.x - base.x) * (tip.x - base.x) + (p.y - base.y) * (tip.y - base.y)) / (span * span));
        // Dividing by sx turns the distance from meter units into frame pixels, the unit in which
        // the fill softens its edges.
        return sdf::capsule (p.x, p.y, base.x, base.y, tip.x, tip.y, 1.6f - 0.85f * along) / sx;
    };

    const juce::Rectangle<int> all (0, 0, frameWidth, frameHeight);
    Canvas shadow (frameWidth, frameHeight);
    shadow.fill (
        all, [=] (float fx, float fy) { return needle (fx - 2.5f / sx, fy - 4.0f / sy); },
        rgb (0x000000, 1.0f));
    shadow.blur (2.0f);
    canvas.draw (shadow, 0, 0, 0.22f);
    canvas.fill (all, needle, colour);

    // The hood over the needles' roots, the same as the face's.
    canvas.fill (
        all,
        [=] (float fx, float fy)
        {
            const auto p = meterPoint (fx, fy);
            return hood (p.x, p.y) / sx;
        },
        [=] (float fx, float fy)
        {
            const auto p = meterPoint (fx, fy);
            return hoodColour (p.x, p.y);
        });

    return canvas;
}

juce::Image drawNeedleStrip (const Entry& entry, Rgba colour)
{
    // The strip is laid out from the entry, while drawNeedleFrame takes its size and curve from
    // the constants in MeterArt.h. The two must agree: the needle reaches full scale only at frame
    // 139, the last of 140.
    StripBuilder strip (entry.width, entry.getFrameHeight(), entry.frames, entry.height, true);

    for (int i = 0; i < entry.frames; ++i)
        if (shouldDrawFrame (i, entry.frames))
            strip.setFrame (i, drawNeedleFrame (i, colour));

    return strip.getStrip();
}

/** The red backlight that glows through a meter's face when the tape stages work hard. */
juce::Image drawOverload (const Entry& entry, float strength)
{
    Canvas canvas (entry.width, entry.height);
    // Only x is scaled to the picture's width; y is read directly in meter units.
    const auto sx = (float) entry.width / width;
    const auto face = [=] (float x, float y)
    {
        return sdf::roundedBox (x / sx, y, (faceLeft + faceRight) * 0.5f, (faceTop + faceBottom) * 0.5f,
                                (faceRight - faceLeft) * 0.5f, (faceBottom - faceTop) * 0.5f, faceCorner);
    };

    canvas.fill ({0, 0, entry.width, entry.height}, face,
                 [=] (float x, float y)
                 {
                     const auto dx = (x / sx - pivotX) / (width * 0.5f), dy = (y - 100.0f) / (height * 0.62f);
                     // The glow is 1 at the centre and about 0.11 half a meter's width to the
                     // side. At full strength the opacity falls from 0.5 to about 0.13 between
                     // those points.
                     const auto glow = std::exp (-2.2f * (dx * dx + dy * dy));
                     return rgb (0xd8180a)
                         .mixedWith (rgb (0xff4a1c), glow)
                         .withAlpha (strength * (0.08f + 0.42f * glow));
                 });

    return canvas.toImage (true);
}

/** The meter scale as a card of its own: the same scale laid out upright. */
juce::Image drawScaleCard (const Entry& entry)
{
    Canvas canvas (entry.width, entry.height, rgb (0xefe3c2));
    const auto w = (float) entry.width, h = (float) entry.height;
    const auto top = 70.0f, bottom = h - 70.0f, x = w * 0.46f;
    // The needle's curve laid out upright: on a card 540 high the scale runs from y = 470 to 70,
    // and 0 VU sits near 187.
    const auto yFor = [=] (float vu) { return bottom - (bottom - top) * deflectionForVu (vu); };

    canvas.shade ({0, 0, entry.width, entry.height},
                  [=] (float px, float py)
                  {
                      const auto dx = (px - w * 0.5f) / w, dy = (py - h * 0.5f) / h;
                      return rgb (0xd8c79e).mixedWith (rgb (0xf5eacb),
                                                       clamp01 (1.0f - 2.0f * (dx * dx + dy * dy)));
                  });

    canvas.fill (
        {0, 0, entry.width, entry.height},
        [=] (float px, float py)
        { return std::max (std::abs (px - x) - 0.9f, std::max (yFor (0.0f) - py, py - yFor (-20.0f))); },
        ink);
    canvas.fill (
        {0, 0, entry.width, entry.height},
        [=] (float px, float py)
        { return std::max (std::abs (px - x - 3.0f) - 4.0f, std::max (yFor (3.0f) - py, py - yFor (0.0f))); },
        red);

    for (auto vu : {-20.0f, -10.0f, -7.0f, -5.0f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f})
    {
        const auto y = yFor (vu);
        const auto colour = vu > 0.0f ? red : ink;
        canvas.fill (
            {0, 0, entry.width, entry.height},
            [=] (float px, float py)
            { return std::max (std::abs (py - y) - 1.0f, std::max (x - 24.0f - px, px - x)); },
            colour);
        // Only positive values need an added sign; the minus comes with the number.
        const auto label = vu > 0.0f ? "+" + juce::String ((int) vu) : juce::String ((int) vu);
        text::print (canvas, label, text::font (text::Weight::semiBold, 22.0f),
                     {x + 14.0f, y - 13.0f, 90.0f, 26.0f}, juce::Justification::centredLeft, colour);
    }

    text::print (canvas, "VU", text::font (text::Weight::bold, 48.0f), {0, 8, w, 56},
                 juce::Justification::centred, ink);
    text::print (canvas, "K530", text::font (text::Weight::bold, 16.0f, 0.2f), {0, h - 52, w, 24},
                 juce::Justification::centred, ink.withAlpha (0.7f));
    return canvas.toImage (false);
}

/** While bypassed the meters' lamps are off: the faces sink into shadow. */
juce::Image drawPowerOff (const Entry& entry)
{
    Canvas canvas (entry.width, entry.height);

    // The canvas is in main panel coordinates, so one picture covers both meters. The face
    // measures derive from the left meter's box, so the right one has to be the same size.
    for (auto box : {layout::mainPanel::leftMeter, layout::mainPanel::rightMeter})
    {
        const auto ox = box.x, oy = box.y;
        canvas.fill (
            juce::Rectangle<float> (box.x, box.y, box.w, box.h).getSmallestIntegerContainer(),
            [=] (float x, float y)
            {
                return sdf::roundedBox (x, y, ox + (faceLeft + faceRight) * 0.5f,
                                        oy + (faceTop + faceBottom) * 0.5f, (faceRight - faceLeft) * 0.5f,
                                        (faceBottom - faceTop) * 0.5f, faceCorner);
            },
            [=] (float, float y)
            {
                // A little of the room's light still falls on the upper part of the card.
                const auto v = (y - oy - faceTop) / (faceBottom - faceTop);
                // The opacity rises from 0.58 at the top of the face to 0.70 at the bottom.
                return rgb (0x120d07, 0.58f + 0.12f * v);
            });
    }

    return canvas.toImage (true);
}
} // namespace
} // namespace art::meter

namespace art
{
// The drawing functions sit in an unnamed namespace, so they can be reached as meter:: only from
// this source. Left and right overload pictures use the same drawing, and only the strength
// separates mid from high.
void addMeterArt (Registry& registry)
{
    registry["K530_VU_needle_BLK.png"] = [] (const Entry& e)
    { return meter::drawNeedleStrip (e, rgb (0x111111)); };
    registry["K530_VU_needle_RED.png"] = [] (const Entry& e)
    { return meter::drawNeedleStrip (e, rgb (0xc8190f)); };
    registry["K530_VU_overload_L_mid.png"] = [] (const Entry& e) { return meter::drawOverload (e, 0.55f); };
    registry["K530_VU_overload_L_high.png"] = [] (const Entry& e) { return meter::drawOverload (e, 1.0f); };
    registry["K530_VU_overload_R_mid.png"] = [] (const Entry& e) { return meter::drawOverload (e, 0.55f); };
    registry["K530_VU_overload_R_high.png"] = [] (const Entry& e) { return meter::drawOverload (e, 1.0f); };
    registry["scale.png"] = meter::drawScaleCard;
    registry["K530_X_overlay_VU_pwr_OFF.png"] = meter::drawPowerOff;
}
} // namespace art
