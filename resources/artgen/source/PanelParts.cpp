/*
 * Draws the parts that panel backgrounds are put together from, straight onto a Canvas passed in
 * by the caller. makePlate creates that canvas and comes first; scales, captions, outlines, wells,
 * screws and switch plates are then painted over it in the order of the calls. Shapes are handed
 * to Canvas::fill as signed distances, negative inside, together with a bounding area that must be
 * large enough to hold them. Engraved lines are made of two fills, a dark one shifted slightly
 * upwards and the paint on top.
 */
#include "PanelParts.h"

#include "Materials.h"
#include "Text.h"

namespace art::panel
{
Canvas makePlate (int width, int height, std::uint32_t seed, bool withCheeks)
{
    Canvas canvas (width, height, rgb (0x000000));
    const auto cheek = withCheeks ? (int) cheekWidth : 0;
    // The metal fills what the cheeks leave free. With cheeks the width has to exceed 80, twice
    // cheekWidth, for any plate to remain.
    materials::fillFaceplate (canvas, { cheek, 0, width - 2 * cheek, height }, seed);
    materials::bevel (canvas, { (float) cheek, 0.0f, (float) (width - 2 * cheek), (float) height }, 0.16f,
                      0.6f);

    if (withCheeks)
    {
        // Each cheek gets its own seed derived from the plate's, so the grain differs between the
        // two ends but is repeatable for the same plate.
        materials::fillWalnutCheek (canvas, { 0, 0, cheek, height }, seed + 71u);
        materials::fillWalnutCheek (canvas, { width - cheek, 0, cheek, height }, seed + 72u);

        for (int i = 0; i < 6; ++i)
        {
            // The cheeks throw a shadow six pixels wide onto the plate, from an alpha of 0.35
            // beside the wood down to about 0.06.
            const auto alpha = 0.35f * (1.0f - (float) i / 6.0f);

            for (int y = 0; y < height; ++y)
            {
                canvas.blend (cheek + i, y, rgb (0x000000, alpha));
                // Mirrors the left side: width - cheek - 1 is the last column of metal before the
                // right cheek.
                canvas.blend (width - cheek - 1 - i, y, rgb (0x000000, alpha));
            }
        }
    }

    return canvas;
}

float angleForPosition (float position)
{
    // Linear over the travel: 0 gives -135 degrees, 0.5 gives 0, which is straight up, and 0.75
    // gives 67.5. Positions outside 0..1 are not clamped and run on past the ends.
    return toRadians (knobStartDegrees + (knobEndDegrees - knobStartDegrees) * position);
}

void knobScale (Canvas& canvas, float cx, float cy, float innerRadius, float outerRadius, int ticks,
                int majorEvery, const std::vector<ScaleLabel>& labels, float labelRadius, float labelSize)
{
    const auto colour = text::engravingColour();
    // The painting area depends on labelRadius and not on outerRadius. Ticks that reach more than
    // 40 sideways or 20 up or down beyond labelRadius are cut off, even when there are no labels.
    const auto bounds = juce::Rectangle<float> (cx - labelRadius - 40, cy - labelRadius - 20,
                                                2 * labelRadius + 80, 2 * labelRadius + 40)
                            .getSmallestIntegerContainer();

    for (int i = 0; i < ticks; ++i)
    {
        // A single tick goes to the middle of the travel, which also avoids dividing by zero.
        const auto position = ticks > 1 ? (float) i / (float) (ticks - 1) : 0.5f;
        const auto angle = angleForPosition (position);
        // A majorEvery of 0 or less makes all ticks minor; testing it first keeps the remainder
        // from dividing by zero.
        const auto major = majorEvery > 0 && i % majorEvery == 0;
        // Minor ticks end at the same outer radius but start 40 per cent further out: radii of 30
        // and 36 make them run from 32.4 to 36.
        const auto r0 = major ? innerRadius : innerRadius + (outerRadius - innerRadius) * 0.4f;
        // The cosine is negated because y grows downwards, so that angle 0 points up and growing
        // angles turn clockwise.
        const auto s = std::sin (angle), c = -std::cos (angle);
        const auto ax = cx + s * r0, ay = cy + c * r0, bx = cx + s * outerRadius, by = cy + c * outerRadius;
        const auto halfWidth = major ? 1.15f : 0.8f;

        // Engraved: a dark lip above, then the paint.
        canvas.fill (
            bounds,
            [=] (float x, float y) { return sdf::capsule (x, y, ax, ay - 0.8f, bx, by - 0.8f, halfWidth); },
            rgb (0x000000, 0.45f));
        canvas.fill (
            bounds, [=] (float x, float y) { return sdf::capsule (x, y, ax, ay, bx, by, halfWidth); },
            colour);
    }

    const auto font = text::font (text::Weight::semiBold, labelSize, 0.02f);

    for (const auto& label : labels)
    {
        const auto angle = angleForPosition (label.position);
        const auto x = cx + std::sin (angle) * labelRadius, y = cy - std::cos (angle) * labelRadius;
        text::engrave (canvas, label.text, font, { x - 30.0f, y - labelSize * 0.6f, 60.0f, labelSize * 1.2f },
                       juce::Justification::centred);
    }
}

void caption (Canvas& canvas, const juce::String& t, juce::Rectangle<float> box, float size,
              juce::Justification justification)
{
    text::engrave (canvas, t, text::font (text::Weight::semiBold, size, 0.12f), box, justification);
}

void groupOutline (Canvas& canvas, juce::Rectangle<float> box, const juce::String& title, float size)
{
    const auto font = text::font (text::Weight::bold, size, 0.16f);
    // The extra 18 leaves 9 of clear space on either side of the title.
    const auto titleWidth = title.isEmpty() ? 0.0f : text::width (font, title) + 18.0f;
    const auto cx = box.getCentreX(), cy = box.getCentreY();
    const auto halfW = box.getWidth() * 0.5f, halfH = box.getHeight() * 0.5f;
    const auto outline = [=] (float x, float y)
    {
        const auto ring = std::abs (sdf::roundedBox (x, y, cx, cy, halfW, halfH, 10.0f)) - 0.9f;
        // The gap for the title in the top edge.
        const auto gap = std::min (titleWidth * 0.5f - std::abs (x - cx), box.getY() + 6.0f - y);
        // The gap is positive within half the title's width of the centre and above the box's top
        // plus 6. The maximum therefore removes the line there and leaves the bottom edge whole.
        return std::max (ring, gap);
    };
    const auto bounds = box.expanded (3.0f).getSmallestIntegerContainer();

    // Sampling 0.8 lower moves the dark copy 0.8 up, so it shows as a lip above the painted line.
    canvas.fill (
        bounds, [=] (float x, float y) { return outline (x, y + 0.8f); }, rgb (0x000000, 0.5f));
    canvas.fill (bounds, outline, text::engravingColour().withAlpha (0.75f));

    if (title.isNotEmpty())
        text::engrave (canvas, title, font,
                       { cx - titleWidth * 0.5f, box.getY() - size * 0.62f, titleWidth, size * 1.2f },
                       juce::Justification::centred);
}

void keyWell (Canvas& canvas, juce::Rectangle<float> box, float corner)
{
    const auto cx = box.getCentreX(), cy = box.getCentreY();
    const auto halfW = box.getWidth() * 0.5f, halfH = box.getHeight() * 0.5f;
    const auto well = [=] (float x, float y) { return sdf::roundedBox (x, y, cx, cy, halfW, halfH, corner); };
    const auto bounds = box.expanded (4.0f).getSmallestIntegerContainer();

    canvas.fill (bounds, well, rgb (0x08090a));
    materials::innerShadow (canvas, bounds, well, 4.0f, 0.9f);
    // The lower lip of the cut catches the light.
    canvas.fill (
        bounds,
        [=] (float x, float y)
        {
            const auto d = well (x, y);
            // The light line covers 0.2 to 1.8 outside the well's edge, and cy - y restricts it to
            // the lower half. The area expanded by 4 leaves room for it.
            return std::max (std::abs (d - 1.0f) - 0.8f, cy - y);
        },
        rgb (0xffffff, 0.12f));
}

void cornerScrews (Canvas& canvas, juce::Rectangle<float> box, float radius)
{
    // One angle for each corner, used in the order top left, top right, bottom left, bottom right,
    // so that the slots don't line up. The list must hold at least as many angles as the loops
    // place screws.
    const float angles[] = { 0.3f, 1.2f, 0.8f, 2.0f };
    int i = 0;

    for (auto y : { box.getY(), box.getBottom() })
        for (auto x : { box.getX(), box.getRight() })
            materials::screw (canvas, x, y, radius, angles[i++], true);
}
void switchPlate (Canvas& canvas, juce::Point<float> pivot)
{
    const auto plate = [=] (float x, float y)
    { return sdf::roundedBox (x, y, pivot.x, pivot.y, 15.0f, 21.0f, 3.0f); };
    // The plate measures 30 x 42; the larger area of 40 x 52 leaves 5 all round for the cast
    // shadow.
    const auto bounds = juce::Rectangle<int> ((int) pivot.x - 20, (int) pivot.y - 26, 40, 52);
    materials::castShadow (canvas, bounds, plate, 0.0f, 2.0f, 2.0f, 0.6f);
    canvas.fill (bounds, plate,
                 [=] (float x, float y)
                 {
                     // A vertical gradient, fully light from 20 above the pivot and fully dark
                     // from 20 below it. The outermost 1.5 of the plate is then darkened to form a
                     // rim.
                     const auto c =
                         rgb (0x9fa3a8).mixedWith (rgb (0xd4d7da), clamp01 (0.5f - (y - pivot.y) / 40.0f));
                     return -plate (x, y) < 1.5f ? c.scaled (0.75f) : c;
                 });
}
} // namespace art::panel
