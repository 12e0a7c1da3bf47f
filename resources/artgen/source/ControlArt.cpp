/*
 * Draws the controls of the editor, from LEDs, header icons and buttons to switches and plates,
 * and registers a drawer for each file name. A drawer gets a catalogue entry; apart from the
 * single pictures, it hands stack a lambda that paints one frame, and the frame index picks the
 * state shown. Shapes are signed distance functions in frame pixels, negative inside, with y
 * growing downwards: min joins shapes, max intersects them, and abs minus a half width turns an
 * outline into a line. Layers are painted back to front, so the order of the fills matters.
 */
#include "Art.h"
#include "Keys.h"
#include "Materials.h"
#include "Text.h"

namespace art
{
namespace
{
/** Frames stacked into a strip, each drawn by `draw (canvas, index)`. */
juce::Image stack (const Entry& entry, const std::function<void (Canvas&, int)>& draw)
{
    // getFrameHeight divides whole numbers and drops the remainder: 100 rows over 3 frames gives
    // 33 a frame, 99 in all. The entry's full height is therefore passed to the strip as well.
    const auto frameHeight = entry.getFrameHeight();
    StripBuilder strip (entry.width, frameHeight, entry.frames, entry.height, true);

    for (int i = 0; i < entry.frames; ++i)
    {
        if (!shouldDrawFrame (i, entry.frames))
            continue;

        // Each frame gets a new canvas. The drawers blend over what is already there, so a reused
        // one would carry the last state's paint and glow into the next.
        Canvas frame (entry.width, frameHeight);
        draw (frame, i);
        strip.setFrame (i, frame);
    }

    return strip.getStrip();
}

juce::Rectangle<int> whole (const Canvas& c)
{
    return {0, 0, c.getWidth(), c.getHeight()};
}

//==============================================================================
// LEDs: a domed lens in a chrome bezel.

const Rgba ledRed = rgb (0xff2a1a), ledGreen = rgb (0x38ff4a), ledMagenta = rgb (0xff2fd2),
           ledCyan = rgb (0x2ce8ff), ledOrange = rgb (0xff9418);

// Paints one LED centred on (cx, cy), from back to front: glow, dark rim, bezel, seat, lens,
// highlight. The sizes are fixed in pixels, so the canvas has to leave room for them; the rim
// reaches 14 pixels from the centre.
void drawLed (Canvas& canvas, float cx, float cy, Rgba colour, bool lit, bool withBezel)
{
    const auto area = whole (canvas);
    const auto lens = 9.5f, bezel = 13.0f;

    if (lit)
    {
        // Light from the lens spills round the bezel.
        Canvas glow (canvas.getWidth(), canvas.getHeight());
        // The glow starts at radius 11.5, on a canvas of its own so that the blur leaves the
        // picture alone. It goes down before the bezel, which covers everything to radius 13, so
        // with a bezel just the light that spreads past it is seen.
        glow.fill (
            area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, lens + 2.0f); }, colour);
        glow.blur (5.0f);
        canvas.draw (glow, 0, 0, 0.55f);
    }

    if (withBezel)
    {
        canvas.fill (
            area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, bezel + 1.0f); },
            rgb (0x000000, 0.6f));
        canvas.fill (
            area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, bezel); },
            [=] (float x, float y)
            {
                // The angle runs clockwise from straight up, as y grows downwards and is negated:
                // a point right of the centre gives a quarter turn. The sheen depends on the angle
                // alone, which gives the look of turned metal.
                const auto a = std::atan2 (x - cx, -(y - cy));
                return rgb (0x55585c).mixedWith (rgb (0xf0f1f2), materials::spunSheen (a));
            });
        canvas.fill (
            area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, lens + 1.0f); }, rgb (0x050505));
    }

    canvas.fill (
        area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, lens); },
        [=] (float x, float y)
        {
            // Lens coordinates: d is 0 at the centre and 1 at the rim, and v is negative above the
            // centre. The unlit dome therefore brightens upwards, by 0.10 at its top edge and not
            // at all from the middle down.
            const auto u = (x - cx) / lens, v = (y - cy) / lens;
            const auto d = std::sqrt (u * u + v * v);

            if (!lit)
            {
                // A dark lens: a trace of its tint, and the room's light on its dome.
                return rgb (0x1a1a1a).mixedWith (colour, 0.12f).brighter (0.10f * clamp01 (-v));
            }

            // Squaring keeps the bright core small: half way out hot is 0.5 but the mix is 0.25,
            // and at the rim it is 0.
            const auto hot = clamp01 (1.0f - d);
            return colour.scaled (0.7f).mixedWith (colour.brighter (0.6f), hot * hot);
        });

    // The specular spot of the dome, and a faint ring where the lens meets the bezel.
    canvas.fill (
        area,
        [=] (float x, float y)
        { return sdf::circle (x, y, cx - lens * 0.35f, cy - lens * 0.42f, lens * 0.28f); },
        [=] (float x, float y)
        {
            // The highlight has a radius of 2.66 pixels and sits up and left of the centre.
            // Dividing by that radius takes its alpha to 0 at its own edge, so it shows no hard
            // outline.
            const auto d = std::hypot (x - (cx - lens * 0.35f), y - (cy - lens * 0.42f)) / (lens * 0.28f);
            return rgb (0xffffff, (lit ? 0.7f : 0.45f) * (1.0f - d));
        });
}

// Both states are lit: frame 0 shows the other colour, such as red against green. Dark LEDs come
// from drawSingleLed.
juce::Image drawLedStrip (const Entry& entry, float ledX, Rgba off, Rgba on)
{
    return stack (entry, [=] (Canvas& c, int i)
                  { drawLed (c, ledX, (float) c.getHeight() * 0.5f, i == 0 ? off : on, true, true); });
}

// The LED is centred on the full catalogue height, not on a frame's height, so this suits entries
// that hold a single picture.
juce::Image drawSingleLed (const Entry& entry, float ledX, Rgba colour, bool lit, bool withBezel)
{
    Canvas c (entry.width, entry.height);
    drawLed (c, ledX, (float) entry.height * 0.5f, colour, lit, withBezel);
    return c.toImage (true);
}

//==============================================================================
// The top row's icons: light grey line drawings on the black header, coloured when on.

const Rgba iconOff = rgb (0x9a9c9f), iconGold = rgb (0xe8b44a), iconRed = rgb (0xff4a32),
           iconBlue = rgb (0x4aa8ff), iconLightBlue = rgb (0x9ad2ff);

/** A line of the icon, its colour glowing a little when lit. */
void stroke (Canvas& canvas, const std::function<float (float, float)>& shape, Rgba colour, bool lit)
{
    if (lit)
    {
        // The glow is the same shape on its own canvas, blurred and laid down first, so that the
        // sharp line painted last keeps its edge.
        Canvas glow (canvas.getWidth(), canvas.getHeight());
        glow.fill (whole (canvas), shape, colour);
        glow.blur (3.0f);
        canvas.draw (glow, 0, 0, 0.6f);
    }

    canvas.fill (whole (canvas), shape, colour);
}

void printIcon (Canvas& canvas, const juce::String& t, float size, juce::Rectangle<float> area, Rgba colour,
                bool lit, text::Weight weight = text::Weight::bold, float tracking = 0.08f)
{
    const auto font = text::font (weight, size, tracking);

    if (lit)
    {
        // The glow takes the same font, area and justification as the print below; change one
        // alone and the halo slips off the letters. The mask is blurred before it gets its colour.
        auto glow =
            text::mask (canvas.getWidth(), canvas.getHeight(), t, font, area, juce::Justification::centred);
        glow.blur (3.0f);
        canvas.draw (glow.tinted (colour), 0, 0, 0.7f);
    }

    text::print (canvas, t, font, area, juce::Justification::centred, colour);
}

juce::Image drawBypass (const Entry& entry)
{
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      // The symbol reaches 13.6 pixels above cy and 11.6 below it, so cy is set
                      // one pixel under the middle to balance it.
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f + 1.0f,
                                 r = 10.0f;
                      const auto shape = [=] (float x, float y)
                      {
                          const auto ring = std::abs (sdf::circle (x, y, cx, cy, r)) - 1.6f;
                          // gap is positive within 0.6 radians of straight up, and max then cuts
                          // the ring open there. Multiplying by the distance turns radians into
                          // pixels, about 6 either side at radius 10, so that gap and ring are in
                          // the same unit.
                          const auto gap = (0.6f - std::abs (std::atan2 (x - cx, -(y - cy)))) *
                                           std::hypot (x - cx, y - cy);
                          // The stem is joined after the cut; it stands in the gap and would be
                          // cut away with the ring otherwise.
                          return std::min (std::max (ring, gap),
                                           sdf::capsule (x, y, cx, cy - r - 2.0f, cx, cy - 2.5f, 1.6f));
                      };
                      stroke (c, shape, i == 1 ? iconRed : iconOff, i == 1);
                  });
}

juce::Image drawPhase (const Entry& entry)
{
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f,
                                 r = 9.0f;
                      const auto shape = [=] (float x, float y)
                      {
                          const auto ring = std::abs (sdf::circle (x, y, cx, cy, r)) - 1.5f;
                          return std::min (
                              ring, sdf::capsule (x, y, cx - 9.0f, cy + 12.0f, cx + 9.0f, cy - 12.0f, 1.5f));
                      };
                      stroke (c, shape, i == 1 ? iconGold : iconOff, i == 1);
                  });
}

juce::Image drawStereo (const Entry& entry)
{
    // Two overlapping rings, drawn apart as the image widens.
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
                      // Both tables are indexed by frame and allow three frames; a fourth needs a
                      // value in each. The ring centres lie 5, 12 and 19 pixels apart, and as the
                      // radius is 9, the middles of the lines cross in the first two frames but
                      // not in the last.
                      const float spread[] = {2.5f, 6.0f, 9.5f};
                      const Rgba colours[] = {iconOff, iconLightBlue, iconBlue};
                      const auto s = spread[i];
                      const auto shape = [=] (float x, float y)
                      {
                          return std::min (std::abs (sdf::circle (x, y, cx - s, cy, 9.0f)) - 1.4f,
                                           std::abs (sdf::circle (x, y, cx + s, cy, 9.0f)) - 1.4f);
                      };
                      stroke (c, shape, colours[i], i > 0);
                  });
}

juce::Image drawMenu (const Entry& entry)
{
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
                      const auto shape = [=] (float x, float y)
                      {
                          // The start value lies far beyond the canvas, so the first bar wins the
                          // min. The bars are at cy - 7, cy and cy + 7.
                          auto d = 1.0e9f;
                          for (int k = -1; k <= 1; ++k)
                              d = std::min (d, sdf::capsule (x, y, cx - 11.0f, cy + (float) k * 7.0f,
                                                             cx + 11.0f, cy + (float) k * 7.0f, 1.5f));
                          return d;
                      };
                      stroke (c, shape, i == 1 ? iconGold : iconOff, i == 1);
                  });
}

juce::Image drawWordIcon (const Entry& entry, const juce::String& word)
{
    return stack (entry,
                  [word] (Canvas& c, int i)
                  {
                      printIcon (c, word, 14.0f, {0.0f, 0.0f, (float) c.getWidth(), (float) c.getHeight()},
                                 i == 1 ? iconGold : iconOff, i == 1, text::Weight::bold, 0.12f);
                  });
}

juce::Image drawArrow (const Entry& entry, bool left)
{
    return stack (entry,
                  [left] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
                      // Mirrors x about the centre so that one formula serves both arrows: with
                      // dir at -1, a point 3 pixels left of cx gives px = 3, as a point 3 pixels
                      // right does for the other.
                      const auto dir = left ? -1.0f : 1.0f;
                      const auto shape = [=] (float x, float y)
                      {
                          // A small solid triangle, rounded.
                          const auto px = (x - cx) * dir, py = std::abs (y - cy);
                          return std::max (px - 4.0f, (py * 1.2f + px * 0.8f) - 3.5f) - 0.8f;
                      };
                      stroke (c, shape, i == 1 ? iconGold : iconOff, i == 1);
                  });
}

juce::Image drawAbSwitch (const Entry& entry)
{
    return stack (
        entry,
        [] (Canvas& c, int i)
        {
            const auto w = (float) c.getWidth(), h = (float) c.getHeight();
            // Each letter is centred in its own half and tests the index for itself: frame 0
            // lights A and frame 1 lights B, so one is lit at a time.
            printIcon (c, "A", 20.0f, {0.0f, 0.0f, w * 0.5f, h}, i == 0 ? iconGold : iconOff, i == 0);
            printIcon (c, "B", 20.0f, {w * 0.5f, 0.0f, w * 0.5f, h}, i == 1 ? iconGold : iconOff, i == 1);
            c.fill (
                whole (c),
                [=] (float x, float y)
                { return sdf::capsule (x, y, w * 0.5f, h * 0.3f, w * 0.5f, h * 0.7f, 0.7f); },
                iconOff.withAlpha (0.6f));
        });
}

juce::Image drawAbCopy (const Entry& entry)
{
    // Frames: copy to B off, on; copy to A off, on.
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      const auto w = (float) c.getWidth(), h = (float) c.getHeight();
                      // The index holds two facts: odd frames are lit, and the first two copy to
                      // B. Frame 2 is thus B to A in grey and frame 3 the same in gold.
                      const auto lit = i % 2 == 1;
                      const auto colour = lit ? iconGold : iconOff;
                      const auto toB = i < 2;
                      printIcon (c, toB ? "A" : "B", 13.0f, {2.0f, 0.0f, 20.0f, h}, colour, lit);
                      printIcon (c, toB ? "B" : "A", 13.0f, {w - 22.0f, 0.0f, 20.0f, h}, colour, lit);
                      const auto cy = h * 0.5f;
                      stroke (
                          c,
                          [=] (float x, float y)
                          {
                              // The arrow points right in every frame. The direction of the copy
                              // is told by swapping the letters at its ends, with the source on
                              // the left.
                              const auto shaft =
                                  sdf::capsule (x, y, w * 0.5f - 9.0f, cy, w * 0.5f + 6.0f, cy, 1.2f);
                              const auto headA =
                                  sdf::capsule (x, y, w * 0.5f + 2.0f, cy - 4.5f, w * 0.5f + 7.0f, cy, 1.2f);
                              const auto headB =
                                  sdf::capsule (x, y, w * 0.5f + 2.0f, cy + 4.5f, w * 0.5f + 7.0f, cy, 1.2f);
                              return std::min (shaft, std::min (headA, headB));
                          },
                          colour, lit);
                  });
}

juce::Image drawSizeButton (const Entry& entry)
{
    // A small frame with an arrow into its corner: "keep this size".
    return stack (
        entry,
        [] (Canvas& c, int i)
        {
            const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
            const auto shape = [=] (float x, float y)
            {
                const auto frame = std::abs (sdf::roundedBox (x, y, cx, cy, 9.0f, 7.0f, 2.0f)) - 1.1f;
                // The shaft runs down and right to (cx + 4.5, cy + 3.5). Both barbs start at that
                // point, one going back left and one up, so a moved tip has to be changed in all
                // three lines.
                const auto arrow = sdf::capsule (x, y, cx - 4.0f, cy - 2.5f, cx + 4.5f, cy + 3.5f, 1.1f);
                const auto headA = sdf::capsule (x, y, cx + 4.5f, cy + 3.5f, cx + 0.5f, cy + 3.5f, 1.1f);
                const auto headB = sdf::capsule (x, y, cx + 4.5f, cy + 3.5f, cx + 4.5f, cy - 0.5f, 1.1f);
                return std::min (frame, std::min (arrow, std::min (headA, headB)));
            };
            stroke (c, shape, i == 1 ? iconGold : iconOff, i == 1);
        });
}

//==============================================================================
// Controls of the panels.

juce::Image drawChain (const Entry& entry)
{
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
                      const auto colour = i == 1 ? iconGold : iconOff;
                      // A corner radius equal to the half height of 5.5 makes the box a pill. The
                      // links sit 6.5 pixels either side of the centre and reach 9, so their
                      // outlines overlap by 5 pixels.
                      const auto link = [=] (float x, float y, float ox)
                      { return std::abs (sdf::roundedBox (x, y, cx + ox, cy, 9.0f, 5.5f, 5.5f)) - 1.8f; };
                      const auto shape = [=] (float x, float y)
                      { return std::min (link (x, y, -6.5f), link (x, y, 6.5f)); };
                      stroke (c, shape, colour, i == 1);
                  });
}

juce::Image drawChevrons (const Entry& entry, bool firstKind)
{
    // First kind, the deck's button (the deck opens above it): double chevron up while the deck
    // is collapsed, single chevron down while it is open. The second kind, the lower bar's, the
    // other way.
    return stack (entry,
                  [firstKind] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
                      // Frame 0 is the double chevron for both kinds; the kind flips the direction
                      // alone. The second kind therefore shows double down in frame 0 and single
                      // up in frame 1.
                      const auto up = firstKind ? (i == 0) : (i == 1);
                      const auto doubled = i == 0;
                      const auto dir = up ? -1.0f : 1.0f;
                      const auto chevron = [=] (float x, float y, float oy)
                      {
                          // The tip lies 3.5 pixels from the middle in the pointing direction and
                          // the arms begin 3.5 on the other side, which centres the chevron on cy
                          // + oy. Pointing up, dir is -1: the tip is at cy - 3.5 and the arms
                          // begin at cy + 3.5.
                          const auto tipY = cy + oy + dir * 3.5f;
                          return std::min (sdf::capsule (x, y, cx - 7.0f, tipY - dir * 7.0f, cx, tipY, 1.6f),
                                           sdf::capsule (x, y, cx + 7.0f, tipY - dir * 7.0f, cx, tipY, 1.6f));
                      };
                      const auto shape = [=] (float x, float y) {
                          return doubled ? std::min (chevron (x, y, -3.5f), chevron (x, y, 3.5f))
                                         : chevron (x, y, 0.0f);
                      };
                      stroke (c, shape, rgb (0xd7d3c8), false);
                  });
}

juce::Image drawRawIn (const Entry& entry)
{
    // A small black push switch on the meter face: RAW lit, or RAW and +IN lit.
    return stack (
        entry,
        [] (Canvas& c, int i)
        {
            const auto w = (float) c.getWidth(), h = (float) c.getHeight();
            // The body leaves two pixels free all round. The shadow under it uses one of them:
            // taking 1 off the distance grows the outline by a pixel.
            const auto body = [=] (float x, float y)
            { return sdf::roundedBox (x, y, w * 0.5f, h * 0.5f, w * 0.5f - 2.0f, h * 0.5f - 2.0f, 4.0f); };
            c.fill (
                whole (c), [=] (float x, float y) { return body (x, y) - 1.0f; }, rgb (0x000000, 0.35f));
            c.fill (whole (c), body,
                    [=] (float, float y)
                    { return rgb (0x1b1b1c).brighter (0.08f * clamp01 (1.0f - y / (h * 0.5f))); });
            const auto litColour = rgb (0xffb648), dim = rgb (0x5b5650);
            // RAW glows in both frames, since +IN is added to it and does not replace it; just the
            // lower word follows the index.
            printIcon (c, "RAW", 11.0f, {0.0f, 3.0f, w, h * 0.5f - 2.0f}, litColour, true);
            printIcon (c, "+IN", 11.0f, {0.0f, h * 0.5f - 1.0f, w, h * 0.5f - 2.0f}, i == 1 ? litColour : dim,
                       i == 1);
        });
}

juce::Image drawFlangeButton (const Entry& entry)
{
    // A large round illuminated push button: dark, or glowing violet.
    return stack (
        entry,
        [] (Canvas& c, int i)
        {
            const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
            const auto lit = i == 1;
            const auto violet = rgb (0xb458ff);
            const auto area = whole (c);

            // The radii from the outside in are 40 for the chrome, 33 for the black seat and 30
            // for the lens. A frame under 80 pixels either way would cut the chrome off.
            c.fill (
                area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 40.0f); },
                [=] (float x, float y)
                {
                    const auto a = std::atan2 (x - cx, -(y - cy));
                    return rgb (0x4d5055).mixedWith (rgb (0xeceef0), materials::spunSheen (a));
                });
            c.fill (
                area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 33.0f); }, rgb (0x050505));

            if (lit)
            {
                // Unlike in drawLed, the glow goes on after the chrome, so the violet light lies
                // over the ring as well. It has to come before the lens, which covers its middle.
                Canvas glow (c.getWidth(), c.getHeight());
                glow.fill (
                    area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 34.0f); }, violet);
                glow.blur (8.0f);
                c.draw (glow, 0, 0, 0.8f);
            }

            c.fill (
                area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 30.0f); },
                [=] (float x, float y)
                {
                    const auto u = (x - cx) / 30.0f, v = (y - cy) / 30.0f;
                    const auto d = std::sqrt (u * u + v * v);
                    if (!lit)
                        return rgb (0x1d1a22).brighter (0.12f * clamp01 (-v));
                    return violet.scaled (0.7f).mixedWith (violet.brighter (0.45f), clamp01 (1.0f - d));
                });
            // The label is passed as unlit even on the lit button: there it is dark ink on a
            // bright lens, and the lens does the glowing.
            printIcon (c, "FLANGE", 13.0f, {cx - 30.0f, cy - 9.0f, 60.0f, 18.0f},
                       lit ? rgb (0x1c0f24) : rgb (0xb3adbd), false);
            // The gloss comes last and so lies over the letters too. Its alpha is 0.16 at the top
            // of the lens and reaches 0 two pixels below the centre.
            c.fill (
                area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 30.0f); },
                [=] (float, float y)
                { return rgb (0xffffff, 0.16f * (1.0f - smoothstep (cy - 30.0f, cy + 2.0f, y))); });
        });
}

juce::Image drawTapeKey (const Entry& entry, KeyStyle style)
{
    return stack (
        entry,
        [style] (Canvas& c, int i) {
            // The frame is the key's own box with its corner at the origin, so both shifts are 0.
            // drawLamp in the deck art passes minus the box's corner instead, because its boxes
            // are in deck coordinates.
            drawKey (c, {0.0f, 0.0f, (float) c.getWidth(), (float) c.getHeight()}, style, i == 1, 0.0f, 0.0f);
        });
}

juce::Image drawToggle (const Entry& entry)
{
    // A bat-handle toggle seen from the front: the bushing and nut, the lever up (frame 1) or
    // down (frame 0).
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
                      // Up is negative y: frame 1 gives dir -1 and a lever tip at cy - 13, frame 0
                      // a tip at cy + 13.
                      const auto dir = i == 1 ? -1.0f : 1.0f;
                      const auto area = whole (c);

                      c.fill (
                          area,
                          [=] (float x, float y)
                          {
                              // Folding the plane with abs lets two edges describe all six: a
                              // slanted one and the flat top. The flats lie 8.5 pixels from the
                              // centre, and the corners at left and right 8.5 / 0.866, about 9.8.
                              const auto dx = std::abs (x - cx), dy = std::abs (y - cy);
                              return std::max (dx * 0.866f + dy * 0.5f, dy) - 8.5f; // the hexagonal nut
                          },
                          [=] (float x, float y)
                          {
                              // The light comes from the upper left: 4 pixels left and 4 up gives
                              // 0.55 + 0.20 + 0.24 = 0.99, while the same distance to the lower
                              // right gives 0.11. The shadow below falls right and down to match.
                              const auto lit = clamp01 (0.55f - 0.05f * (x - cx) - 0.06f * (y - cy));
                              return rgb (0x505357).mixedWith (rgb (0xdadcdf), lit);
                          });
                      c.fill (
                          area, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 5.5f); },
                          rgb (0x2a2c2f));

                      // The lever's shadow, then the lever, then its ball.
                      const auto tipY = cy + dir * 13.0f;
                      c.fill (
                          area,
                          [=] (float x, float y)
                          { return sdf::capsule (x, y, cx + 1.5f, cy + 2.0f, cx + 1.5f, tipY + 2.0f, 3.2f); },
                          rgb (0x000000, 0.35f));
                      c.fill (
                          area,
                          [=] (float x, float y)
                          {
                              // t goes from 0 at the pivot to 1 at the tip in both positions,
                              // because the two differences change sign together. The radius grows
                              // with it from 2.2 to 3.4, which gives the bat shape.
                              const auto t = clamp01 ((y - cy) / (tipY - cy));
                              return sdf::capsule (x, y, cx, cy, cx, tipY, 2.2f + 1.2f * t);
                          },
                          [=] (float x, float)
                          {
                              const auto u = (x - cx) / 3.5f;
                              return rgb (0x8c9095).mixedWith (rgb (0xfbfbfc),
                                                               clamp01 (0.7f - 0.6f * u * u - 0.3f * u));
                          });
                      c.fill (
                          area, [=] (float x, float y) { return sdf::circle (x, y, cx, tipY, 4.2f); },
                          [=] (float x, float y)
                          {
                              const auto lit = clamp01 (0.6f - 0.12f * (x - cx) - 0.14f * (y - tipY));
                              return rgb (0x6c7075).mixedWith (rgb (0xffffff), lit);
                          });
                  });
}

// The lambda refers to entry instead of copying it, which holds because stack calls it before this
// function returns.
juce::Image drawMixStrip (const Entry& entry)
{
    // "MIX" and a bar that fills with the value.
    return stack (
        entry,
        [&entry] (Canvas& c, int i)
        {
            const auto w = (float) c.getWidth(), h = (float) c.getHeight();
            // Dividing by frames - 1 makes the last frame a full bar: 5 frames show 0, 0.25, 0.5,
            // 0.75 and 1.
            const auto amount = (float) i / (float) (entry.frames - 1);
            // Centred at 0.62 w with a half width of 0.33 w, the track runs from 0.29 w to 0.95 w
            // and leaves the left 0.27 w to the label.
            const auto track = [=] (float x, float y)
            { return sdf::roundedBox (x, y, w * 0.62f, h * 0.5f, w * 0.33f, 4.0f, 4.0f); };
            c.fill (whole (c), track, rgb (0x0b0b0c));
            // The gold is the track shrunk by a pixel and cut by an upright edge that moves from
            // 0.29 w to 0.95 w. At amount 0 the edge lies left of the shrunk track and the bar is
            // empty; at 0.5 it stands at 0.62 w, the middle.
            c.fill (
                whole (c),
                [=] (float x, float y)
                { return std::max (track (x, y) + 1.0f, x - (w * 0.29f + 2.0f * w * 0.33f * amount)); },
                iconGold);
            printIcon (c, "MIX", 13.0f, {0.0f, 0.0f, w * 0.27f, h}, iconOff, false);
        });
}

juce::Image drawLimiterPlate (const Entry& entry)
{
    // This is one picture, not a strip. The outer plate is inset by 1 pixel and the dark one by 3,
    // which leaves a rim 2 pixels wide.
    Canvas c (entry.width, entry.height);
    const auto w = (float) entry.width, h = (float) entry.height;
    c.fill (
        whole (c),
        [=] (float x, float y)
        { return sdf::roundedBox (x, y, w * 0.5f, h * 0.5f, w * 0.5f - 1.0f, h * 0.5f - 1.0f, 4.0f); },
        rgb (0x2c2e31));
    c.fill (
        whole (c),
        [=] (float x, float y)
        { return sdf::roundedBox (x, y, w * 0.5f, h * 0.5f, w * 0.5f - 3.0f, h * 0.5f - 3.0f, 3.0f); },
        rgb (0x070807));
    printIcon (c, "GR", 9.0f, {5.0f, 3.0f, 20.0f, 10.0f}, iconOff.withAlpha (0.8f), false);
    return c.toImage (true);
}

juce::Image drawRedPower (const Entry& entry)
{
    return stack (entry,
                  [] (Canvas& c, int i)
                  {
                      const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
                      const auto lit = i == 1;
                      c.fill (
                          whole (c), [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 24.0f); },
                          rgb (0x101010));
                      c.fill (
                          whole (c), [=] (float x, float y) { return sdf::circle (x, y, cx, cy, 20.0f); },
                          [=] (float x, float y)
                          {
                              // d runs from 0 at the centre to 1 at the rim. Lit, the bright
                              // centre fades to 0.7 of the red; unlit, the dark red itself falls
                              // to 0.7 at the rim.
                              const auto d = std::hypot (x - cx, y - cy) / 20.0f;
                              const auto red = rgb (0xff2c1c);
                              return lit ? red.scaled (0.7f).mixedWith (red.brighter (0.5f),
                                                                        clamp01 (1.0f - d))
                                         : rgb (0x3a0d09).scaled (1.0f - 0.3f * d);
                          });
                  });
}

juce::Image drawDirection (const Entry& entry)
{
    return stack (
        entry,
        [] (Canvas& c, int i)
        {
            const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
            // Frame 0 points up and frame 1 down. The y offsets of shaft and barbs are multiplied
            // by dir, so one drawing is flipped about cy.
            const auto dir = i == 0 ? -1.0f : 1.0f;
            const auto shape = [=] (float x, float y)
            {
                const auto shaft = sdf::capsule (x, y, cx, cy - dir * 14.0f, cx, cy + dir * 12.0f, 2.2f);
                const auto a = sdf::capsule (x, y, cx - 10.0f, cy + dir * 2.0f, cx, cy + dir * 13.0f, 2.2f);
                const auto b = sdf::capsule (x, y, cx + 10.0f, cy + dir * 2.0f, cx, cy + dir * 13.0f, 2.2f);
                return std::min (shaft, std::min (a, b));
            };
            stroke (c, shape, iconGold, false);
        });
}
} // namespace

// The key has to equal the file column of the catalogue, letter case included, or drawPicture
// falls back to an empty picture. Assigning through [] means that a name registered twice keeps
// the later drawer.
void addControlArt (Registry& registry)
{
    // The number is the x of the LED's centre in picture pixels. The files of a set share it, 60
    // for M and 36 for L, so the LED stays put when one picture replaces another.
    registry["K530_LED_M_BTN.png"] = [] (const Entry& e)
    { return drawLedStrip (e, 60.0f, ledRed, ledGreen); };
    registry["K530_LED_M_CB_BTN.png"] = [] (const Entry& e)
    { return drawLedStrip (e, 60.0f, ledMagenta, ledCyan); };
    registry["K530_LED_M_BTN_OFF.png"] = [] (const Entry& e)
    { return drawSingleLed (e, 60.0f, ledRed, false, true); };
    registry["K530_LED_BTN_orange.png"] = [] (const Entry& e)
    { return drawSingleLed (e, 60.0f, ledOrange, true, true); };
    registry["K530_LED_L_BTN.png"] = [] (const Entry& e)
    { return drawLedStrip (e, 36.0f, ledRed, ledGreen); };
    registry["K530_LED_L_CB_BTN.png"] = [] (const Entry& e)
    { return drawLedStrip (e, 36.0f, ledMagenta, ledCyan); };
    registry["K530_LED_L_BTN_OFF.png"] = [] (const Entry& e)
    { return drawSingleLed (e, 36.0f, ledRed, false, true); };

    registry["ICON_01_bypass.png"] = drawBypass;
    registry["ICON_02_phase.png"] = drawPhase;
    registry["SLD_04_stereo.png"] = drawStereo;
    registry["ICON_15_menu.png"] = drawMenu;
    registry["ICON_06_save.png"] = [] (const Entry& e) { return drawWordIcon (e, "SAVE"); };
    registry["ICON_10_save_as.png"] = [] (const Entry& e) { return drawWordIcon (e, "SAVE AS"); };
    registry["ICON_07_arrow_LEFT.png"] = [] (const Entry& e) { return drawArrow (e, true); };
    registry["ICON_09_arrow_RIGHT.png"] = [] (const Entry& e) { return drawArrow (e, false); };
    registry["ICON_11_state_switch.png"] = drawAbSwitch;
    registry["ICON_12_state_copy.png"] = drawAbCopy;
    registry["S_button.png"] = drawSizeButton;

    registry["K530_LED_BTN_lock_IO.png"] = drawChain;
    registry["K530_XPND_FX.png"] = [] (const Entry& e) { return drawChevrons (e, true); };
    registry["K530_XPND_REELS.png"] = [] (const Entry& e) { return drawChevrons (e, false); };
    registry["K530_BTN_rawIN.png"] = drawRawIn;
    registry["K530_BTN_FX.png"] = drawFlangeButton;

    // The key drawers capture these colours by value, because they live on in the registry after
    // this function's locals are gone.
    const auto green = rgb (0x4cff5e), amber = rgb (0xffa630), blue = rgb (0x3d9bff), white = rgb (0xffe9c2);
    registry["K530_BTN_TAPE.png"] = [=] (const Entry& e) {
        return drawTapeKey (e, {"TAPE", {}, green, 8.0f, false, 17.0f});
    };
    registry["K530_BTN_THRU.png"] = [=] (const Entry& e) {
        return drawTapeKey (e, {"THRU", {}, amber, 8.0f, false, 17.0f});
    };
    registry["K530_BTN_15.png"] = [=] (const Entry& e) {
        return drawTapeKey (e, {"15", "IPS", white, 9.0f, false, 30.0f});
    };
    registry["K530_BTN_30.png"] = [=] (const Entry& e) {
        return drawTapeKey (e, {"30", "IPS", white, 9.0f, false, 30.0f});
    };
    registry["K530_BTN_900.png"] = [=] (const Entry& e) {
        return drawTapeKey (e, {"900", {}, blue, 9.0f, false, 26.0f});
    };
    registry["K530_BTN_456.png"] = [=] (const Entry& e) {
        return drawTapeKey (e, {"456", {}, amber, 9.0f, false, 26.0f});
    };
    // Two files share one drawer. The entry sets the size of the frame, but the toggle is drawn in
    // fixed pixels about its centre and does not scale with it.
    registry["K530_SWITCH.png"] = drawToggle;
    registry["K530_SWITCH_FX.png"] = drawToggle;

    registry["ICON_63_mix.png"] = drawMixStrip;
    registry["ICON_21_LMTR_GR.png"] = drawLimiterPlate;
    registry["BTN_RED_power.png"] = drawRedPower;
    registry["direction.png"] = drawDirection;
}
} // namespace art
