#include "KnobArt.h"

#include "Art.h"
#include "Materials.h"
#include "PanelParts.h"

namespace art
{
namespace
{
/** How a knob is built: a knurled black skirt round a spun aluminium cap. */
struct KnobStyle
{
    float radius;    // outside of the skirt
    float capRadius; // the spun cap
    int knurls;      // teeth round the skirt
    Rgba skirtDark, skirtLight;
    Rgba capDark, capLight;
    Rgba index;
    float indexWidth;
    bool skirtIndex; // the index line carries on across the skirt
};

KnobStyle bigKnob()
{
    return {knobs::bigRadius,
            knobs::bigRadius - 11.0f,
            60,
            rgb (0x0b0b0c),
            rgb (0x4a4b4e),
            rgb (0x6f7378),
            rgb (0xe3e6e9),
            rgb (0xfbf8ee),
            2.1f,
            true};
}

KnobStyle mainKnob()
{
    return {knobs::mainRadius,
            knobs::mainRadius - 10.0f,
            56,
            rgb (0x0b0b0c),
            rgb (0x4a4b4e),
            rgb (0x6f7378),
            rgb (0xe3e6e9),
            rgb (0xfbf8ee),
            2.0f,
            true};
}

KnobStyle smallKnob()
{
    return {knobs::smallRadius,
            knobs::smallRadius - 7.0f,
            32,
            rgb (0x0b0b0c),
            rgb (0x47484b),
            rgb (0x6f7378),
            rgb (0xe3e6e9),
            rgb (0xfbf8ee),
            1.6f,
            true};
}

struct Layered
{
    Rgba out{0, 0, 0, 0};

    void over (Rgba c, float alpha) { layOver (out, c, alpha); }
};

/** One frame of a knob turned to `angle` (radians clockwise from 12 o'clock). The light and the
    spun highlights stay put while the knurls and the index line turn. */
Canvas drawKnobFrame (int width, int height, const KnobStyle& k, float angle)
{
    Canvas frame (width, height);
    const auto cx = (float) width * 0.5f, cy = (float) height * 0.5f;
    const auto lightX = -0.45f, lightY = -0.89f;

    // The knob's shadow on the panel.
    materials::castShadow (
        frame, {0, 0, width, height},
        [=] (float x, float y) { return sdf::circle (x, y, cx, cy, k.radius - 1.0f); }, 0.0f,
        k.radius * 0.09f, k.radius * 0.08f, 0.75f);

    const auto ix = std::sin (angle), iy = -std::cos (angle);

    frame.shade (
        {0, 0, width, height},
        [&] (float x, float y)
        {
            Layered px;
            const auto* before = frame.at ((int) x, (int) y);
            px.out = before[3] > 0.0f ? Rgba{before[0] / before[3], before[1] / before[3],
                                             before[2] / before[3], before[3]}
                                      : Rgba{0, 0, 0, 0};

            const auto dx = x - cx, dy = y - cy;
            const auto r = std::hypot (dx, dy);
            const auto screenAngle = std::atan2 (dx, -dy);
            const auto nx = r > 0.0f ? dx / r : 0.0f, ny = r > 0.0f ? dy / r : 0.0f;
            const auto facing = -(nx * lightX + ny * lightY); // -1 (away) .. 1 (towards the light)

            // The skirt: black, knurled; each tooth catches the light on one flank.
            const auto skirt = sdf::coverage (r - k.radius);
            if (skirt > 0.0f)
            {
                const auto tooth = std::cos ((float) k.knurls * (screenAngle - angle));
                const auto lit = clamp01 (0.35f + 0.35f * facing + 0.3f * tooth * (0.6f + 0.4f * facing));
                auto c = k.skirtDark.mixedWith (k.skirtLight, lit * lit);
                // The outer edge rolls away into shadow.
                c = c.scaled (1.0f - 0.5f * smoothstep (k.radius - 2.5f, k.radius, r));
                px.over (c, skirt);
            }

            // A bright chamfer between skirt and cap.
            const auto chamferOuter = k.capRadius + (k.radius - k.capRadius) * 0.38f;
            const auto chamfer = sdf::coverage (r - chamferOuter);
            if (chamfer > 0.0f)
            {
                const auto c = rgb (0x3a3c40).mixedWith (rgb (0xf7f8f9), clamp01 (0.5f + 0.5f * facing));
                px.over (c, chamfer);
            }

            // The spun cap: a conical sheen that stays with the light, fine turning rings.
            const auto cap = sdf::coverage (r - k.capRadius);
            if (cap > 0.0f)
            {
                const auto sheen = materials::spunSheen (screenAngle);
                const auto ringsNoise = 0.5f + 0.5f * std::sin (r * 2.6f);
                auto c =
                    k.capDark.mixedWith (k.capLight, clamp01 (0.12f + 0.8f * sheen + 0.04f * ringsNoise));
                // A shallow dome: a little darker away from the light at the rim.
                c = c.scaled (1.0f -
                              0.12f * smoothstep (0.5f, 1.0f, r / k.capRadius) * (0.5f - 0.5f * facing));
                px.over (c, cap);
            }

            // The index line, from near the centre across the cap (and the skirt).
            const auto lineEnd = k.skirtIndex ? k.radius - 1.5f : k.capRadius - 2.0f;
            const auto index =
                sdf::capsule (x, y, cx + ix * k.capRadius * 0.28f, cy + iy * k.capRadius * 0.28f,
                              cx + ix * lineEnd, cy + iy * lineEnd, k.indexWidth);
            const auto line = sdf::coverage (index);
            if (sdf::coverage (index - 1.3f) > 0.0f)
            {
                // Filled paint in an engraved groove: a dark edge first, then the line.
                px.over (rgb (0x000000, 0.7f), sdf::coverage (index - 1.3f));
                px.over (k.index, line);
            }

            return px.out;
        });

    return frame;
}

/** A slotted trimmer screw: a domed nickel head whose slot turns. */
Canvas drawScrewFrame (int width, int height, float angle)
{
    Canvas frame (width, height);
    const auto cx = (float) width * 0.5f, cy = (float) height * 0.5f;
    const auto r = knobs::screwRadius;

    materials::castShadow (
        frame, {0, 0, width, height}, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, r); }, 0.0f,
        1.5f, 1.5f, 0.6f);
    frame.fill (
        {0, 0, width, height}, [=] (float x, float y) { return sdf::circle (x, y, cx, cy, r); },
        [=] (float x, float y)
        {
            const auto nx = (x - cx) / r, ny = (y - cy) / r;
            const auto lit = clamp01 (0.55f + 0.45f * (nx * -0.45f + ny * -0.89f));
            const auto sheen = materials::spunSheen (std::atan2 (x - cx, -(y - cy)));
            const auto rim = smoothstep (r - 2.0f, r, std::hypot (x - cx, y - cy));
            return rgb (0x6c6f74)
                .mixedWith (rgb (0xe8eaec), clamp01 (0.25f * lit + 0.6f * sheen))
                .scaled (1.0f - 0.35f * rim);
        });

    const auto s = std::sin (angle), c = -std::cos (angle);
    const auto slot = [=] (float x, float y)
    {
        return sdf::capsule (x, y, cx - s * (r - 2.5f), cy - c * (r - 2.5f), cx + s * (r - 2.5f),
                             cy + c * (r - 2.5f), 1.6f);
    };
    frame.fill ({0, 0, width, height}, slot, rgb (0x111214));
    // The slot's far wall, facing the light, catches it.
    const auto towardsLight = -c * -0.45f + s * -0.89f;
    frame.fill (
        {0, 0, width, height},
        [=] (float x, float y)
        {
            const auto d = slot (x, y);
            const auto side = -(x - cx) * c + (y - cy) * s;
            return std::max (std::abs (d + 0.5f) - 0.5f, side * (towardsLight < 0.0f ? -1.0f : 1.0f));
        },
        rgb (0xffffff, 0.35f));

    // A painted white mark on the rim at the slot's end shows the setting.
    frame.fill (
        {0, 0, width, height},
        [=] (float x, float y) { return sdf::circle (x, y, cx + s * (r - 1.2f), cy + c * (r - 1.2f), 1.4f); },
        rgb (0xf6f2e6));
    return frame;
}

juce::Image drawKnobStrip (const Entry& entry, const KnobStyle& style)
{
    const auto frameHeight = entry.getFrameHeight();
    StripBuilder strip (entry.width, frameHeight, entry.frames, entry.height, true);

    for (int i = 0; i < entry.frames; ++i)
    {
        if (!shouldDrawFrame (i, entry.frames))
            continue;

        // Evenly over the travel, frame 0 at the start, the last frame at the end.
        const auto position = (float) i / (float) (entry.frames - 1);
        strip.setFrame (i,
                        drawKnobFrame (entry.width, frameHeight, style, panel::angleForPosition (position)));
    }

    return strip.getStrip();
}

juce::Image drawScrewStrip (const Entry& entry)
{
    StripBuilder strip (entry.width, entry.getFrameHeight(), entry.frames, entry.height, true);

    for (int i = 0; i < entry.frames; ++i)
        if (shouldDrawFrame (i, entry.frames))
            strip.setFrame (
                i, drawScrewFrame (entry.width, entry.getFrameHeight(),
                                   panel::angleForPosition ((float) i / (float) (entry.frames - 1))));

    return strip.getStrip();
}

/** Drawn over a trimmer at its lowest setting: a red ring round the head says it is off. */
juce::Image drawScrewOff (const Entry& entry)
{
    Canvas canvas (entry.width, entry.height);
    const auto cx = (float) entry.width * 0.5f, cy = (float) entry.height * 0.5f;
    canvas.fill (
        {0, 0, entry.width, entry.height},
        [=] (float x, float y)
        { return std::abs (sdf::circle (x, y, cx, cy, knobs::screwRadius + 1.6f)) - 1.3f; },
        rgb (0xd8281a, 0.9f));
    return canvas.toImage (true);
}
} // namespace

void addKnobArt (Registry& registry)
{
    registry["K530_KNBIG_IN.png"] = [] (const Entry& e) { return drawKnobStrip (e, bigKnob()); };
    registry["K530_KNBIG_OUT.png"] = [] (const Entry& e) { return drawKnobStrip (e, bigKnob()); };
    registry["KNB_main.png"] = [] (const Entry& e) { return drawKnobStrip (e, mainKnob()); };

    for (const auto* name : {"K530_KNsml_LO.png", "K530_KNsml_HI.png", "K530_KNsmlFX1.png",
                             "K530_KNsmlFX2.png", "K530_KNsmlFX3.png", "K530_KNsmlFX4.png"})
        registry[name] = [] (const Entry& e) { return drawKnobStrip (e, smallKnob()); };

    registry["K530_KNsml_SCREW.png"] = drawScrewStrip;
    registry["K530_KNsml_SCREW_OVERLAP.png"] = drawScrewOff;
}
} // namespace art
