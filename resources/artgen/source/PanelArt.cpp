/*
 * Paints four background pictures and registers their drawing functions under file names. Each
 * drawing function takes its size from the Entry, paints a Canvas from the bottom layer up and
 * converts it to a juce::Image, so the order of the calls decides what covers what. Positions of
 * wells, knob scales and switches come mainly from the gui/Layout.h boxes, while the group frames
 * and several captions use fixed coordinates that have to be kept in step with that layout by
 * hand. The bars are returned opaque and the badge keeps its alpha.
 */
#include "Art.h"
#include "KnobArt.h"
#include "Materials.h"
#include "PanelParts.h"
#include "Text.h"
#include "gui/Layout.h"

namespace art
{
namespace
{
namespace B = layout::lowerBar;
namespace E = layout::editor;
using panel::ScaleLabel;

// Finds the middle of a knob picture that is fitted to the width of its box and starts at the
// box's top. The drawn height is box.w * frameHeight / frameWidth, so box.h plays no part. A box
// 91 wide with a 91 x 90 frame has its centre 45.5 across and 45 down. frameWidth must not be
// zero.
juce::Point<float> knobCentre (layout::Box box, float frameWidth, float frameHeight)
{
    return { box.x + box.w * 0.5f, box.y + box.w * frameHeight / frameWidth * 0.5f };
}

//==============================================================================
/** The lower effects bar: lo-fi, wow and flutter, tape delay. */
juce::Image drawLowerBar (const Entry& entry)
{
    const auto width = entry.width, height = entry.height;
    auto canvas = panel::makePlate (width, height, 177u);

    // A walnut rail closes the instrument at the bottom.
    constexpr int railTop = 316;
    // Painted over the finished plate, so it also covers the lower ends of the plate's walnut
    // cheeks. The seed and the bevel strengths are the same as in drawWoodBar; change them in both
    // places if the two strips are to stay alike. The entry has to be taller than railTop.
    materials::fillWalnutBar (canvas, { 0, railTop, width, height - railTop }, 91u);
    materials::bevel (canvas, { 0.0f, (float) railTop, (float) width, (float) (height - railTop) }, 0.18f,
                      0.5f);
    // A soft shadow above the rail, strongest next to it: row 315 gets an alpha of 0.25 and row
    // 311 gets 0.05.
    for (int x = 0; x < width; ++x)
        for (int i = 1; i <= 5; ++i)
            canvas.blend (x, railTop - i, rgb (0x000000, 0.3f * (1.0f - (float) i / 6.0f)));

    const auto slot = B::lowBarExpandButton;
    panel::keyWell (canvas, { slot.x - 3.0f, slot.y - 2.0f, slot.w + 6.0f, slot.h + 4.0f }, 6.0f);

    // Puts a caption to the right of a button's LED. The text starts 62 in from the button's left
    // edge and takes the rest of its width, so the button's box must be wider than 62.
    const auto ledLabel = [&] (layout::Box button, const juce::String& t)
    {
        panel::caption (canvas, t, { button.x + 62.0f, button.getCentreY() - 11.0f, button.w - 62.0f, 22.0f },
                        panel::captionSize, juce::Justification::centredLeft);
    };

    // Lo-fi.
    panel::groupOutline (canvas, { 96.0f, 30.0f, 178.0f, 262.0f }, "LO-FI");
    ledLabel (B::loFiButton, "ON");
    {
        const auto c = knobCentre (B::loFiRangeSlider, 91.0f, 90.0f);
        // Eleven ticks with a major one at every fifth step put the long ticks at 0, 5 and 10,
        // which are positions 0, 0.5 and 1. The three labels use the same positions, so ticks and
        // labels have to be changed together.
        panel::knobScale (canvas, c.x, c.y, knobs::smallRadius + 6.0f, knobs::smallRadius + 12.0f, 11, 5,
                          { { 0.0f, "-10" }, { 0.5f, "0" }, { 1.0f, "+10" } }, knobs::smallRadius + 24.0f);
        panel::caption (canvas, "RANGE", { c.x - 45.0f, c.y + knobs::smallRadius + 16.0f, 90.0f, 20.0f },
                        panel::smallSize);
    }

    // Wow and flutter, with its flange and mode switches.
    panel::groupOutline (canvas, { 282.0f, 30.0f, 438.0f, 262.0f }, "WOW & FLUTTER");
    ledLabel (B::modulationButton, "ON");

    for (const auto& [box, name] : { std::pair { B::wowSlider, juce::String ("WOW") },
                                     std::pair { B::flutterSlider, juce::String ("FLUTTER") } })
    {
        const auto c = knobCentre (box, 90.0f, 90.0f);
        panel::knobScale (canvas, c.x, c.y, knobs::smallRadius + 6.0f, knobs::smallRadius + 12.0f, 11, 5,
                          { { 0.0f, "0" }, { 0.5f, "50" }, { 1.0f, "100" } }, knobs::smallRadius + 24.0f);
        panel::caption (canvas, name, { c.x - 45.0f, c.y + knobs::smallRadius + 16.0f, 90.0f, 20.0f },
                        panel::smallSize);
    }

    {
        const auto m = B::modModeSlider;
        const auto p = B::modModePicture;
        // The picture's height follows from its drawn width at a ratio of 36 to 28: a drawW of 56
        // gives 72. The pivot's height is a fraction of this value and not of m.h, whereas its
        // horizontal place is a fraction of the slider's width.
        const auto h = p.drawW * 36.0f / 28.0f;
        const juce::Point<float> pivot (m.x + p.centreX * m.w, m.y + p.centreY * h);
        panel::switchPlate (canvas, pivot);
        // Both captions are centred on the pivot by a box 64 wide that starts 32 to its left.
        // Their heights come from the click areas, so they move with the layout.
        panel::caption (canvas, "SLOW", { pivot.x - 32.0f, B::modModeSlowArea.y + 2.0f, 64.0f, 20.0f },
                        panel::smallSize);
        panel::caption (canvas, "FAST", { pivot.x - 32.0f, B::modModeFastArea.y + 12.0f, 64.0f, 20.0f },
                        panel::smallSize);
    }

    // Tape delay.
    panel::groupOutline (canvas, { 820.0f, 30.0f, 684.0f, 262.0f }, "TAPE DELAY");
    ledLabel (B::delayButton, "ON");

    // The label lists are spelled out as vectors because the elements of the braced list must
    // share one tuple type, although BLEND has two labels and the others three. The last value is
    // the width of the knob's frame, which shifts the centre found by knobCentre slightly up or
    // down.
    for (const auto& [box, name, labels, frameW] :
         { std::tuple { B::delayFeedbackSlider, juce::String ("FEEDBACK"),
                        std::vector<ScaleLabel> { { 0.0f, "0" }, { 0.5f, "50" }, { 1.0f, "100" } }, 89.0f },
           std::tuple { B::delayOffsetSlider, juce::String ("OFFSET"),
                        std::vector<ScaleLabel> { { 0.0f, "0" }, { 0.5f, "5" }, { 1.0f, "10" } }, 89.0f },
           std::tuple { B::delayBlendSlider, juce::String ("BLEND"),
                        std::vector<ScaleLabel> { { 0.0f, "DRY" }, { 1.0f, "WET" } }, 91.0f } })
    {
        const auto c = knobCentre (box, frameW, 90.0f);
        panel::knobScale (canvas, c.x, c.y, knobs::smallRadius + 6.0f, knobs::smallRadius + 12.0f, 11, 5,
                          labels, knobs::smallRadius + 26.0f);
        panel::caption (canvas, name, { c.x - 50.0f, c.y + knobs::smallRadius + 16.0f, 100.0f, 20.0f },
                        panel::smallSize);
    }

    // The filter trimmers in the top row, either side of the delay's switch.
    for (const auto& [box, name, left] :
         { std::tuple { B::delayHighPassSlider, juce::String ("LOW CUT"), true },
           std::tuple { B::delayLowPassSlider, juce::String ("HIGH CUT"), false } })
    {
        // The trimmer's picture hangs from the top of its box, so the centre lies half the drawn
        // height below box.y, whatever the box's own height is.
        const juce::Point<float> c (box.x + box.w * B::screwPicture.centreX,
                                    box.y + B::screwPicture.drawH * 0.5f);
        // A dark disc under the trimmer, reaching 4 beyond its radius. The 48 x 48 area limits the
        // painting, so a screwRadius above 20 would have the disc cut off at the sides.
        canvas.fill (
            juce::Rectangle<float> (c.x - 24, c.y - 24, 48, 48).getSmallestIntegerContainer(),
            [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, knobs::screwRadius + 4.0f); },
            rgb (0x000000, 0.6f));
        // With seven ticks and a major one at every sixth, just the two ends of the travel get
        // long ticks. The empty list leaves the scale without labels.
        panel::knobScale (canvas, c.x, c.y, knobs::screwRadius + 6.0f, knobs::screwRadius + 10.0f, 7, 6, {},
                          0.0f);
        // Captions face inwards, towards the delay's switch.
        const auto area = left ? juce::Rectangle<float> (c.x + 30.0f, c.y - 10.0f, 94.0f, 20.0f)
                               : juce::Rectangle<float> (c.x - 124.0f, c.y - 10.0f, 94.0f, 20.0f);
        // Both boxes leave 30 between the trimmer's centre and the near end of the text: the
        // right-hand one ends at c.x - 124 + 94 = c.x - 30. The justification has to match the
        // side, or the text would drift away from its trimmer.
        panel::caption (canvas, name, area, panel::smallSize,
                        left ? juce::Justification::centredLeft : juce::Justification::centredRight);
    }

    // The delay's speed: three LEDs stacked, their speeds beside them.
    {
        const auto s = B::delaySpeedSlider;
        const char* speeds[] = { "7.5 IPS", "15 IPS", "30 IPS" };

        for (int i = 0; i < 3; ++i)
        {
            // The slider's height is split into three equal zones and each caption is centred in
            // its own. With a height of 90 the zones start at 0, 30 and 60 and the text centres
            // lie at 15, 45 and 75.
            const auto zoneY = s.y + (float) i * s.h / 3.0f;
            panel::caption (canvas, speeds[i], { s.x + 68.0f, zoneY + s.h / 6.0f - 10.0f, 90.0f, 20.0f },
                            panel::smallSize, juce::Justification::centredLeft);
        }

        panel::caption (canvas, "SPEED", { s.x, s.y - 26.0f, 90.0f, 20.0f }, panel::smallSize);
    }

    // The box spans 62 to width - 62 and 16 to 300. That puts the screws on the metal, inside the
    // cheeks of 40 and above the rail at 316.
    panel::cornerScrews (canvas, { 62.0f, 16.0f, (float) width - 124.0f, 284.0f }, 4.5f);
    return canvas.toImage (false);
}

//==============================================================================
/** The editor's header: black anodised, the preset bar in its own recess, the name. */
juce::Image drawTopBar (const Entry& entry)
{
    Canvas canvas (entry.width, entry.height, rgb (0x000000));
    // Shading replaces the pixels instead of blending over them, so the whole bar takes the
    // darkened faceplate pattern. The bevel, the well and the lettering have to come after it.
    canvas.shade ({ 0, 0, entry.width, entry.height },
                  [] (float x, float y) { return materials::faceplate (x, y, 25u).scaled (0.46f); });
    materials::bevel (canvas, { 0.0f, 0.0f, (float) entry.width, (float) entry.height }, 0.08f, 0.7f);

    const auto bar = E::presetPanel;
    panel::keyWell (canvas, { bar.x - 2.0f, bar.y - 3.0f, bar.w + 4.0f, bar.h + 6.0f }, 7.0f);

    const auto wordmark = text::font (text::Weight::extraBold, 24.0f, 0.02f);
    const auto sub = text::font (text::Weight::semiBold, 15.0f, 0.22f);
    // The first text's box runs to 318 and the next one starts at 300. The two stay apart as long
    // as the first text is narrower than 72.
    text::print (canvas, "K530", wordmark, { 228.0f, 10.0f, 90.0f, 30.0f }, juce::Justification::centredLeft,
                 rgb (0xe9e4d6));
    text::print (canvas, "ZRV  TAPE", sub, { 300.0f, 12.0f, 160.0f, 28.0f }, juce::Justification::centredLeft,
                 rgb (0xd24a36));
    text::print (canvas, "CORVALIS", text::font (text::Weight::semiBold, 13.0f, 0.35f),
                 { 1300.0f, 12.0f, 180.0f, 26.0f }, juce::Justification::centredRight, rgb (0x8d8f92));

    // Thin separators between the groups of the row.
    for (auto x : { 198.0f, 1080.0f, 1284.0f })
        canvas.fill (
            { (int) x - 2, 10, 4, 30 },
            [=] (float px, float py)
            { return std::max (std::abs (px - x) - 0.5f, std::abs (py - 25.0f) - 13.0f); },
            rgb (0x3a3c3f));

    return canvas.toImage (false);
}

/** The walnut strip that closes the editor while the lower bar is folded away. */
juce::Image drawWoodBar (const Entry& entry)
{
    Canvas canvas (entry.width, entry.height, rgb (0x000000));
    materials::fillWalnutBar (canvas, { 0, 0, entry.width, entry.height }, 91u);
    materials::bevel (canvas, { 0.0f, 0.0f, (float) entry.width, (float) entry.height }, 0.18f, 0.5f);
    return canvas.toImage (false);
}

//==============================================================================
/** The maker's badge for the About window: a reel in a machined ring. */
juce::Image drawLogo (const Entry& entry)
{
    Canvas canvas (entry.width, entry.height);
    // Half the width serves as the centre both across and down, so the entry should be square. The
    // radii are fixed: at a width of 512 the centre is 256 and the outer ring of 240 leaves 16 on
    // each side for the shadow.
    const auto c = (float) entry.width * 0.5f;
    const auto area = juce::Rectangle<int> (0, 0, entry.width, entry.height);

    materials::castShadow (
        canvas, area, [=] (float x, float y) { return sdf::circle (x, y, c, c, 236.0f); }, 0.0f, 6.0f, 8.0f,
        0.6f);
    // The full disc of 240 is painted first and the face of 222 then covers its middle, which
    // leaves a ring 18 wide.
    canvas.fill (
        area, [=] (float x, float y) { return sdf::circle (x, y, c, c, 240.0f); },
        [=] (float x, float y) {
            // The angle runs clockwise from 12 o'clock, because y grows downwards: a point to the
            // right of the centre gives a quarter turn.
            return rgb (0x5d6166).mixedWith (rgb (0xf2f3f4),
                                             materials::spunSheen (std::atan2 (x - c, -(y - c))));
        });
    canvas.fill (
        area, [=] (float x, float y) { return sdf::circle (x, y, c, c, 222.0f); },
        [=] (float x, float y) {
            // Scaling x by 0.6 stretches the pattern sideways. The extra brightness falls from
            // 0.05 at the top to nothing at y = 512.
            return materials::faceplate (x * 0.6f, y, 9u)
                .scaled (0.9f)
                .brighter (0.05f * (1.0f - y / 512.0f));
        });
    materials::innerShadow (
        canvas, area, [=] (float x, float y) { return sdf::circle (x, y, c, c, 222.0f); }, 8.0f, 0.7f);

    // The reel: a flange with three windows, in cream.
    const auto reelY = c - 52.0f;
    const auto cream = rgb (0xe9e4d6);
    // The whole reel is one distance function, so its parts merge without seams or double-blended
    // edges. Negative values are inside: taking the minimum joins shapes and the maximum with a
    // negated shape cuts one out.
    canvas.fill (
        area,
        [=] (float x, float y)
        {
            const auto disc = sdf::circle (x, y, c, reelY, 108.0f);
            auto windows = 1.0e9f;
            // Three windows a third of a turn apart, each 72 degrees wide, leave spokes of 48
            // degrees between them. The large starting value stands for no window yet.
            for (int i = 0; i < 3; ++i)
                windows =
                    std::min (windows, sdf::sector (x, y, c, reelY, 40.0f, 86.0f, (float) i * twoPi / 3.0f,
                                                    toRadians (36.0f), 10.0f));
            const auto hub = sdf::circle (x, y, c, reelY, 17.0f);
            // The tape leaving the reel towards the lower right.
            const auto tape = sdf::capsule (x, y, c, reelY + 105.0f, c + 150.0f, reelY + 105.0f, 3.0f);
            // The hub's hole is cut before the tape is joined on, so cutting does not touch the
            // tape. The tape's centre line lies 105 below the reel's centre with a radius of 3, so
            // its lower edge meets the disc's edge at 108.
            return std::min (std::max (sdf::subtract (disc, windows), -hub), tape);
        },
        cream);
    text::print (canvas, "K530", text::font (text::Weight::extraBold, 84.0f, 0.01f),
                 { 0.0f, c + 70.0f, (float) entry.width, 90.0f }, juce::Justification::centred, cream);
    text::print (canvas, "ZRV  TAPE", text::font (text::Weight::bold, 30.0f, 0.3f),
                 { 0.0f, c + 150.0f, (float) entry.width, 36.0f }, juce::Justification::centred,
                 rgb (0xd24a36));
    // Alpha is kept here, so the area round the badge and its soft shadow can lie over another
    // background.
    return canvas.toImage (true);
}
} // namespace

// Stores the functions without calling them; a picture is drawn when its function is called with
// an Entry.
void addPanelArt (Registry& registry)
{
    registry["_K530_background_lowfx.png"] = drawLowerBar;
    registry["_K530_background_bar.png"] = drawTopBar;
    registry["_K530_background_main_woodbar.png"] = drawWoodBar;
    registry["logo.png"] = drawLogo;
}
} // namespace art
