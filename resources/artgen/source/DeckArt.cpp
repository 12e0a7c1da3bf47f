#include "Art.h"
#include "DeckGeometry.h"
#include "Keys.h"
#include "Materials.h"
#include "Text.h"

namespace art
{
namespace
{
using deck::Point;
namespace L = layout::deck;

constexpr int deckWidth = 1568, deckHeight = 660;
constexpr float stripTop = 500.0f, stripBottom = 626.0f;
constexpr float cheekWidth = 40.0f;
constexpr std::uint32_t deckSeed = 530u;
/** The idler's centre in the head strip's frames, and so in the block's window. */
constexpr float idlerCentreY = 100.0f;

juce::Rectangle<float> toRect (layout::Box b)
{
    return {b.x, b.y, b.w, b.h};
}

//==============================================================================
/** The transport keys of the deck's control strip: their lamp boxes and how each looks. */
struct DeckKey
{
    const char* file;
    layout::Box box;
    KeyStyle style;
};

std::vector<DeckKey> deckKeys()
{
    const auto red = rgb (0xff3a24), amber = rgb (0xffa630), green = rgb (0x4cff5e), white = rgb (0xffe9c2);

    return {
        {"K530_LED_panel_POWER.png", L::powerLamp, {"POWER", {}, red, 6.0f, true, 16.0f}},
        {"K530_LED_panel_30_IPS.png", L::ips30Lamp, {"30 IPS", {}, amber, 5.0f, false, 14.5f}},
        {"K530_LED_panel_SYNC.png", L::syncLamp, {"SYNC", {}, green, 5.0f, false, 14.5f}},
        {"K530_LED_panel_PRE.png", L::preLamp, {"PRE", {}, amber, 5.0f, false, 14.5f}},
        {"K530_LED_panel_LOAD.png", L::loadLamp, {"LOAD", {}, amber, 5.0f, false, 14.5f}},
        {"K530_LED_panel_RECORD.png", L::recordLamp, {"RECORD", {}, red, 5.0f, false, 14.5f}},
        {"K530_LED_panel_STOP.png", L::stopLamp, {"STOP", {}, white, 5.0f, false, 14.5f}},
        {"K530_LED_panel_PLAY.png", L::playLamp, {"PLAY", {}, green, 5.0f, false, 14.5f}},
    };
}

//==============================================================================
/** The turntable under a reel: a machined aluminium platter with a rubber ring for the
    reel's flange to rest on, and the spindle's boss. */
void drawTurntable (Canvas& canvas, Point c)
{
    const juce::Rectangle<int> bounds ((int) c.x - 110, (int) c.y - 110, 220, 220);
    const auto platter = [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 96.0f); };

    materials::castShadow (canvas, bounds, platter, 2.0f, 4.0f, 5.0f, 0.65f);
    canvas.fill (bounds, platter,
                 [=] (float x, float y)
                 {
                     const auto a = std::atan2 (x - c.x, -(y - c.y));
                     const auto r = std::hypot (x - c.x, y - c.y);
                     auto col = rgb (0x4d5054).mixedWith (rgb (0xc9ccd0),
                                                          clamp01 (0.1f + 0.85f * materials::spunSheen (a)));
                     // Fine turning marks, and a chamfer at the rim.
                     col = col.scaled (1.0f + 0.03f * std::sin (r * 2.1f));
                     col = col.scaled (1.0f - 0.4f * smoothstep (92.0f, 96.0f, r));
                     // The rubber ring.
                     if (r > 70.0f && r < 84.0f)
                         col = rgb (0x121212).mixedWith (
                             rgb (0x2e2e2e), materials::spunSheen (a) * smoothstep (70.0f, 77.0f, r) *
                                                 (1.0f - smoothstep (77.0f, 84.0f, r)));
                     return col;
                 });
    canvas.fill (
        bounds, [=] (float x, float y) { return std::abs (sdf::circle (x, y, c.x, c.y, 70.0f)) - 0.6f; },
        rgb (0x000000, 0.6f));
}

/** The spindle and the locking adapter that holds a reel; shown bare while no reel is on. */
void drawBareHub (Canvas& canvas, Point c)
{
    const juce::Rectangle<int> bounds ((int) c.x - 60, (int) c.y - 60, 120, 120);
    materials::castShadow (
        canvas, bounds,
        [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, deck::hubRadius - 4.0f); }, 2.0f, 5.0f,
        5.0f, 0.7f);
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, deck::hubRadius - 4.0f); },
        [=] (float x, float y)
        {
            const auto a = std::atan2 (x - c.x, -(y - c.y));
            const auto r = std::hypot (x - c.x, y - c.y);
            auto col =
                rgb (0x8d9196).mixedWith (rgb (0xeef0f2), clamp01 (0.2f + 0.7f * materials::spunSheen (a)));
            const auto groove = clamp01 (1.0f - std::abs (r - 36.0f) / 1.5f);
            return col.scaled (1.0f - 0.45f * groove - 0.3f * smoothstep (40.0f, 46.0f, r));
        });

    for (int i = 0; i < 3; ++i)
    {
        const auto a = (float) i * twoPi / 3.0f + toRadians (60.0f);
        canvas.fill (
            bounds,
            [=] (float x, float y)
            {
                return sdf::capsule (x, y, c.x + std::sin (a) * 16.0f, c.y - std::cos (a) * 16.0f,
                                     c.x + std::sin (a) * 31.0f, c.y - std::cos (a) * 31.0f, 5.0f);
            },
            rgb (0x3a3c40));
    }

    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 11.0f); },
        [=] (float x, float y)
        {
            const auto lit = clamp01 (0.6f + 0.6f * (0.45f * (x - c.x) + 0.89f * (y - c.y)) / -11.0f);
            return rgb (0x55595e).mixedWith (rgb (0xf4f5f6), lit);
        });
}

//==============================================================================
/** The deck's nameplate between the reels: a raised plate of bright brushed aluminium. */
void drawNameplate (Canvas& canvas)
{
    const auto cx = 784.0f, cy = 168.0f, halfW = 118.0f, halfH = 44.0f;
    const auto plate = [=] (float x, float y) { return sdf::roundedBox (x, y, cx, cy, halfW, halfH, 6.0f); };
    const juce::Rectangle<int> bounds ((int) (cx - halfW - 4), (int) (cy - halfH - 4), (int) (2 * halfW + 8),
                                       (int) (2 * halfH + 8));

    materials::castShadow (canvas, bounds, plate, 1.5f, 3.0f, 4.0f, 0.7f);
    canvas.fill (bounds, plate,
                 [=] (float x, float y)
                 {
                     const auto grain = materials::brushedGrain (x * 0.7f, y, deckSeed + 40u);
                     const auto v = (y - (cy - halfH)) / (2 * halfH);
                     auto c = rgb (0xb9bcbf).mixedWith (rgb (0xdfe1e3), 0.5f + 0.5f * std::cos (v * 3.0f));
                     c = c.scaled (1.0f + 0.04f * grain);
                     // A chamfered edge: light at the top, dark at the bottom.
                     return materials::chamfer (c, -plate (x, y), 2.5f, (cy - y) / halfH * 1.6f, 0.5f, 0.45f);
                 });

    const auto ink = rgb (0x17181a);
    const auto wordmark = text::font (text::Weight::extraBold, 44.0f, 0.01f);
    const auto suffix = text::font (text::Weight::semiBold, 28.0f, 0.14f);
    const auto wordWidth = text::width (wordmark, "K530"), suffixWidth = text::width (suffix, "ZRV");
    const auto left = cx - (wordWidth + 12.0f + suffixWidth) * 0.5f;
    text::print (canvas, "K530", wordmark, {left, cy - 36, wordWidth + 4, 50},
                 juce::Justification::centredLeft, ink);
    text::print (canvas, "ZRV", suffix, {left + wordWidth + 12.0f, cy - 28, suffixWidth + 8, 40},
                 juce::Justification::centredLeft, rgb (0xa11d12));
    text::print (canvas, "TWO-TRACK MASTER RECORDER", text::font (text::Weight::semiBold, 11.5f, 0.16f),
                 {cx - halfW, cy + 16, 2 * halfW, 16}, juce::Justification::centred, ink.withAlpha (0.85f));
    canvas.fill (
        bounds,
        [=] (float x, float y) { return sdf::roundedBox (x, y, cx, cy + 12.0f, halfW - 16.0f, 0.6f, 0.6f); },
        ink.withAlpha (0.6f));

    for (auto sx : {-1.0f, 1.0f})
        materials::screw (canvas, cx + sx * (halfW - 10.0f), cy, 4.0f, 0.6f + sx * 0.4f, false);
}

/** A quarter-inch phones socket with its engraved name. */
void drawPhonesSocket (Canvas& canvas, Point c)
{
    const juce::Rectangle<int> bounds ((int) c.x - 24, (int) c.y - 24, 48, 48);
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 17.0f); },
        [=] (float x, float y)
        {
            const auto a = std::atan2 (x - c.x, -(y - c.y));
            return rgb (0x6b6e72).mixedWith (rgb (0xe4e6e8), materials::spunSheen (a));
        });
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 11.0f); }, rgb (0x2c2e31));
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 5.5f); }, rgb (0x050505));
    materials::innerShadow (
        canvas, bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 11.0f); }, 3.0f, 0.8f);
    text::engrave (canvas, "PHONES", text::font (text::Weight::semiBold, 14.0f, 0.16f),
                   {c.x - 50, c.y + 22, 100, 16}, juce::Justification::centred);
}

/** A four-digit mechanical tape counter behind a small window, with its reset key. */
void drawCounter (Canvas& canvas)
{
    const auto x0 = 1376.0f, y0 = 530.0f, w = 104.0f, h = 36.0f;
    const auto window = [=] (float x, float y)
    { return sdf::roundedBox (x, y, x0 + w * 0.5f, y0 + h * 0.5f, w * 0.5f, h * 0.5f, 4.0f); };
    const juce::Rectangle<int> bounds ((int) x0 - 8, (int) y0 - 8, (int) w + 16, (int) h + 16);

    canvas.fill (
        bounds, [=] (float x, float y) { return window (x, y) - 3.0f; }, rgb (0x0d0e0f));
    canvas.fill (bounds, window,
                 [=] (float, float y)
                 {
                     // Four drums: lit at the middle, turning away into shadow above and below.
                     const auto v = (y - y0) / h;
                     return rgb (0x141414).mixedWith (rgb (0x2b2b2b), std::sin (v * pi));
                 });

    const char* digits[] = {"0", "4", "2", "7"};

    for (int i = 0; i < 4; ++i)
    {
        const auto dx = x0 + 4.0f + (float) i * (w - 8.0f) / 4.0f;
        text::print (canvas, digits[i], text::font (text::Weight::semiBold, 24.0f),
                     {dx, y0 + 4, (w - 8.0f) / 4.0f, h - 8}, juce::Justification::centred, rgb (0xf0ece0));

        if (i > 0)
            canvas.fill (
                bounds,
                [=] (float x, float y)
                { return sdf::roundedBox (x, y, dx, y0 + h * 0.5f, 0.6f, h * 0.5f, 0.3f); },
                rgb (0x000000, 0.8f));
    }

    // Glass: a soft reflection over the upper half.
    canvas.fill (bounds, window,
                 [=] (float, float y)
                 { return rgb (0xffffff, 0.10f * (1.0f - smoothstep (y0, y0 + h * 0.55f, y))); });
    materials::innerShadow (canvas, bounds, window, 3.0f, 0.7f);

    // The reset key to its right.
    const Point key{x0 + w + 20.0f, y0 + h * 0.5f};
    const juce::Rectangle<int> keyBounds ((int) key.x - 14, (int) key.y - 14, 28, 28);
    canvas.fill (
        keyBounds, [=] (float x, float y) { return sdf::circle (x, y, key.x, key.y, 10.0f); },
        rgb (0x0b0b0c));
    canvas.fill (
        keyBounds, [=] (float x, float y) { return sdf::circle (x, y, key.x, key.y, 8.0f); },
        [=] (float x, float y)
        {
            const auto lit = clamp01 (0.5f - 0.5f * ((x - key.x) * -0.45f + (y - key.y) * -0.89f) / 8.0f);
            return rgb (0x3b3d40).mixedWith (rgb (0xd8dadc), lit);
        });

    text::engrave (canvas, "COUNTER", text::font (text::Weight::semiBold, 14.0f, 0.16f),
                   {x0, y0 + h + 6, w, 16}, juce::Justification::centred);
    text::engrave (canvas, "RESET", text::font (text::Weight::semiBold, 12.0f, 0.16f),
                   {key.x - 30, y0 + h + 7, 60, 14}, juce::Justification::centred);
}

//==============================================================================
/** The deck without its moving parts: faceplate, cheeks, nameplate, turntables and the
    control strip with its keys unlit. The reels bring their own shadows, so the THRU overlay
    can be this same picture with bare hubs and no seam where it ends. */
Canvas drawDeckBase()
{
    Canvas canvas (deckWidth, deckHeight, rgb (0x000000));
    materials::fillFaceplate (canvas, {(int) cheekWidth, 0, deckWidth - 2 * (int) cheekWidth, deckHeight},
                              deckSeed);

    // The control strip: a separate plate, set a little into the deck.
    const juce::Rectangle<float> strip (cheekWidth, stripTop, (float) deckWidth - 2 * cheekWidth,
                                        stripBottom - stripTop);
    canvas.fill (
        strip.getSmallestIntegerContainer(),
        [=] (float x, float y)
        {
            return sdf::roundedBox (x, y, strip.getCentreX(), strip.getCentreY(), strip.getWidth() * 0.5f,
                                    strip.getHeight() * 0.5f, 0.0f);
        },
        [] (float x, float y) { return materials::faceplate (x, y, deckSeed + 9u).scaled (0.82f); });
    materials::bevel (canvas, {strip.getX(), strip.getY() - 2.0f, strip.getWidth(), 2.0f}, 0.0f, 0.65f);
    materials::bevel (canvas, {strip.getX(), strip.getY(), strip.getWidth(), strip.getHeight() + 2.0f}, 0.10f,
                      0.6f);

    // The lower edge of the deck: a narrow ledge, then the panel's bottom chamfer.
    materials::bevel (canvas,
                      {cheekWidth, stripBottom + 2.0f, (float) deckWidth - 2 * cheekWidth,
                       (float) deckHeight - stripBottom - 2.0f},
                      0.12f, 0.55f);
    materials::bevel (canvas, {cheekWidth, 0.0f, (float) deckWidth - 2 * cheekWidth, (float) deckHeight},
                      0.18f, 0.6f);

    for (auto c : {deck::leftSpindle, deck::rightSpindle})
        drawTurntable (canvas, c);

    drawNameplate (canvas);

    // The key wells and the keys, unlit.
    const auto keys = deckKeys();
    const auto well = [&keys] (float x, float y)
    {
        auto d = 1.0e9f;

        for (const auto& k : keys)
        {
            const auto cap = keyCap (toRect (k.box), k.style);
            d = std::min (d, sdf::roundedBox (x, y, cap.getCentreX(), cap.getCentreY(),
                                              cap.getWidth() * 0.5f + 4.0f, cap.getHeight() * 0.5f + 4.0f,
                                              6.0f));
        }

        return d;
    };

    for (const auto& area :
         {juce::Rectangle<int> (190, 505, 350, 105), juce::Rectangle<int> (1010, 505, 345, 105)})
    {
        canvas.fill (area, well, rgb (0x08090a));
        materials::innerShadow (canvas, area, well, 4.0f, 0.9f);
        // The well's lower lip catches the light.
        canvas.fill (
            area,
            [&] (float x, float y) {
                return std::max (std::abs (well (x, y) - 0.8f) - 0.8f, 0.0f) +
                       (well (x, y - 2.0f) < 0.0f ? 0.0f : 9.0f);
            },
            rgb (0xffffff, 0.12f));
    }

    for (const auto& k : keys)
        drawKey (canvas, toRect (k.box), k.style, false, 0.0f, 0.0f);

    drawPhonesSocket (canvas, {110.0f, 552.0f});

    // What the key groups do, engraved under their wells.
    const auto captionFont = text::font (text::Weight::semiBold, 14.0f, 0.16f);
    text::engrave (canvas, "SPEED", captionFont, {L::ips30Lamp.x, 600.0f, L::ips30Lamp.w, 18.0f},
                   juce::Justification::centred);
    text::engrave (canvas, "MONITOR", captionFont, {L::preLamp.x - 6.0f, 600.0f, L::preLamp.w + 12.0f, 18.0f},
                   juce::Justification::centred);
    text::engrave (canvas, "SUPPLY", captionFont, {deck::leftSpindle.x - 80.0f, 462.0f, 160.0f, 18.0f},
                   juce::Justification::centred);
    text::engrave (canvas, "TAKE-UP", captionFont, {deck::rightSpindle.x - 80.0f, 462.0f, 160.0f, 18.0f},
                   juce::Justification::centred);
    text::engrave (canvas, "TRANSPORT", captionFont,
                   {L::recordLamp.x, 600.0f, L::playLamp.getRight() - L::recordLamp.x, 18.0f},
                   juce::Justification::centred);
    drawCounter (canvas);

    // Panel screws in the corners of the deck plate and of the strip.
    for (auto x : {62.0f, (float) deckWidth - 62.0f})
    {
        materials::screw (canvas, x, 24.0f, 5.0f, 0.3f, true);
        materials::screw (canvas, x, 476.0f, 5.0f, 1.1f, true);
        materials::screw (canvas, x, 643.0f, 5.0f, 0.7f, true);
    }

    materials::fillWalnutCheek (canvas, {0, 0, (int) cheekWidth, deckHeight}, 71u);
    materials::fillWalnutCheek (canvas, {deckWidth - (int) cheekWidth, 0, (int) cheekWidth, deckHeight}, 72u);
    // The cheeks stand proud of the faceplate: a shadow on the metal beside each.
    for (int i = 0; i < 6; ++i)
    {
        const auto alpha = 0.35f * (1.0f - (float) i / 6.0f);

        for (int y = 0; y < deckHeight; ++y)
        {
            canvas.blend ((int) cheekWidth + i, y, rgb (0x000000, alpha));
            canvas.blend (deckWidth - (int) cheekWidth - 1 - i, y, rgb (0x000000, alpha));
        }
    }

    return canvas;
}

const Canvas& deckBackground()
{
    static const Canvas canvas = drawDeckBase();
    return canvas;
}

juce::Image drawBackground (const Entry&)
{
    return deckBackground().toImage (false);
}

//==============================================================================
/** The head block: erase, record and play heads under a shield, the guides, and (when the
    tape is threaded) the tape across them. A window in the block shows the idler. */
Canvas drawHeadModule (bool withTape)
{
    const auto box = L::headModule;
    Canvas canvas ((int) box.w, (int) box.h);
    const auto ox = box.x, oy = box.y;

    // The block itself: a thick cast plate with rounded corners, darker than the deck.
    const auto block = [=] (float x, float y)
    { return sdf::roundedBox (x, y, box.w * 0.5f, 150.0f, box.w * 0.5f - 8.0f, 108.0f, 14.0f); };
    materials::castShadow (canvas, {0, 0, (int) box.w, (int) box.h}, block, 2.0f, 5.0f, 5.0f, 0.75f);
    canvas.fill ({0, 0, (int) box.w, (int) box.h}, block,
                 [=] (float x, float y)
                 {
                     auto c = materials::faceplate (x + ox, y + oy, deckSeed + 77u).scaled (0.75f);
                     return materials::chamfer (c, -block (x, y), 3.0f, (150.0f - y) / 108.0f * 1.6f, 0.28f,
                                                0.5f);
                 });

    // The idler's round window.
    const auto idler = L::head;
    const Point hole{idler.getCentreX() - ox, idler.y - oy + idlerCentreY};
    const auto window = [=] (float x, float y) { return sdf::circle (x, y, hole.x, hole.y, 70.0f); };
    canvas.fill ({0, 0, (int) box.w, (int) box.h}, window, rgb (0x060606));
    materials::innerShadow (canvas, {0, 0, (int) box.w, (int) box.h}, window, 6.0f, 0.9f);
    canvas.fill (
        {0, 0, (int) box.w, (int) box.h},
        [=] (float x, float y) { return std::abs (sdf::circle (x, y, hole.x, hole.y, 71.5f)) - 1.2f; },
        [=] (float x, float y)
        {
            const auto a = std::atan2 (x - hole.x, -(y - hole.y));
            return rgb (0x606468).mixedWith (rgb (0xe6e8ea), materials::spunSheen (a));
        });

    // Guides: chrome posts with a dark flange ring.
    for (auto g : {deck::leftGuide, deck::rightGuide})
    {
        const Point p{g.x - ox, g.y - oy};
        canvas.fill (
            {0, 0, (int) box.w, (int) box.h},
            [=] (float x, float y) { return sdf::circle (x, y, p.x, p.y, deck::guideRadius + 3.0f); },
            rgb (0x1a1b1d));
        canvas.fill (
            {0, 0, (int) box.w, (int) box.h},
            [=] (float x, float y) { return sdf::circle (x, y, p.x, p.y, deck::guideRadius); },
            [=] (float x, float y)
            {
                const auto a = std::atan2 (x - p.x, -(y - p.y));
                return rgb (0x7a7e83).mixedWith (rgb (0xf5f6f7), materials::spunSheen (a));
            });
        canvas.fill (
            {0, 0, (int) box.w, (int) box.h},
            [=] (float x, float y) { return sdf::circle (x, y, p.x, p.y, 3.0f); }, rgb (0x2a2c2f));
    }

    // Three heads side by side, their faces under the tape line.
    const auto tapeY = deck::tapeY - oy;
    const float headX[] = {76.0f, 140.5f, 205.0f};
    const char* headNames[] = {"ERASE", "REC", "PLAY"};

    for (int i = 0; i < 3; ++i)
    {
        const auto hx = headX[i];
        const auto head = [=] (float x, float y)
        {
            // A round-shouldered can whose top is shaped to the tape's wrap.
            const auto body = sdf::roundedBox (x, y, hx, tapeY + 23.0f, 18.0f, 22.0f, 4.0f);
            const auto face = sdf::circle (x, y, hx, tapeY + 70.0f, 70.0f);
            return std::max (body, face);
        };
        materials::castShadow (canvas, {0, 0, (int) box.w, (int) box.h}, head, 2.0f, 3.0f, 2.5f, 0.6f);
        canvas.fill ({0, 0, (int) box.w, (int) box.h}, head,
                     [=] (float x, float y)
                     {
                         // Mu-metal shield shaded as a cylinder lit from the left; the lapped face is bright.
                         const auto u = clamp01 ((x - hx) / 18.0f * 0.5f + 0.5f);
                         const auto cylinder = std::sin (u * pi) * (1.0f - 0.55f * u);
                         auto c =
                             rgb (0x3f4246).mixedWith (rgb (0xdfe2e6), clamp01 (0.15f + 0.95f * cylinder));
                         const auto top =
                             tapeY + 70.0f - std::sqrt (std::max (0.0f, 70.0f * 70.0f - (x - hx) * (x - hx)));
                         const auto fromTop = y - top;
                         if (fromTop < 5.0f)
                             c = rgb (0xc0c4c8).mixedWith (rgb (0xffffff), clamp01 (1.0f - fromTop / 5.0f));
                         // The coil's window: a dark band with a glint of copper.
                         if (fromTop > 12.0f && fromTop < 19.0f && std::abs (x - hx) < 12.0f)
                             c = rgb (0x171615).mixedWith (rgb (0x9a5a2a), 0.25f * cylinder);
                         return c;
                     });
        // The head's bracket beneath it.
        canvas.fill (
            {0, 0, (int) box.w, (int) box.h},
            [=] (float x, float y) { return sdf::roundedBox (x, y, hx, tapeY + 48.0f, 23.0f, 4.0f, 1.5f); },
            [=] (float x, float)
            { return rgb (0x2a2c2f).mixedWith (rgb (0x6a6e73), clamp01 (0.5f - (x - hx) / 46.0f)); });
        // The gap: a fine dark line down the face.
        canvas.fill (
            {0, 0, (int) box.w, (int) box.h},
            [=] (float x, float y)
            { return std::max (std::abs (x - hx) - 0.5f, std::abs (y - (tapeY + 4.0f)) - 3.5f); },
            rgb (0x101010, 0.9f));
        text::engrave (canvas, headNames[i], text::font (text::Weight::bold, 10.0f, 0.12f),
                       {hx - 26.0f, tapeY + 53.0f, 52.0f, 12.0f}, juce::Justification::centred);
    }

    // Shield screws.
    for (auto x : {108.0f, 172.5f})
        materials::screw (canvas, x, tapeY + 48.0f, 3.2f, 0.9f, false);

    // Engraved marks of the block.
    text::engrave (canvas, "HEAD BLOCK  B-2", text::font (text::Weight::semiBold, 9.5f, 0.2f),
                   {20.0f, box.h - 23.0f, box.w - 40.0f, 12.0f}, juce::Justification::centred);

    if (withTape)
    {
        const auto left = deck::guideTop (deck::leftGuide), right = deck::guideTop (deck::rightGuide);
        canvas.fill (
            {0, 0, (int) box.w, (int) box.h},
            [=] (float x, float y)
            {
                return sdf::capsule (x, y, left.x - ox - 4.0f, left.y - oy, right.x - ox + 4.0f, right.y - oy,
                                     deck::tapeThickness * 0.5f);
            },
            rgb (0x5a4130));
    }

    // Keep the picture inside its box: nothing is drawn outside the block and its shadow.
    return canvas;
}

juce::Image drawModule (const Entry&)
{
    return drawHeadModule (true).toImage (true);
}

//==============================================================================
/** The idler behind the head block's window: a rubber-tyred wheel with six holes, turning one
    full turn over the strip. */
Canvas drawIdlerFrame (int width, int height, float angle)
{
    Canvas canvas (width, height);
    // The centre of the block's window, in the strip's frame.
    const Point c{L::head.w * 0.5f, idlerCentreY};
    const juce::Rectangle<int> bounds (0, 0, width, height);

    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 66.0f); },
        [=] (float x, float y)
        {
            const auto r = std::hypot (x - c.x, y - c.y);
            const auto a = std::atan2 (x - c.x, -(y - c.y));
            if (r > 56.0f)
            {
                // The rubber tyre, with a faint moulding mark that turns with it.
                const auto mark =
                    std::exp (-std::pow (std::remainder (a - angle - 1.0f, twoPi) / 0.05f, 2.0f));
                return rgb (0x111111).mixedWith (rgb (0x3a3a3a),
                                                 0.35f * materials::spunSheen (a) + 0.4f * mark);
            }
            return rgb (0x62666b).mixedWith (rgb (0xecedef),
                                             clamp01 (0.15f + 0.8f * materials::spunSheen (a)));
        });

    // Six lightening holes, turning with the wheel.
    canvas.fill (
        bounds,
        [=] (float x, float y)
        {
            auto d = 1.0e9f;
            for (int i = 0; i < 6; ++i)
            {
                const auto a = angle + (float) i * twoPi / 6.0f;
                d = std::min (
                    d, sdf::circle (x, y, c.x + std::sin (a) * 36.0f, c.y - std::cos (a) * 36.0f, 10.5f));
            }
            return d;
        },
        rgb (0x070707));

    for (int i = 0; i < 6; ++i)
    {
        const auto a = angle + (float) i * twoPi / 6.0f;
        const Point h{c.x + std::sin (a) * 36.0f, c.y - std::cos (a) * 36.0f};
        // The lower rim of each hole catches the light.
        canvas.fill (
            bounds,
            [=] (float x, float y)
            { return std::max (std::abs (sdf::circle (x, y, h.x, h.y, 10.5f)) - 0.9f, h.y + 3.0f - y); },
            rgb (0xffffff, 0.35f));
    }

    // The hub nut.
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 13.0f); }, rgb (0x2b2d30));
    canvas.fill (
        bounds,
        [=] (float x, float y)
        {
            // A hexagon, turning with the wheel.
            const auto dx = x - c.x, dy = y - c.y;
            const auto a = std::atan2 (dx, -dy) - angle;
            const auto r = std::hypot (dx, dy);
            const auto sector = std::remainder (a, twoPi / 6.0f);
            return r * std::cos (sector) - 9.0f;
        },
        [=] (float x, float y)
        {
            const auto lit = clamp01 (0.5f - 0.5f * ((x - c.x) * -0.45f + (y - c.y) * -0.89f) / 9.0f);
            return rgb (0x5a5e63).mixedWith (rgb (0xe8e9eb), lit);
        });
    canvas.fill (
        bounds, [=] (float x, float y) { return sdf::circle (x, y, c.x, c.y, 3.5f); }, rgb (0x1d1e20));
    return canvas;
}

juce::Image drawIdlerStrip (const Entry& entry)
{
    const auto frameHeight = entry.getFrameHeight();
    StripBuilder strip (entry.width, frameHeight, entry.frames, entry.height, true);

    for (int i = 0; i < entry.frames; ++i)
        if (shouldDrawFrame (i, entry.frames))
            strip.setFrame (
                i, drawIdlerFrame (entry.width, frameHeight, twoPi * (float) i / (float) entry.frames));

    return strip.getStrip();
}

//==============================================================================
/** The deck as it looks with no tape threaded: bare hubs and an empty head block, covering
    the reels and the head; transparent elsewhere, so the lamps below stay visible. */
juce::Image drawThruOverlay (const Entry&)
{
    auto canvas = deckBackground();

    for (auto c : {deck::leftSpindle, deck::rightSpindle})
        drawBareHub (canvas, c);

    const auto module = L::headModule;
    canvas.draw (drawHeadModule (false), (int) module.x, (int) module.y);
    canvas.draw (drawIdlerFrame ((int) L::head.w, (int) L::head.h, 0.0f), (int) L::head.x, (int) L::head.y);

    const auto covered = [] (float x, float y)
    {
        for (auto b : {L::leftReel, L::rightReel, L::headModule, L::head})
            if (x >= b.x && x < b.getRight() && y >= b.y && y < b.getBottom())
                return 1.0f;

        return 0.0f;
    };

    canvas.mask (covered);
    return canvas.toImage (true);
}

//==============================================================================
juce::Image drawLamp (const DeckKey& key)
{
    const auto box = toRect (key.box);
    Canvas canvas ((int) box.getWidth(), (int) box.getHeight());
    drawKey (canvas, box, key.style, true, -box.getX(), -box.getY());
    return canvas.toImage (true);
}
} // namespace

void addDeckArt (Registry& registry)
{
    registry["_K530_background_fx.png"] = drawBackground;
    registry["K530_TAPE_THRU_overlay.png"] = drawThruOverlay;
    registry["K530_TAPE_head_module.png"] = drawModule;
    registry["K530_TAPE_head_spin_15.png"] = drawIdlerStrip;

    for (const auto& key : deckKeys())
        registry[key.file] = [key] (const Entry&) { return drawLamp (key); };
}
} // namespace art
