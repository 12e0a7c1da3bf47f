/*
 * Paints one illuminated push-button onto a canvas, from signed distance functions that are
 * negative inside a shape and positive outside it. The cap rectangle is the box less the style's
 * margin, and the distance function built from it shapes the glow, seam, body and sheen alike, so
 * they stay aligned. Painting runs from back to front: glow when lit, seam, cap body, legend or
 * power mark, then sheen, so the order of the calls matters.
 */
#include "Keys.h"

#include "Materials.h"
#include "Text.h"

namespace art
{
juce::Rectangle<float> keyCap (juce::Rectangle<float> box, const KeyStyle& style)
{
    return box.reduced (style.margin);
}

namespace
{
/** The IEC standby mark: a broken ring with a bar through its gap. */
void drawPowerSymbol (Canvas& canvas, float cx, float cy, float r, Rgba colour)
{
    // The extra room is larger vertically because the bar rises above the ring, to r + 1 plus half
    // its width over the centre.
    const juce::Rectangle<int> bounds ((int) (cx - r - 4), (int) (cy - r - 6), (int) (2 * r + 8),
                                       (int) (2 * r + 10));
    const auto width = std::max (1.2f, r * 0.2f);

    canvas.fill (
        bounds,
        [=] (float x, float y)
        {
            const auto ring = std::abs (sdf::circle (x, y, cx, cy, r)) - width * 0.5f;
            // Zero points straight up, since y grows downwards; abs makes the gap symmetrical
            // about the vertical.
            const auto angle = std::abs (std::atan2 (x - cx, -(y - cy)));
            // Positive within 0.55 radians of the top, where the max below cuts the ring away.
            // Multiplying by the distance from the centre turns the angle into an approximate
            // length in pixels, comparable with the other distances.
            const auto gap = (0.55f - angle) * std::hypot (x - cx, y - cy);
            const auto broken = std::max (ring, gap);
            const auto bar = sdf::capsule (x, y, cx, cy - r - 1.0f, cx, cy - r * 0.15f, width * 0.5f);
            return std::min (broken, bar);
        },
        colour);
}
} // namespace

void drawKey (Canvas& canvas, juce::Rectangle<float> box, const KeyStyle& style, bool lit, float dx, float dy)
{
    const auto cap = keyCap (box, style).translated (dx, dy);
    const auto cx = cap.getCentreX(), cy = cap.getCentreY();
    const auto halfW = cap.getWidth() * 0.5f, halfH = cap.getHeight() * 0.5f;
    // The corner radius shrinks on low caps: a halfH of 10 gives 4, while 12.5 or more gives 5.
    const auto radius = std::min (5.0f, halfH * 0.4f);
    const auto shape = [=] (float x, float y)
    { return sdf::roundedBox (x, y, cx, cy, halfW, halfH, radius); };
    // Taken from the full box rather than the cap, so the glow has the margin to spread into.
    const auto area = box.translated (dx, dy).getSmallestIntegerContainer().expanded (2);
    const auto lamp = style.lampColour;

    if (lit)
    {
        // The glow that spills from the cap into the well around it.
        Canvas glow (area.getWidth(), area.getHeight());
        // The glow canvas starts at 0, 0, so the area's origin is added back before asking the
        // shape. Subtracting 1.5 grows the outline by that many pixels.
        glow.fill (
            {0, 0, area.getWidth(), area.getHeight()},
            [&] (float x, float y)
            { return shape (x + (float) area.getX(), y + (float) area.getY()) - 1.5f; },
            lamp.withAlpha (1.0f));
        glow.blur (std::max (3.0f, style.margin * 0.9f));
        canvas.draw (glow, area.getX(), area.getY(), 0.75f);
    }

    // A thin dark seam round the cap.
    canvas.fill (
        area, [=] (float x, float y) { return shape (x, y) - 1.0f; }, rgb (0x000000, lit ? 0.35f : 0.8f));

    canvas.fill (area, shape,
                 [=] (float x, float y)
                 {
                     // Both run from -1 to 1 across the cap, with v negative in the upper half.
                     const auto u = (x - cx) / halfW, v = (y - cy) / halfH;
                     Rgba c;

                     if (lit)
                     {
                         // Brightest behind the middle, where the bulb sits; saturated towards the edges.
                         const auto centre = clamp01 (1.0f - 0.6f * (u * u * 0.7f + v * v));
                         c = lamp.scaled (0.62f).mixedWith (lamp.brighter (0.28f), centre * centre);
                         c = c.brighter (0.12f * clamp01 (-v * 1.2f - 0.2f));
                     }
                     else
                     {
                         // Smoky glass: the lamp's tint deep inside, lit a little from above.
                         c = rgb (0x151618).mixedWith (lamp, 0.16f);
                         c = c.brighter (0.10f * clamp01 (-v));
                         c = c.scaled (1.0f - 0.25f * clamp01 (v));
                     }

                     // A bright lip along the top edge, a shadow along the bottom.
                     const auto inside = -shape (x, y);
                     // The distance to the edge in pixels fades both effects out: at 1 pixel in, a
                     // lit lip has half its strength, 0.175.
                     if (inside < 2.0f)
                         c = v < 0.0f ? c.brighter ((lit ? 0.35f : 0.22f) * (1.0f - inside / 2.0f))
                                      : c.scaled (1.0f - 0.35f * (1.0f - inside / 2.0f));
                     return c;
                 });

    const auto ink = lit ? rgb (0x1c0f06, 0.82f) : rgb (0xe6e0d0, 0.62f);
    const auto legendFont = text::font (text::Weight::bold, style.legendHeight, 0.09f);

    // The power mark takes precedence, so a sub-legend is not printed on such a key.
    if (style.powerSymbol)
    {
        drawPowerSymbol (canvas, cx, cy - halfH * 0.3f, halfH * 0.28f, ink);
        text::print (canvas, style.legend, legendFont,
                     {cap.getX(), cy + halfH * 0.05f, cap.getWidth(), halfH * 0.7f},
                     juce::Justification::centred, ink);
    }
    else if (style.subLegend.isNotEmpty())
    {
        text::print (canvas, style.legend, legendFont,
                     {cap.getX(), cy - halfH * 0.62f, cap.getWidth(), halfH * 0.8f},
                     juce::Justification::centred, ink);
        text::print (
            canvas, style.subLegend, text::font (text::Weight::bold, style.legendHeight * 0.55f, 0.18f),
            {cap.getX(), cy + halfH * 0.2f, cap.getWidth(), halfH * 0.5f}, juce::Justification::centred, ink);
    }
    else
    {
        text::print (canvas, style.legend, legendFont, cap, juce::Justification::centred, ink);
    }

    // Glass: a soft sheen over the upper part of the cap.
    canvas.fill (area, shape,
                 [=] (float, float y)
                 {
                     // Runs from 0 at the cap's top to 1 at its bottom; the sheen has gone by
                     // 0.45, just above the middle.
                     const auto v = (y - cap.getY()) / cap.getHeight();
                     return rgb (0xffffff, (lit ? 0.14f : 0.07f) * (1.0f - smoothstep (0.0f, 0.45f, v)));
                 });
}
} // namespace art
