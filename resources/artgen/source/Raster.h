#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

/*  The generator's drawing surface: a float RGBA canvas with premultiplied alpha, shapes given
    as signed distance functions (antialiased by their distance, so rotated parts stay smooth),
    deterministic noise and blurs. Vector work that the toolkit does better (text, paths) is
    drawn with juce::Graphics into an image and composited onto the canvas.
*/
namespace art
{
//==============================================================================
/** A colour with straight (not premultiplied) alpha, components 0..1. */
struct Rgba
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    Rgba withAlpha (float alpha) const noexcept { return {r, g, b, alpha}; }
    Rgba scaled (float k) const noexcept { return {r * k, g * k, b * k, a}; }
    Rgba brighter (float k) const noexcept;
    Rgba mixedWith (const Rgba& other, float t) const noexcept;
};

/** Lays colour c with the given coverage over `below` (straight, not premultiplied, alpha). */
inline void layOver (Rgba& below, Rgba c, float coverage) noexcept
{
    coverage *= c.a;

    if (coverage <= 0.0f)
        return;

    const auto a = coverage + below.a * (1.0f - coverage);
    below.r = (c.r * coverage + below.r * below.a * (1.0f - coverage)) / a;
    below.g = (c.g * coverage + below.g * below.a * (1.0f - coverage)) / a;
    below.b = (c.b * coverage + below.b * below.a * (1.0f - coverage)) / a;
    below.a = a;
}

/** A colour from 0xRRGGBB. */
Rgba rgb (std::uint32_t hex, float alpha = 1.0f) noexcept;

inline float clamp01 (float v) noexcept
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float mix (float a, float b, float t) noexcept
{
    return a + (b - a) * t;
}
float smoothstep (float edge0, float edge1, float v) noexcept;

constexpr float pi = 3.14159265358979f;
constexpr float twoPi = 2.0f * pi;

inline float toRadians (float degrees) noexcept
{
    return degrees * pi / 180.0f;
}

//==============================================================================
/** Deterministic noise: the same seed gives the same picture on every run and machine. */
namespace noise
{
std::uint32_t hash (std::int32_t x, std::int32_t y, std::uint32_t seed) noexcept;

/** Uniform in [0, 1) for a lattice point. */
float lattice (std::int32_t x, std::int32_t y, std::uint32_t seed) noexcept;

/** Smooth value noise in [-1, 1]. */
float value (float x, float y, std::uint32_t seed) noexcept;

/** Value noise summed over octaves, in about [-1, 1]. */
float fractal (float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f) noexcept;

/** Noise that is constant along the angle: rings on spun metal, rotation-invariant. */
float rings (float radius, std::uint32_t seed) noexcept;
} // namespace noise

//==============================================================================
/** Signed distances in pixels: negative inside. */
namespace sdf
{
float circle (float px, float py, float cx, float cy, float r) noexcept;
float roundedBox (float px, float py, float cx, float cy, float halfW, float halfH, float radius) noexcept;
float capsule (float px, float py, float ax, float ay, float bx, float by, float r) noexcept;
float ring (float px, float py, float cx, float cy, float inner, float outer) noexcept;

/** An annular sector: radii inner..outer, centred on angle `centre` (radians, clockwise from
    12 o'clock), `halfSpan` either side, rounded by `rounding` pixels. */
float sector (float px, float py, float cx, float cy, float inner, float outer, float centre, float halfSpan,
              float rounding) noexcept;

inline float unite (float a, float b) noexcept
{
    return std::min (a, b);
}
inline float subtract (float a, float b) noexcept
{
    return std::max (a, -b);
}
inline float intersect (float a, float b) noexcept
{
    return std::max (a, b);
}

/** Coverage of a pixel from its centre's distance: a one-pixel antialiased edge. */
inline float coverage (float distance) noexcept
{
    return clamp01 (0.5f - distance);
}
} // namespace sdf

//==============================================================================
class Canvas
{
public:
    Canvas (int width, int height, Rgba fill = {0, 0, 0, 0});

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    /** Premultiplied components of a pixel. */
    float* at (int x, int y) noexcept
    {
        return pixels.data() + 4 * ((size_t) y * (size_t) width + (size_t) x);
    }
    const float* at (int x, int y) const noexcept
    {
        return pixels.data() + 4 * ((size_t) y * (size_t) width + (size_t) x);
    }

    Rgba get (int x, int y) const noexcept;
    void set (int x, int y, Rgba c) noexcept;

    /** Source-over with a straight-alpha colour. */
    void blend (int x, int y, Rgba c) noexcept;

    /** Source-over of another canvas at an offset, with an extra opacity. */
    void draw (const Canvas& source, int dx, int dy, float opacity = 1.0f);

    /** Fills each pixel of an area with a colour computed from its centre. */
    void shade (juce::Rectangle<int> area, const std::function<Rgba (float, float)>& colourAt);

    /** Blends a shape given by its distance function, coloured by `colourAt`. The area bounds
        the work; pass the shape's bounding box. */
    void fill (juce::Rectangle<int> area, const std::function<float (float, float)>& distance,
               const std::function<Rgba (float, float)>& colourAt);

    void fill (juce::Rectangle<int> area, const std::function<float (float, float)>& distance, Rgba colour);

    /** Multiplies the alpha (and premultiplied colour) by a mask value per pixel. */
    void mask (const std::function<float (float, float)>& keep);

    /** Draws with juce::Graphics on a copy and composites it back: for text and paths. */
    void paint (const std::function<void (juce::Graphics&)>& painter, float opacity = 1.0f);

    /** Renders with juce::Graphics into a separate layer, returned as a canvas. */
    static Canvas render (int width, int height, const std::function<void (juce::Graphics&)>& painter);

    /** Blurs every channel with three box passes (close to a Gaussian of the given radius). */
    void blur (float radius);

    /** Turns the coverage of this layer into a coloured layer: alpha * colour. */
    Canvas tinted (Rgba colour) const;

    Canvas cropped (juce::Rectangle<int> area) const;
    Canvas scaled (int newWidth, int newHeight) const;

    juce::Image toImage (bool withAlpha) const;
    static Canvas fromImage (const juce::Image& image);

private:
    int width, height;
    std::vector<float> pixels;
};

//==============================================================================
/** While reviewing, strips may be drawn sparsely: only frames this returns true for. */
bool shouldDrawFrame (int index, int frameCount);
void setQuickReview (bool quick);

/** Stacks frames vertically into one strip. */
class StripBuilder
{
public:
    StripBuilder (int frameWidth, int frameHeight, int frameCount, int stripHeight, bool withAlpha);

    void setFrame (int index, const Canvas& frame);
    juce::Image getStrip() const { return strip; }

private:
    int frameWidth, frameHeight, frameCount;
    juce::Image strip;
};
} // namespace art
