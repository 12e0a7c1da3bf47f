/*
 * Computes the colours of metal and wood from a point and a seed, and paints surfaces, edges,
 * shadows and screws onto a Canvas. The fill functions run the colour functions over an area in
 * canvas coordinates. The shadow functions take a shape as a signed distance, negative inside,
 * build it on a larger temporary layer, blur that and draw it back at the layer's offset. They
 * paint straight onto what is there, so a cast shadow goes down before its part and an inner
 * shadow after the surface it darkens.
 */
#include "Materials.h"

#include <algorithm>
#include <vector>

namespace art::materials
{
float brushedGrain (float x, float y, std::uint32_t seed)
{
    // Floor keeps the rows apart below zero: y = -0.3 belongs to row -1, while a plain cast would
    // put it in row 0.
    const auto row = (std::int32_t) std::floor (y);

    const auto grainOfRow = [&] (std::int32_t r)
    {
        // Each row reads the noise at its own offset, so streaks in neighbouring rows don't line
        // up. The weights 0.45, 0.35 and 0.20 add up to 1, as do the row weights below, so the sum
        // keeps the range of the noise.
        const auto shift = noise::lattice (r, 17, seed) * 4096.0f;
        return 0.45f * noise::value ((x + shift) / 300.0f, (float) r, seed) +
               0.35f * noise::value ((x + shift) / 60.0f, (float) r, seed + 1u) +
               0.20f * (2.0f * noise::lattice (r, 3, seed) - 1.0f);
    };

    return 0.25f * grainOfRow (row - 1) + 0.5f * grainOfRow (row) + 0.25f * grainOfRow (row + 1);
}

Rgba faceplate (float x, float y, std::uint32_t seed)
{
    // Anodised charcoal: a faint blue-grey, lit a little more at the top, brushed along x.
    const auto base = rgb (0x2b2c2f);
    const auto grain = brushedGrain (x, y, seed);
    const auto cloud = noise::fractal (x / 420.0f, y / 260.0f, seed + 5u, 3);
    // With both noises within [-1, 1], k runs from 0.895 to 1.105. One factor for all three
    // channels changes the brightness but not the hue.
    const auto k = 1.0f + 0.085f * grain + 0.02f * cloud;
    return {base.r * k, base.g * k, base.b * k, 1.0f};
}

void fillFaceplate (Canvas& canvas, juce::Rectangle<int> area, std::uint32_t seed)
{
    // Points are not made relative to the area, so neighbouring areas with the same seed continue
    // one pattern.
    canvas.shade (area, [seed] (float x, float y) { return faceplate (x, y, seed); });
}

Rgba walnut (float across, float along, std::uint32_t seed)
{
    // Growth rings, pushed about by slow waves along the grain; open pores as short dark dashes.
    const auto warp = 10.0f * noise::fractal (along / 300.0f, across / 120.0f, seed, 3) +
                      2.5f * noise::value (along / 45.0f, across / 25.0f, seed + 2u);
    // Rings, figure and pores all read the warped t, so they bend together. One ring spans 2 pi /
    // 0.55, about 11.4 units of t.
    const auto t = across + warp;
    const auto rings =
        0.5f + 0.5f * std::sin (t * 0.55f + 2.0f * noise::value (along / 500.0f, t / 40.0f, seed + 3u));
    const auto figure = noise::fractal (t / 18.0f, along / 700.0f, seed + 5u, 3);
    const auto pores = smoothstep (0.55f, 0.9f, noise::value (t * 1.4f, along / 9.0f, seed + 9u));

    const auto dark = rgb (0x2a180d), light = rgb (0x6a4327);
    auto c = dark.mixedWith (light, clamp01 (0.42f + 0.28f * figure + 0.22f * (rings - 0.5f)));
    c = c.scaled (1.0f - 0.22f * pores);
    return c;
}

namespace
{
/** The rounded profile of a wooden part across its width: light on the upper face, dark
    towards the edges. */
float woodProfile (float u)
{
    // Distance to the nearer edge: u = 0 gives a factor of 0.55, and from u = 0.16 to 0.84 it is
    // 1.
    const auto edge = std::min (u, 1.0f - u);
    return 0.55f + 0.45f * smoothstep (0.0f, 0.16f, edge);
}
} // namespace

void fillWalnutCheek (Canvas& canvas, juce::Rectangle<int> area, std::uint32_t seed)
{
    const auto left = (float) area.getX(), width = (float) area.getWidth();

    canvas.shade (area,
                  [=] (float x, float y)
                  {
                      const auto u = (x - left) / width;
                      // The 1.6 packs the rings to about 7 pixels apart.
                      auto c = walnut (x * 1.6f, y, seed);
                      // Oil finish: a soft, long highlight a third of the way across.
                      const auto sheen = std::exp (-std::pow ((u - 0.35f) / 0.22f, 2.0f)) * 0.10f;
                      // The highlight is added after the profile, so the edge darkening doesn't
                      // dim it.
                      c = c.scaled (woodProfile (u)).brighter (sheen);
                      return c;
                  });
}

void fillWalnutBar (Canvas& canvas, juce::Rectangle<int> area, std::uint32_t seed)
{
    const auto top = (float) area.getY(), height = (float) area.getHeight();

    canvas.shade (area,
                  [=] (float x, float y)
                  {
                      const auto v = (y - top) / height;
                      // The axes are swapped against the cheek: y runs across the grain, and so do
                      // the profile and the highlight.
                      auto c = walnut (y * 1.6f, x, seed);
                      const auto sheen = std::exp (-std::pow ((v - 0.3f) / 0.2f, 2.0f)) * 0.12f;
                      return c.scaled (woodProfile (v)).brighter (sheen);
                  });
}

void bevel (Canvas& canvas, juce::Rectangle<float> area, float lightAlpha, float shadowAlpha)
{
    // Columns round outwards: 10.4 to 20.2 covers 10 to 20. The light and dark rows stay apart
    // from a height of four rows up.
    const auto x0 = (int) std::floor (area.getX()), x1 = (int) std::ceil (area.getRight());

    for (int x = x0; x < x1; ++x)
    {
        canvas.blend (x, (int) area.getY(), rgb (0xffffff, lightAlpha));
        canvas.blend (x, (int) area.getY() + 1, rgb (0xffffff, lightAlpha * 0.35f));
        canvas.blend (x, (int) area.getBottom() - 1, rgb (0x000000, shadowAlpha));
        canvas.blend (x, (int) area.getBottom() - 2, rgb (0x000000, shadowAlpha * 0.4f));
    }
}

void castShadow (Canvas& canvas, juce::Rectangle<int> bounds,
                 const std::function<float (float, float)>& shape, float dx, float dy, float radius,
                 float opacity)
{
    // Room for the blur's spread plus the larger offset, or the shadow would end in a straight
    // cut: radius 6 with offsets 2 and 5 gives 19.
    const auto margin = (int) std::ceil (radius * 2.0f + std::max (std::abs (dx), std::abs (dy))) + 2;
    const auto area = bounds.expanded (margin);
    Canvas layer (area.getWidth(), area.getHeight());

    // Adding the area's origin turns layer points into canvas points; subtracting dx and dy moves
    // the shape by that offset. The layer is solid black, and opacity applies once, when it is
    // drawn.
    layer.fill (
        {0, 0, area.getWidth(), area.getHeight()},
        [&] (float x, float y) { return shape (x + (float) area.getX() - dx, y + (float) area.getY() - dy); },
        rgb (0x000000, 1.0f));
    layer.blur (radius);
    canvas.draw (layer, area.getX(), area.getY(), opacity);
}

void innerShadow (Canvas& canvas, juce::Rectangle<int> bounds,
                  const std::function<float (float, float)>& shape, float depth, float opacity)
{
    // The margin holds solid black around the shape. Without it the blur would mix in the layer's
    // empty surroundings and thin the shadow.
    const auto margin = (int) std::ceil (depth * 3.0f) + 2;
    const auto area = bounds.expanded (margin);
    Canvas outside (area.getWidth(), area.getHeight());

    // The shape's complement, shifted down, blurred, then kept only inside the shape.
    outside.fill (
        {0, 0, area.getWidth(), area.getHeight()},
        [&] (float x, float y)
        { return -shape (x + (float) area.getX(), y + (float) area.getY() - depth * 0.6f); },
        rgb (0x000000, 1.0f));
    outside.blur (depth);
    // The mask uses the unshifted shape and follows the blur, which would otherwise smear the
    // shadow over the rim.
    outside.mask ([&] (float x, float y)
                  { return sdf::coverage (shape (x + (float) area.getX(), y + (float) area.getY())); });
    canvas.draw (outside, area.getX(), area.getY(), opacity);
}

void screw (Canvas& canvas, float cx, float cy, float r, float slotAngle, bool crossHead)
{
    const auto bounds =
        juce::Rectangle<float> (cx - r - 3, cy - r - 3, 2 * r + 6, 2 * r + 6).getSmallestIntegerContainer();

    // The countersink: a dark ring around the head.
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, r + 1.2f); },
        rgb (0x000000, 0.55f));

    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, r); },
        [=] (float x, float y)
        {
            // A shallow dome of bright nickel, lit from the top left.
            const auto nx = (x - cx) / r, ny = (y - cy) / r;
            const auto lit = clamp01 (0.55f - 0.45f * (nx * 0.5f + ny * 0.85f));
            const auto sheen = spunSheen (std::atan2 (x - cx, -(y - cy)));
            return rgb (0x6d6f73).mixedWith (rgb (0xd9dbde), clamp01 (0.3f * lit + 0.5f * sheen));
        });

    // The angle is measured from the x axis, clockwise on screen, unlike spunSheen's, which starts
    // at 12 o'clock. The half-width stops shrinking at 0.6, reached at r = 5, so small screws keep
    // a visible slot.
    const auto slot = [=] (float x, float y, float angle)
    {
        const auto c = std::cos (angle), s = std::sin (angle);
        return sdf::capsule (x, y, cx - c * r * 0.72f, cy - s * r * 0.72f, cx + c * r * 0.72f,
                             cy + s * r * 0.72f, std::max (0.6f, r * 0.12f));
    };

    canvas.fill (
        bounds,
        [=] (float x, float y)
        {
            const auto d = slot (x, y, slotAngle);
            return crossHead ? std::min (d, slot (x, y, slotAngle + pi * 0.5f)) : d;
        },
        rgb (0x1b1c1e, 0.92f));
}

float spunSheen (float angle)
{
    // Angle clockwise from 12 o'clock; the light sits at about 10 o'clock.
    const auto a = angle + toRadians (55.0f);
    const auto broad = 0.5f + 0.5f * std::cos (2.0f * a);
    // The max removes the lobe behind the light, which the even power would make just as bright.
    // At -55 degrees the result is 1, directly opposite 0.55.
    const auto towardsLight = std::pow (std::max (0.0f, std::cos (a)), 6.0f);
    return clamp01 (0.55f * broad + 0.45f * towardsLight);
}

Rgba chamfer (Rgba c, float inside, float width, float tilt, float light, float shade)
{
    // Also catches a zero width with zero inside, which would divide 0 by 0 below.
    if (inside >= width)
        return c;

    const auto k = 1.0f - clamp01 (inside / width);
    const auto t = std::clamp (tilt, -1.0f, 1.0f);
    // A negative t darkens: inside 1, width 4, tilt -0.5 and shade 0.4 give k = 0.75 and a factor
    // of 0.85.
    return t >= 0.0f ? c.brighter (light * k * t) : c.scaled (1.0f + shade * k * t);
}

Rgba gradient (std::initializer_list<std::pair<float, Rgba>> stops, float t)
{
    // Needs at least one stop, with positions in ascending order. The copy allows access by index.
    const std::vector<std::pair<float, Rgba>> s (stops);

    if (t <= s.front().first)
        return s.front().second;

    // Stops at 0, 0.4 and 1 with t = 0.55 mix the last two by 0.15 / 0.6 = 0.25. Two stops at one
    // position make a hard step: the second of them is never divided by, as t was caught at the
    // first.
    for (size_t i = 1; i < s.size(); ++i)
        if (t <= s[i].first)
            return s[i - 1].second.mixedWith (s[i].second,
                                              (t - s[i - 1].first) / (s[i].first - s[i - 1].first));

    return s.back().second;
}
} // namespace art::materials
