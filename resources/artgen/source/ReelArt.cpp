#include "Art.h"
#include "DeckGeometry.h"
#include "Materials.h"
#include "Text.h"

namespace art
{
namespace
{
using deck::Point;

struct ReelStyle
{
    Rgba dark, light; // the flange's anodised colour from shadow to highlight
    Rgba print;       // printed lettering
    bool triangularWindows;
    juce::String formula;
};

ReelStyle blueReel()
{
    return {rgb (0x123469), rgb (0x6f9fe6), rgb (0xf1f3f6), true, "900"};
}

ReelStyle amberReel()
{
    return {rgb (0x6a350d), rgb (0xf2ad5c), rgb (0x24140a), false, "456"};
}

ReelStyle steelReel (bool triangular, const juce::String& formula, Rgba print)
{
    return {rgb (0x5c6066), rgb (0xe9ecef), print, triangular, formula};
}

/** Distance to the nearest window of the flange, in the reel's own turning frame. */
float windowDistance (const ReelStyle& style, float px, float py, float cx, float cy)
{
    float d = 1.0e9f;

    if (style.triangularWindows)
    {
        for (int i = 0; i < 3; ++i)
            d = std::min (d, sdf::sector (px, py, cx, cy, 86.0f, 151.0f, (float) i * twoPi / 3.0f,
                                          toRadians (47.0f), 12.0f));
    }
    else
    {
        for (int i = 0; i < 6; ++i)
        {
            const auto a = (float) i * twoPi / 6.0f;
            const auto sx = std::sin (a), sy = -std::cos (a);
            d = std::min (d, sdf::capsule (px, py, cx + sx * 104.0f, cy + sy * 104.0f, cx + sx * 136.0f,
                                           cy + sy * 136.0f, 14.0f));
        }
    }

    return d;
}

/** Rotates a point about the reel's centre by -angle: into the reel's turning frame. */
Point intoReel (float px, float py, float cx, float cy, float angle)
{
    const auto c = std::cos (-angle), s = std::sin (-angle);
    const auto dx = px - cx, dy = py - cy;
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
}

/** One frame of a reel on its spindle, the tape running off to its guide. */
Canvas drawReelFrame (const ReelStyle& style, const Canvas& shadow, Point centre, float packRadius,
                      Point tapeEnd, bool suppliesTape, float angle)
{
    const auto frameWidth = shadow.getWidth(), frameHeight = shadow.getHeight();
    auto frame = shadow;
    const auto cx = centre.x, cy = centre.y;
    const auto tangent = deck::tangentPoint (centre, packRadius, tapeEnd, suppliesTape);
    const auto lightX = -0.45f, lightY = -0.89f;

    const auto flangeColour = [&] (float px, float py, float brightness)
    {
        const auto screenAngle = std::atan2 (px - cx, -(py - cy));
        const auto sheen = materials::spunSheen (screenAngle);
        auto c = style.dark.mixedWith (style.light, clamp01 (0.18f + 0.72f * sheen));
        return c.scaled (brightness);
    };

    const juce::Rectangle<int> bounds (
        (int) (cx - deck::flangeRadius - 2), (int) (cy - deck::flangeRadius - 2),
        (int) (2 * deck::flangeRadius + 5), (int) (2 * deck::flangeRadius + 5));

    // The tape between the flanges, leaving the pack, and its run out to the guide.
    const auto tapeDistance = [&] (float px, float py)
    { return sdf::capsule (px, py, tangent.x, tangent.y, tapeEnd.x, tapeEnd.y, deck::tapeThickness * 0.5f); };

    frame.shade (
        bounds.getIntersection ({0, 0, frameWidth, frameHeight}),
        [&] (float px, float py)
        {
            // The reel's own shadow on the deck lies under everything.
            const auto* below = shadow.at ((int) px, (int) py);
            const auto radius = std::hypot (px - cx, py - cy);
            const auto local = intoReel (px, py, cx, cy, angle);
            const auto window = windowDistance (style, local.x, local.y, cx, cy);
            const auto insideFlange = sdf::coverage (radius - deck::flangeRadius);
            const auto inWindow = sdf::coverage (window);

            Rgba out{0, 0, 0, below[3]};
            const auto over = [&out] (Rgba c, float alpha) { layOver (out, c, alpha); };

            // The back flange, seen through the front windows; its own windows line up with them.
            over (flangeColour (px, py, 0.42f), insideFlange * (1.0f - inWindow));

            // The wound tape: glossy, with the faint lines of its layers.
            const auto pack = sdf::coverage (radius - packRadius);
            if (pack > 0.0f)
            {
                const auto screenAngle = std::atan2 (px - cx, -(py - cy));
                const auto gloss = materials::spunSheen (screenAngle);
                // A few broad bands where the winding tension changed; they turn with the reel but
                // look the same at every angle.
                const auto layers =
                    0.5f + 0.3f * std::sin (radius * 0.31f) + 0.2f * std::sin (radius * 0.83f + 1.7f);
                auto c = rgb (0x1f1712).mixedWith (rgb (0x6b5646),
                                                   clamp01 (0.11f + 0.5f * gloss * gloss + 0.03f * layers));
                const auto rim = smoothstep (packRadius - 3.0f, packRadius - 0.5f, radius);
                c = c.brighter (0.18f * rim);
                over (c, pack);
            }

            // The tape leaving the pack, still between the flanges.
            over (rgb (0x2a1d15), sdf::coverage (tapeDistance (px, py)) *
                                      sdf::coverage (radius - deck::flangeRadius + 1.0f) *
                                      (radius > packRadius - 2.0f ? 1.0f : 0.0f));

            // The front flange, cut through by its windows; the cut edges catch the light.
            const auto front = insideFlange * (1.0f - inWindow);
            if (front > 0.0f)
            {
                auto c = flangeColour (px, py, 1.0f);
                const auto e = 0.75f;
                const auto gx = windowDistance (style, local.x + e, local.y, cx, cy) - window;
                const auto gy = windowDistance (style, local.x, local.y + e, cx, cy) - window;
                // Window normals turn with the reel: bring them back to the screen's frame.
                const auto ca = std::cos (angle), sa = std::sin (angle);
                const auto nx = (gx * ca - gy * sa) / e, ny = (gx * sa + gy * ca) / e;
                const auto edge = 1.0f - smoothstep (0.0f, 2.5f, window);
                const auto facing = -(nx * lightX + ny * lightY);
                c = facing > 0.0f ? c.brighter (0.55f * edge * facing)
                                  : c.scaled (1.0f + 0.5f * edge * facing);

                // The rolled rim of the flange.
                const auto rim = smoothstep (deck::flangeRadius - 6.0f, deck::flangeRadius - 1.0f, radius);
                const auto rimAngle = std::atan2 (px - cx, -(py - cy));
                c = c.brighter (0.25f * rim * materials::spunSheen (rimAngle + 0.4f));
                c = c.scaled (1.0f -
                              0.25f * smoothstep (deck::flangeRadius - 1.5f, deck::flangeRadius, radius));
                over (c, front);
            }

            // The hub: a raised ring, then the chrome cap of the spindle's locking adapter.
            const auto hub = sdf::coverage (radius - deck::hubRadius);
            if (hub > 0.0f)
            {
                const auto screenAngle = std::atan2 (px - cx, -(py - cy));
                const auto sheen = materials::spunSheen (screenAngle);
                auto c = rgb (0x8d9196).mixedWith (rgb (0xeef0f2), clamp01 (0.2f + 0.7f * sheen));
                const auto ring = smoothstep (deck::hubRadius - 5.0f, deck::hubRadius - 1.0f, radius);
                c = c.scaled (1.0f - 0.35f * ring);
                const auto groove = 1.0f - std::abs (radius - 38.0f) / 1.5f;
                c = c.scaled (1.0f - 0.45f * clamp01 (groove));
                over (c, hub);
            }

            // The adapter's three locking dogs turn with the reel.
            float dogs = 1.0e9f;
            for (int i = 0; i < 3; ++i)
            {
                const auto a = (float) i * twoPi / 3.0f + toRadians (60.0f);
                dogs = std::min (dogs, sdf::capsule (local.x, local.y, cx + std::sin (a) * 16.0f,
                                                     cy - std::cos (a) * 16.0f, cx + std::sin (a) * 31.0f,
                                                     cy - std::cos (a) * 31.0f, 5.0f));
            }
            const auto dogCover = sdf::coverage (dogs);
            if (dogCover > 0.0f)
            {
                const auto lit = clamp01 (0.5f - 0.5f * ((px - cx) * lightX + (py - cy) * lightY) / 30.0f);
                over (rgb (0x2b2d30).mixedWith (rgb (0x8a8e94), lit), dogCover);
            }

            const auto cap = sdf::coverage (radius - 11.0f);
            if (cap > 0.0f)
            {
                const auto nx = (px - cx) / 11.0f, ny = (py - cy) / 11.0f;
                const auto lit = clamp01 (0.6f - 0.6f * (nx * lightX + ny * lightY));
                over (rgb (0x55595e).mixedWith (rgb (0xf4f5f6), lit), cap);
            }

            return out;
        });

    // Outside the flange the tape runs free to the guide.
    frame.fill (
        {0, 0, frameWidth, frameHeight},
        [&] (float px, float py)
        {
            const auto outside = deck::flangeRadius - std::hypot (px - cx, py - cy);
            return std::max (tapeDistance (px, py), outside);
        },
        [&] (float px, float py)
        {
            // Satin back coating: a lighter streak along the middle of the ribbon.
            const auto across = std::abs (tapeDistance (px, py) + deck::tapeThickness * 0.5f);
            return rgb (0x4a3526).mixedWith (rgb (0x8a6a50),
                                             clamp01 (1.0f - across / (deck::tapeThickness * 0.5f)));
        });

    // Printed lettering on the solid ring round the hub, turning with the reel.
    const auto transform = juce::AffineTransform::rotation (angle, cx, cy);
    const auto big = text::mask (
        frameWidth, frameHeight, style.formula, text::font (text::Weight::extraBold, 25.0f, 0.04f),
        {cx - 40.0f, cy - 82.0f, 80.0f, 28.0f}, juce::Justification::centred, transform);
    const auto small =
        text::mask (frameWidth, frameHeight, "K530  ZRV", text::font (text::Weight::bold, 10.0f, 0.2f),
                    {cx - 40.0f, cy + 58.0f, 80.0f, 14.0f}, juce::Justification::centred, transform);
    auto print = big.tinted (style.print);
    print.draw (small.tinted (style.print.withAlpha (0.8f)), 0, 0);

    // Print only where the front flange is solid.
    print.mask (
        [&] (float px, float py)
        {
            const auto local = intoReel (px, py, cx, cy, angle);
            const auto radius = std::hypot (px - cx, py - cy);
            return (1.0f -
                    sdf::coverage (windowDistance (style, local.x, local.y, cx, cy) - 1.0f)) *
                   sdf::coverage (radius - deck::flangeRadius + 6.0f);
        });
    frame.draw (print, 0, 0, 0.92f);
    return frame;
}

juce::Image drawReelStrip (const Entry& entry, const ReelStyle& style, bool left)
{
    const auto box = left ? layout::deck::leftReel : layout::deck::rightReel;
    const auto spindle = left ? deck::leftSpindle : deck::rightSpindle;
    const Point centre{spindle.x - box.x, spindle.y - box.y};
    const auto guide = deck::guideTop (left ? deck::leftGuide : deck::rightGuide);
    const Point tapeEnd{guide.x - box.x, guide.y - box.y};
    const auto frameHeight = entry.getFrameHeight();

    // A soft shadow under the flange, kept inside the frame.
    Canvas shadow (entry.width, frameHeight);
    shadow.fill (
        {0, 0, entry.width, frameHeight},
        [&] (float x, float y)
        { return sdf::circle (x, y, centre.x + 1.5f, centre.y + 2.5f, deck::flangeRadius); },
        rgb (0x000000, 0.6f));
    shadow.blur (3.0f);

    StripBuilder strip (entry.width, frameHeight, entry.frames, entry.height, true);

    for (int i = 0; i < entry.frames; ++i)
    {
        if (!shouldDrawFrame (i, entry.frames))
            continue;

        // One full turn over the strip, clockwise, so the last frame leads into the first.
        const auto angle = twoPi * (float) i / (float) entry.frames;
        strip.setFrame (i, drawReelFrame (style, shadow, centre,
                                          left ? deck::leftPackRadius : deck::rightPackRadius, tapeEnd, left,
                                          angle));
    }

    return strip.getStrip();
}
} // namespace

void addReelArt (Registry& registry)
{
    registry["K530_TAPE_reel_L_900_15.png"] = [] (const Entry& e)
    { return drawReelStrip (e, blueReel(), true); };
    registry["K530_TAPE_reel_L_456_15.png"] = [] (const Entry& e)
    { return drawReelStrip (e, amberReel(), true); };
    registry["K530_TAPE_reel_R_900_15.png"] = [] (const Entry& e)
    { return drawReelStrip (e, steelReel (true, "900", rgb (0x1d4a9a)), false); };
    registry["K530_TAPE_reel_R_456_15.png"] = [] (const Entry& e)
    { return drawReelStrip (e, steelReel (false, "456", rgb (0x8a4712)), false); };
}
} // namespace art
