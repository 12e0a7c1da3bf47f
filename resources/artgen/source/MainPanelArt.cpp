/*
 * Paints the fixed artwork of the main panel on one canvas, plus a separate picture of the lit
 * Hiss lamp. The background starts as a bare plate. The meter housing, tone group, gain scales and
 * tape group then go on in turn, so later paint covers earlier paint. Positions come mostly from
 * the shared layout boxes, and scale radii from the knob sizes, so scales stay concentric with the
 * knobs, which are drawn elsewhere as film strips. The two drawing functions are registered by
 * file name and run when that picture is asked for.
 */
#include "Art.h"
#include "KnobArt.h"
#include "Materials.h"
#include "MeterArt.h"
#include "PanelParts.h"
#include "Text.h"

namespace art
{
namespace
{
namespace M = layout::mainPanel;
using panel::ScaleLabel;

constexpr int panelWidth = 1568, panelHeight = 510;
// Seeds the plate's surface. The meter housing uses this value plus 3, so its brushing differs
// from the plate around it.
constexpr std::uint32_t mainSeed = 255u;

/** Where a knob's frame puts the knob's centre: frames sit at the box's top-left, box-wide. */
juce::Point<float> knobCentre (layout::Box box, float frameWidth, float frameHeight)
{
    // The frame is scaled to the box's width and keeps its proportions, so the box's own height
    // plays no part. A 160 x 161 frame in a box 80 wide is drawn 80.5 high, which puts the centre
    // 40.25 below the top.
    const auto drawnHeight = box.w * frameHeight / frameWidth;
    return { box.x + box.w * 0.5f, box.y + drawnHeight * 0.5f };
}

/** The position on the knob's travel of a value on a range with a symmetric skew. */
float symmetricSkewPosition (float value, float halfRange, float skew)
{
    // The power is taken of the magnitude and the sign put back afterwards, because a negative
    // base with a fractional exponent gives NaN. With half range 18 and skew 0.8, +6 gives 0.333,
    // then 0.415, then position 0.708; -6 mirrors it at 0.292 and 0 lands on 0.5. halfRange must
    // not be zero.
    const auto d = value / halfRange;
    return 0.5f * (1.0f + std::copysign (std::pow (std::abs (d), skew), d));
}

juce::String signedLabel (int value)
{
    // Negative numbers bring their own minus sign, and zero stays bare.
    return value > 0 ? "+" + juce::String (value) : juce::String (value);
}

//==============================================================================
void drawMeterBridge (Canvas& canvas)
{
    const auto left = M::leftMeter, right = M::rightMeter;
    // One housing spans both meters with a 10 px border. Its top and height come from the left
    // meter alone, so the right one has to share them.
    const juce::Rectangle<float> housing (left.x - 10.0f, left.y - 10.0f, right.getRight() - left.x + 20.0f,
                                          left.h + 20.0f);
    const auto cx = housing.getCentreX(), cy = housing.getCentreY();
    const auto halfW = housing.getWidth() * 0.5f, halfH = housing.getHeight() * 0.5f;
    const auto shape = [=] (float x, float y) { return sdf::roundedBox (x, y, cx, cy, halfW, halfH, 14.0f); };
    // The extra 16 px give the shadow room to fall outside the housing; paint is confined to these
    // bounds.
    const auto bounds = housing.expanded (16.0f).getSmallestIntegerContainer();

    materials::castShadow (canvas, bounds, shape, 0.0f, 5.0f, 7.0f, 0.7f);
    canvas.fill (bounds, shape,
                 [=] (float x, float y)
                 {
                     // Black anodised, with its own faint brushing; the chamfered rim is bright on top.
                     auto c = materials::faceplate (x, y, mainSeed + 3u).scaled (0.42f);
                     // The distance is negative inside the shape, so negating it gives the depth
                     // from the rim. The tilt term runs from +1.6 at the top edge through 0 at
                     // mid-height to -1.6 at the bottom.
                     return materials::chamfer (c, -shape (x, y), 3.5f, (cy - y) / halfH * 1.6f, 0.45f, 0.5f);
                 });

    meter::drawFace (canvas, left.x, left.y, true);
    meter::drawFace (canvas, right.x, right.y, false);

    // The glass over both faces: a broad, faint reflection from the room above.
    for (auto box : { left, right })
    {
        const auto ox = box.x, oy = box.y;
        // The reflection is clipped to the meter face's own size and corner, centred in the box,
        // so it does not spill onto the housing.
        canvas.fill (
            juce::Rectangle<float> (box.x, box.y, box.w, box.h).getSmallestIntegerContainer(),
            [=] (float x, float y)
            {
                return sdf::roundedBox (x, y, ox + box.w * 0.5f, oy + box.h * 0.5f,
                                        (meter::faceRight - meter::faceLeft) * 0.5f,
                                        (meter::faceBottom - meter::faceTop) * 0.5f, meter::faceCorner);
            },
            [=] (float x, float y)
            {
                // The fade runs on a slant: 100 px further right it ends 35 px higher. At the left
                // edge the white is at its full 10% down to 5% of the box height and gone by 55%.
                const auto t = ((x - ox) * 0.35f + (y - oy)) / box.h;
                return rgb (0xffffff, 0.10f * (1.0f - smoothstep (0.05f, 0.55f, t)));
            });
    }

    materials::screw (canvas, left.x + 2.0f, left.getBottom() + 1.0f, 3.5f, 0.4f, false);
    materials::screw (canvas, right.getRight() - 2.0f, right.getBottom() + 1.0f, 3.5f, 1.3f, false);
}

//==============================================================================
void drawTone (Canvas& canvas)
{
    panel::groupOutline (canvas, { 54.0f, 62.0f, 328.0f, 380.0f }, "TONE");

    // Row captions between each pair of LED switches: LO <title> HI.
    for (const auto& [row, title] : { std::pair { M::lowShelfButton, juce::String ("SHELF") },
                                      std::pair { M::lowBiasButton, juce::String ("BIAS") } })
    {
        const auto y = row.getCentreY();
        // The row is recognised by its y, so the shelf and bias buttons must sit at different
        // heights, or both rows would pair with the high shelf button.
        const auto high = row.y == M::lowShelfButton.y ? M::highShelfButton : M::highBiasButton;
        panel::caption (canvas, "LO", { row.getCentreX() + 17.0f, y - 11.0f, 40.0f, 22.0f },
                        panel::captionSize, juce::Justification::centredLeft);
        // Right-aligned, this box ends 17 px left of the high button's centre, mirroring LO, which
        // starts 17 px right of the low one.
        panel::caption (canvas, "HI", { high.getCentreX() - 57.0f, y - 11.0f, 40.0f, 22.0f },
                        panel::captionSize, juce::Justification::centredRight);
        panel::caption (canvas, title,
                        { (row.getCentreX() + high.getCentreX()) * 0.5f - 45.0f, y - 11.0f, 90.0f, 22.0f },
                        panel::headerSize);
    }

    const std::vector<ScaleLabel> bipolar { { 0.0f, "-10" }, { 0.5f, "0" }, { 1.0f, "+10" } };

    for (auto box : { M::lowShelfGainSlider, M::highShelfGainSlider, M::lowBiasSlider, M::highBiasSlider })
    {
        // The frame size is picked by column, split at x = 200. It must follow the proportions of
        // the knob pictures, or the scale drifts off the knob's centre.
        const auto frameW = box.x < 200.0f ? 93.0f : 92.0f, frameH = box.x < 200.0f ? 91.0f : 90.0f;
        const auto c = knobCentre (box, frameW, frameH);
        // The radii are all offsets from the skirt, so the scale grows with the knob: 35, 41 and
        // 53 for a radius of 29.
        panel::knobScale (canvas, c.x, c.y, knobs::smallRadius + 6.0f, knobs::smallRadius + 12.0f, 11, 5,
                          bipolar, knobs::smallRadius + 24.0f, panel::smallSize);
        // The upper pair of knobs lies above y = 300 and the lower pair below it; moving a box
        // across that line changes its caption.
        const auto name = box.y < 300.0f ? "GAIN" : "RANGE";
        panel::caption (canvas, name, { c.x - 40.0f, c.y + knobs::smallRadius + 14.0f, 80.0f, 20.0f },
                        panel::smallSize);
    }

    // The shelf-position toggle: a small plate, PRE above and POST below.
    const auto sw = M::shelfPositionSlider;
    const auto picture = M::shelfPositionPicture;
    const auto switchHeight = picture.drawW * 36.0f / 29.0f;
    // The pivot's y is a fraction of the picture's drawn height, from its 29:36 proportions, and
    // not of the slider box's height.
    const juce::Point<float> pivot (sw.x + picture.centreX * sw.w, sw.y + picture.centreY * switchHeight);
    panel::switchPlate (canvas, pivot);
    panel::caption (canvas, "PRE", { pivot.x - 30.0f, M::shelfUpperArea.y + 4.0f, 60.0f, 20.0f },
                    panel::smallSize);
    panel::caption (canvas, "POST", { pivot.x - 30.0f, M::shelfLowerArea.y + 11.0f, 60.0f, 20.0f },
                    panel::smallSize);
}

//==============================================================================
void drawGainKnobs (Canvas& canvas)
{
    std::vector<ScaleLabel> labels;

    // These levels must stay the multiples of 6 that get long ticks below, and use the same half
    // range and skew, or the numbers part from their ticks.
    for (auto db : { -18, -12, -6, 0, 6, 12, 18 })
        labels.push_back ({ symmetricSkewPosition ((float) db, 18.0f, 0.8f), signedLabel (db) });

    for (const auto& [box, name] : { std::pair { M::inputSlider, juce::String ("INPUT") },
                                     std::pair { M::outputSlider, juce::String ("OUTPUT") } })
    {
        const auto c = knobCentre (box, 160.0f, 161.0f);

        // Long ticks at the labelled levels, short ones at every 3 dB between.
        for (int db = -18; db <= 18; db += 3)
        {
            const auto position = symmetricSkewPosition ((float) db, 18.0f, 0.8f);
            // The remainder also works below zero: -12 % 6 is 0, while -15 % 6 is -3, a short
            // tick.
            const auto major = db % 6 == 0;
            const auto angle = panel::angleForPosition (position);
            // Both kinds end on the same circle and differ only in where they start. With a radius
            // of 56, long ticks run from 63 to 72 and short ones from 66 to 72.
            const auto r0 = knobs::bigRadius + (major ? 7.0f : 10.0f), r1 = knobs::bigRadius + 16.0f;
            // y grows downwards, so the cosine is negated to make angle 0 point straight up.
            const auto s = std::sin (angle), k = -std::cos (angle);
            const auto bounds = juce::Rectangle<int> ((int) (c.x - r1 - 4), (int) (c.y - r1 - 4),
                                                      (int) (2 * r1 + 8), (int) (2 * r1 + 8));
            // A dark copy 0.8 px higher goes down first and peeks out above the light line, which
            // makes the tick look cut into the plate.
            canvas.fill (
                bounds,
                [=] (float x, float y)
                {
                    return sdf::capsule (x, y, c.x + s * r0, c.y + k * r0 - 0.8f, c.x + s * r1,
                                         c.y + k * r1 - 0.8f, major ? 1.3f : 0.9f);
                },
                rgb (0x000000, 0.45f));
            canvas.fill (
                bounds,
                [=] (float x, float y) {
                    return sdf::capsule (x, y, c.x + s * r0, c.y + k * r0, c.x + s * r1, c.y + k * r1,
                                         major ? 1.3f : 0.9f);
                },
                text::engravingColour());
        }

        for (const auto& label : labels)
        {
            const auto angle = panel::angleForPosition (label.position);
            const auto r = knobs::bigRadius + 30.0f;
            // The text box is 48 x 18 and centred on this point, so labels of different widths
            // keep the same distance from the knob.
            const auto x = c.x + std::sin (angle) * r, y = c.y - std::cos (angle) * r;
            text::engrave (canvas, label.text, text::font (text::Weight::semiBold, panel::smallSize),
                           { x - 24.0f, y - 9.0f, 48.0f, 18.0f }, juce::Justification::centred);
        }

        panel::caption (canvas, name, { c.x - 60.0f, c.y + knobs::bigRadius + 4.0f, 120.0f, 22.0f },
                        panel::headerSize);
    }

    // The tape keys between the two knobs, and the link switch below them.
    const auto tape = M::tapeModeSlider;
    // The well is inset 3 px on each side of the slider's box.
    panel::keyWell (canvas, { tape.x + 3.0f, tape.y + 3.0f, tape.w - 6.0f, tape.h - 6.0f });
    const auto link = M::linkButton;
    panel::keyWell (canvas, { link.x + 4.0f, link.y + 3.0f, link.w - 8.0f, link.h - 6.0f }, 6.0f);
}

//==============================================================================
void drawTapeSection (Canvas& canvas)
{
    panel::groupOutline (canvas, { 1244.0f, 80.0f, 250.0f, 362.0f }, "TAPE");

    for (const auto& [box, title] : { std::pair { M::tapeFormulaSlider, juce::String ("FORMULA") },
                                      std::pair { M::tapeSpeedSlider, juce::String ("SPEED  IPS") } })
    {
        // The caption is 22 high and starts 28 above the box, leaving a 6 px gap.
        panel::caption (canvas, title, { box.x, box.y - 28.0f, box.w, 22.0f }, panel::captionSize);
        panel::keyWell (canvas, { box.x + 3.0f, box.y + 3.0f, box.w - 6.0f, box.h - 6.0f });
    }

    // Hiss: a trimmer with its lamp above and its name beside it.
    const auto hiss = M::hissSlider;
    // The screw's centre uses the picture's drawn height, since the slider box may be taller than
    // the picture.
    const juce::Point<float> screw (hiss.x + hiss.w * 0.5f, hiss.y + M::hissPicture.drawH * 0.5f);
    const auto lamp = M::hissLamp;
    const auto lens = [=] (float x, float y)
    {
        // drawHissLamp repeats this 1 px inset and corner of 5, so the lit lens covers the unlit
        // one exactly when its picture has the lamp box's size. Change both together.
        return sdf::roundedBox (x, y, lamp.getCentreX(), lamp.getCentreY(), lamp.w * 0.5f - 1.0f,
                                lamp.h * 0.5f - 1.0f, 5.0f);
    };
    const auto lampBounds =
        juce::Rectangle<float> (lamp.x, lamp.y, lamp.w, lamp.h).expanded (4.0f).getSmallestIntegerContainer();
    // Subtracting 1.5 from the distance grows the lens outwards by that much. The lens is painted
    // over it next, leaving a dark ring 1.5 px wide.
    canvas.fill (
        lampBounds, [=] (float x, float y) { return lens (x, y) - 1.5f; }, rgb (0x050505));
    canvas.fill (lampBounds, lens,
                 [=] (float, float y)
                 { return rgb (0x3a120c).mixedWith (rgb (0x14090a), clamp01 ((y - lamp.y) / lamp.h)); });

    // A dark recess reaching 4 px past the screw head; its radius of 17 fits well inside the 48 px
    // square.
    canvas.fill (
        juce::Rectangle<float> (screw.x - 24, screw.y - 24, 48, 48).getSmallestIntegerContainer(),
        [=] (float x, float y) { return sdf::circle (x, y, screw.x, screw.y, knobs::screwRadius + 4.0f); },
        rgb (0x000000, 0.6f));
    panel::caption (canvas, "HISS", { screw.x + 26.0f, screw.y - 11.0f, 70.0f, 22.0f }, panel::captionSize,
                    juce::Justification::centredLeft);
    panel::caption (canvas, "OFF", { screw.x - 86.0f, screw.y - 9.0f, 58.0f, 18.0f }, panel::smallSize,
                    juce::Justification::centredRight);
}

// Ignores the entry's size and uses the panel constants, while the encoder asserts that picture
// and catalogue agree, so a new panel size has to be entered in both places.
juce::Image drawBackground (const Entry&)
{
    auto canvas = panel::makePlate (panelWidth, panelHeight, mainSeed);

    // The deck's expand key sits in a slot at the top edge.
    const auto slot = M::fxExpandButton;
    panel::keyWell (canvas, { slot.x - 3.0f, slot.y - 2.0f, slot.w + 6.0f, slot.h + 4.0f }, 6.0f);

    drawMeterBridge (canvas);
    drawTone (canvas);
    drawGainKnobs (canvas);
    drawTapeSection (canvas);

    // The angle is worked out from the position, so the four corner screws do not match: 0.692 at
    // the top left, 2.078 at the bottom left.
    for (auto x : { 62.0f, (float) panelWidth - 62.0f })
        for (auto y : { 24.0f, (float) panelHeight - 24.0f })
            materials::screw (canvas, x, y, 5.0f, x * 0.01f + y * 0.003f, true);

    return canvas.toImage (false);
}

/** The small red lamp above the Hiss trimmer, lit. */
juce::Image drawHissLamp (const Entry& entry)
{
    Canvas canvas (entry.width, entry.height);
    const auto w = (float) entry.width, h = (float) entry.height;
    const auto lens = [=] (float x, float y)
    { return sdf::roundedBox (x, y, w * 0.5f, h * 0.5f, w * 0.5f - 1.0f, h * 0.5f - 1.0f, 5.0f); };
    canvas.fill ({ 0, 0, entry.width, entry.height }, lens,
                 [=] (float x, float y)
                 {
                     // u and v run from -1 to 1 across the picture. The centre gets the full hot
                     // colour; at the middle of an edge hot is 0.2, squared to 0.04, so almost
                     // pure red. Towards the corners the sum passes 1.25 and the clamp holds it at
                     // 0.
                     const auto u = (x - w * 0.5f) / (w * 0.5f), v = (y - h * 0.5f) / (h * 0.5f);
                     const auto hot = clamp01 (1.0f - 0.8f * (u * u + v * v));
                     return rgb (0xc81c0e).mixedWith (rgb (0xffb08a), hot * hot);
                 });
    return canvas.toImage (true);
}
} // namespace

void addMainPanelArt (Registry& registry)
{
    registry["_K530_background_main.png"] = drawBackground;
    registry["K530_X_overlay_HISS.png"] = drawHissLamp;
}
} // namespace art
