/*
 * Software drawing in floating point, with conversion to and from juce::Image. Canvas holds four
 * floats per pixel, with colour premultiplied by alpha, and everything that blends, blurs or
 * averages relies on that; Rgba values passed in and out are straight. Shapes are signed distance
 * functions that Canvas::fill turns into soft-edged coverage, and the noise functions supply
 * repeatable texture from coordinates and a seed. StripBuilder copies finished canvases into one
 * tall image, frame below frame.
 */
#include "Raster.h"

#include <algorithm>

namespace art
{
Rgba Rgba::brighter (float k) const noexcept
{
    // Moves each channel the fraction k of the way to white and leaves alpha alone: 0.4 with a k
    // of 0.05 becomes 0.43. A negative k darkens.
    return {clamp01 (r + (1.0f - r) * k), clamp01 (g + (1.0f - g) * k), clamp01 (b + (1.0f - b) * k), a};
}

Rgba Rgba::mixedWith (const Rgba& other, float t) const noexcept
{
    return {mix (r, other.r, t), mix (g, other.g, t), mix (b, other.b, t), mix (a, other.a, t)};
}

Rgba rgb (std::uint32_t hex, float alpha) noexcept
{
    return {(float) ((hex >> 16) & 0xff) / 255.0f, (float) ((hex >> 8) & 0xff) / 255.0f,
            (float) (hex & 0xff) / 255.0f, alpha};
}

float smoothstep (float edge0, float edge1, float v) noexcept
{
    // The edges must differ, or this divides by zero. With edge0 above edge1 the ramp falls
    // instead of rising. A quarter of the way along gives about 0.156.
    const auto t = clamp01 ((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

//==============================================================================
namespace noise
{
std::uint32_t hash (std::int32_t x, std::int32_t y, std::uint32_t seed) noexcept
{
    // Unsigned arithmetic wraps by definition, so negative coordinates and overflow are well
    // defined and the same input gives the same texture each time.
    auto h = (std::uint32_t) x * 0x8da6b343u ^ (std::uint32_t) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float lattice (std::int32_t x, std::int32_t y, std::uint32_t seed) noexcept
{
    // Keeps the upper 24 bits, which a float holds exactly, and divides by 2 to the 24th. The
    // result lies in 0..1 and cannot reach 1.
    return (float) (hash (x, y, seed) >> 8) / 16777216.0f;
}

float value (float x, float y, std::uint32_t seed) noexcept
{
    // Floor instead of a plain cast keeps the cells even across zero: -0.25 belongs to cell -1
    // with a remainder of 0.75.
    const auto fx = std::floor (x), fy = std::floor (y);
    const auto ix = (std::int32_t) fx, iy = (std::int32_t) fy;
    auto tx = x - fx, ty = y - fy;
    // Easing the remainders makes the slope zero at the lattice points, so cell borders don't show
    // as creases.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);

    const auto a = lattice (ix, iy, seed), b = lattice (ix + 1, iy, seed);
    const auto c = lattice (ix, iy + 1, seed), d = lattice (ix + 1, iy + 1, seed);
    // Blends the four corners and stretches the result from 0..1 to -1..1.
    return 2.0f * mix (mix (a, b, tx), mix (c, d, tx), ty) - 1.0f;
}

// Adds layers of noise, each at twice the frequency and gain times the strength of the one before.
// Dividing by the summed strengths keeps the range at -1..1: three octaves with a gain of 0.5 are
// divided by 1.75. At least one octave is needed, or this is 0 / 0.
float fractal (float x, float y, std::uint32_t seed, int octaves, float gain) noexcept
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;

    for (int i = 0; i < octaves; ++i)
    {
        // A different seed for each octave keeps the layers from repeating one another's lattice.
        sum += amplitude * value (x, y, seed + (std::uint32_t) i * 7919u);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f;
        y *= 2.0f;
    }

    return sum / norm;
}

float rings (float radius, std::uint32_t seed) noexcept
{
    // Varies with the radius alone, so all points at one distance share a value. The weights add
    // up to 1, which keeps the range of value().
    return 0.6f * value (radius * 0.9f, 0.5f, seed) + 0.4f * value (radius * 2.7f, 3.5f, seed + 11u);
}
} // namespace noise

//==============================================================================
namespace sdf
{
float circle (float px, float py, float cx, float cy, float r) noexcept
{
    // As in the other shapes here, the result is negative inside, zero on the edge and positive
    // outside.
    return std::hypot (px - cx, py - cy) - r;
}

float roundedBox (float px, float py, float cx, float cy, float halfW, float halfH, float radius) noexcept
{
    // The box is shrunk by the corner radius, measured, and grown again by subtracting the radius
    // at the end. With a halfW of 15 and a radius of 3, a point 17 along the axis gives qx = 5 and
    // a distance of 2.
    const auto qx = std::abs (px - cx) - halfW + radius;
    const auto qy = std::abs (py - cy) - halfH + radius;
    const auto outside = std::hypot (std::max (qx, 0.0f), std::max (qy, 0.0f));
    // The second term is non-zero only inside the shrunken box, where the first one is zero.
    return outside + std::min (std::max (qx, qy), 0.0f) - radius;
}

float capsule (float px, float py, float ax, float ay, float bx, float by, float r) noexcept
{
    const auto pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const auto lengthSquared = bax * bax + bay * bay;
    // The nearest point on the segment as a fraction, clamped so that the ends come out round.
    // Equal end points give 0 and thus a circle.
    const auto h = lengthSquared > 0.0f ? clamp01 ((pax * bax + pay * bay) / lengthSquared) : 0.0f;
    return std::hypot (pax - bax * h, pay - bay * h) - r;
}

float ring (float px, float py, float cx, float cy, float inner, float outer) noexcept
{
    const auto d = std::hypot (px - cx, py - cy);
    return std::max (d - outer, inner - d);
}

float sector (float px, float py, float cx, float cy, float inner, float outer, float centre, float halfSpan,
              float rounding) noexcept
{
    // Rotate the point so the sector's middle lies on the +y axis of a local frame.
    const auto dx = px - cx, dy = py - cy;
    const auto angle = std::atan2 (dx, -dy) - centre; // clockwise from 12 o'clock
    const auto radius = std::hypot (dx, dy);
    // Wraps the angle to within half a turn either way, so a sector that crosses 6 o'clock, where
    // atan2 jumps, stays in one piece.
    auto local = std::remainder (angle, twoPi);

    // Both limits are drawn in by the rounding, which is given back at the end as in roundedBox.
    // The sector must be deep enough to hold it on both sides.
    const auto radial = std::max (radius - (outer - rounding), (inner + rounding) - radius);
    // Distance to the straight side of the sector, measured along the arc at this radius.
    const auto sideways = (std::abs (local) - halfSpan) * radius;
    const auto side = sideways + rounding;

    const auto qx = std::max (radial, 0.0f), qy = std::max (side, 0.0f);
    return std::hypot (qx, qy) + std::min (std::max (radial, side), 0.0f) - rounding;
}
} // namespace sdf

//==============================================================================
Canvas::Canvas (int w, int h, Rgba fill)
    : width (w)
    , height (h)
    , pixels ((size_t) w * (size_t) h * 4)
{
    // Stored premultiplied, which lets blending and averaging treat all four channels alike.
    const float p[4] = {fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a};

    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy (p, p + 4, pixels.begin() + (std::ptrdiff_t) i);
}

Rgba Canvas::get (int x, int y) const noexcept
{
    const auto* p = at (x, y);

    // A pixel without alpha has no colour to recover, and dividing by it would fail.
    if (p[3] <= 0.0f)
        return {0, 0, 0, 0};

    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Replaces the pixel, alpha included. There is no bounds check here, unlike in blend, so callers
// clip first as shade does.
void Canvas::set (int x, int y, Rgba c) noexcept
{
    auto* p = at (x, y);
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

// Lays a straight colour over the pixel. Black at 0.3 over an opaque 0.8 gives 0.56, and the pixel
// stays opaque. Points off the canvas are ignored, so callers may draw across its edge.
void Canvas::blend (int x, int y, Rgba c) noexcept
{
    if (c.a <= 0.0f || x < 0 || y < 0 || x >= width || y >= height)
        return;

    auto* p = at (x, y);
    const auto keep = 1.0f - c.a;
    p[0] = c.r * c.a + p[0] * keep;
    p[1] = c.g * c.a + p[1] * keep;
    p[2] = c.b * c.a + p[2] * keep;
    p[3] = c.a + p[3] * keep;
}

void Canvas::draw (const Canvas& source, int dx, int dy, float opacity)
{
    for (int y = 0; y < source.height; ++y)
    {
        const auto ty = y + dy;

        if (ty < 0 || ty >= height)
            continue;

        for (int x = 0; x < source.width; ++x)
        {
            const auto tx = x + dx;

            if (tx < 0 || tx >= width)
                continue;

            const auto* s = source.at (x, y);
            const auto sa = s[3] * opacity;

            if (sa <= 0.0f)
                continue;

            auto* p = at (tx, ty);
            const auto keep = 1.0f - sa;
            // The source is premultiplied already, so it is scaled by opacity alone; multiplying
            // by its alpha again would darken soft edges.
            p[0] = s[0] * opacity + p[0] * keep;
            p[1] = s[1] * opacity + p[1] * keep;
            p[2] = s[2] * opacity + p[2] * keep;
            p[3] = sa + p[3] * keep;
        }
    }
}

void Canvas::shade (juce::Rectangle<int> area, const std::function<Rgba (float, float)>& colourAt)
{
    area = area.getIntersection ({0, 0, width, height});

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            set (x, y, colourAt ((float) x + 0.5f, (float) y + 0.5f));
}

// Paints a shape given by its signed distance. The area limits the work and also cuts off whatever
// reaches beyond it, so it has to include the soft edge. The colour function is called just for
// covered pixels.
void Canvas::fill (juce::Rectangle<int> area, const std::function<float (float, float)>& distance,
                   const std::function<Rgba (float, float)>& colourAt)
{
    area = area.getIntersection ({0, 0, width, height});

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto px = (float) x + 0.5f, py = (float) y + 0.5f;
            const auto cover = sdf::coverage (distance (px, py));

            if (cover <= 0.0f)
                continue;

            auto c = colourAt (px, py);
            // Partial coverage lowers the alpha, which gives smooth edges.
            c.a *= cover;
            blend (x, y, c);
        }
    }
}

void Canvas::fill (juce::Rectangle<int> area, const std::function<float (float, float)>& distance,
                   Rgba colour)
{
    fill (area, distance, [colour] (float, float) { return colour; });
}

void Canvas::mask (const std::function<float (float, float)>& keep)
{
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Scaling all four values fades the pixel without changing its colour: 1 leaves it as
            // it is and 0 clears it.
            const auto k = clamp01 (keep ((float) x + 0.5f, (float) y + 0.5f));
            auto* p = at (x, y);
            p[0] *= k;
            p[1] *= k;
            p[2] *= k;
            p[3] *= k;
        }
    }
}

void Canvas::paint (const std::function<void (juce::Graphics&)>& painter, float opacity)
{
    // The painter works on a separate transparent layer that is then laid over the canvas. The
    // opacity applies to the finished layer, so overlapping strokes don't show through each other.
    draw (render (width, height, painter), 0, 0, opacity);
}

Canvas Canvas::render (int w, int h, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image layer (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());

    {
        // The inner scope ends the Graphics object before the layer's pixels are read.
        juce::Graphics g (layer);
        painter (g);
    }

    return fromImage (layer);
}

namespace
{
// Blurs one row or column in place with a running sum. The stride counts floats: 4 steps along a
// row and 4 * width down a column. Each channel is copied to scratch first, because the sum still
// needs values that have been overwritten in data.
void boxBlurLine (float* data, int count, int stride, int radius, std::vector<float>& scratch)
{
    if (radius <= 0 || count <= 1)
        return;

    scratch.resize ((size_t) count);

    for (int c = 0; c < 4; ++c)
    {
        for (int i = 0; i < count; ++i)
            scratch[(size_t) i] = data[(size_t) i * (size_t) stride + (size_t) c];

        const auto window = (float) (2 * radius + 1);
        float sum = 0.0f;

        // Indices beyond the ends are clamped, so the edge pixels repeat and the border does not
        // fade.
        for (int i = -radius; i <= radius; ++i)
            sum += scratch[(size_t) std::clamp (i, 0, count - 1)];

        for (int i = 0; i < count; ++i)
        {
            data[(size_t) i * (size_t) stride + (size_t) c] = sum / window;
            // Slides the window by one. With a radius of 2, moving from pixel 5 to 6 adds pixel 8
            // and drops pixel 3.
            sum += scratch[(size_t) std::clamp (i + radius + 1, 0, count - 1)];
            sum -= scratch[(size_t) std::clamp (i - radius, 0, count - 1)];
        }
    }
}
} // namespace

void Canvas::blur (float radius)
{
    // Three box passes whose widths add up to about a Gaussian of this radius.
    const auto box = std::max (1, (int) std::lround (radius * 0.6f));
    std::vector<float> scratch;

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < height; ++y)
            boxBlurLine (at (0, y), width, 4, box, scratch);

        for (int x = 0; x < width; ++x)
            boxBlurLine (at (x, 0), height, 4 * width, box, scratch);
    }
}

// Keeps the shape of the alpha and drops the old colours, giving a one-coloured silhouette.
Canvas Canvas::tinted (Rgba colour) const
{
    Canvas result (width, height);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.set (x, y, colour.withAlpha (colour.a * at (x, y)[3]));

    return result;
}

Canvas Canvas::cropped (juce::Rectangle<int> area) const
{
    Canvas result (area.getWidth(), area.getHeight());

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto sx = x + area.getX(), sy = y + area.getY();

            // The area may reach beyond the canvas; pixels outside it keep the new canvas's
            // initial fill.
            if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                std::copy (at (sx, sy), at (sx, sy) + 4, result.at (x, y));
        }
    }

    return result;
}

Canvas Canvas::scaled (int newWidth, int newHeight) const
{
    // Area averaging: good for the contact sheet's reductions.
    Canvas result (newWidth, newHeight);
    const auto sx = (float) width / (float) newWidth, sy = (float) height / (float) newHeight;

    for (int y = 0; y < newHeight; ++y)
    {
        // At least one source row is taken, so enlarging repeats pixels. Reducing 100 rows to 40
        // gives a step of 2.5: row 0 averages 0 and 1, row 1 averages 2 to 4.
        const auto y0 = (int) ((float) y * sy), y1 = std::max (y0 + 1, (int) ((float) (y + 1) * sy));

        for (int x = 0; x < newWidth; ++x)
        {
            const auto x0 = (int) ((float) x * sx), x1 = std::max (x0 + 1, (int) ((float) (x + 1) * sx));
            float sum[4] = {};
            int n = 0;

            for (int yy = y0; yy < std::min (y1, height); ++yy)
            {
                for (int xx = x0; xx < std::min (x1, width); ++xx)
                {
                    const auto* p = at (xx, yy);

                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];

                    ++n;
                }
            }

            auto* q = result.at (x, y);

            // Averaging premultiplied values keeps transparent pixels from tinting the result. The
            // test covers a cell that found no source pixels.
            for (int c = 0; c < 4; ++c)
                q[c] = n > 0 ? sum[c] / (float) n : 0.0f;
        }
    }

    return result;
}

juce::Image Canvas::toImage (bool withAlpha) const
{
    juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true,
                       juce::SoftwareImageType());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    // Clamps before rounding, since a value outside 0..1 would otherwise wrap round in the byte.
    const auto toByte = [] (float v) { return (juce::uint8) std::lround (clamp01 (v) * 255.0f); };

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto* p = at (x, y);
            auto* line = data.getPixelPointer (x, y);

            if (withAlpha)
            {
                // Premultiplied bytes, each colour no larger than the alpha.
                const auto alpha = toByte (p[3]);
                auto* argb = reinterpret_cast<juce::PixelARGB*> (line);
                argb->setARGB (alpha, std::min (alpha, toByte (p[0])), std::min (alpha, toByte (p[1])),
                               std::min (alpha, toByte (p[2])));
            }
            else
            {
                // An opaque picture: composite over black.
                auto* rgbPixel = reinterpret_cast<juce::PixelRGB*> (line);
                rgbPixel->setARGB (255, toByte (p[0]), toByte (p[1]), toByte (p[2]));
            }
        }
    }

    return image;
}

Canvas Canvas::fromImage (const juce::Image& source)
{
    const auto image = source.convertedToFormat (juce::Image::ARGB);
    Canvas result (image.getWidth(), image.getHeight());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto* argb = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            auto* p = result.at (x, y);
            // No multiplication by alpha is needed, because PixelARGB is premultiplied just like
            // the canvas.
            p[0] = (float) argb->getRed() / 255.0f;
            p[1] = (float) argb->getGreen() / 255.0f;
            p[2] = (float) argb->getBlue() / 255.0f;
            p[3] = (float) argb->getAlpha() / 255.0f;
        }
    }

    return result;
}

//==============================================================================
namespace
{
// Shared by the whole program: setQuickReview writes it and shouldDrawFrame reads it, so it has to
// be set before the frames are drawn.
bool quickReview = false;
}

void setQuickReview (bool quick)
{
    quickReview = quick;
}

bool shouldDrawFrame (int index, int frameCount)
{
    // In quick mode the first, the last and every fifteenth frame are drawn: of 128 frames these
    // are 0, 15, 30 and so on to 120, then 127.
    return !quickReview || index == 0 || index == frameCount - 1 || index % 15 == 0;
}

// The strip starts cleared, so frames that are not set stay blank. Its height is given separately
// and must be at least frameHeight times count for all frames to fit.
StripBuilder::StripBuilder (int fw, int fh, int count, int stripHeight, bool withAlpha)
    : frameWidth (fw)
    , frameHeight (fh)
    , frameCount (count)
    , strip (withAlpha ? juce::Image::ARGB : juce::Image::RGB, fw, stripHeight, true,
             juce::SoftwareImageType())
{
}

void StripBuilder::setFrame (int index, const Canvas& frame)
{
    jassert (index >= 0 && index < frameCount);
    jassert (frame.getWidth() == frameWidth && frame.getHeight() == frameHeight);

    // Uses the strip's own format, so that the rows can be copied as raw bytes.
    const auto image = frame.toImage (strip.hasAlphaChannel());
    juce::Image::BitmapData target (strip, 0, index * frameHeight, frameWidth, frameHeight,
                                    juce::Image::BitmapData::writeOnly);
    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);

    // Copied row by row, because the two images may pad their lines differently.
    for (int y = 0; y < frameHeight; ++y)
        std::memcpy (target.getLinePointer (y), source.getLinePointer (y),
                     (size_t) (frameWidth * source.pixelStride));
}
} // namespace art
