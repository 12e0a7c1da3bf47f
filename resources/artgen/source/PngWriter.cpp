/*
 * Turns a juce::Image into the bytes of a PNG held in memory, using libpng. Pixels are first
 * converted to straight alpha, then written either as they are or as indices into a palette of at
 * most 256 colours. The palette path counts the distinct colours, gets a starting palette from
 * medianCut and refines it by repeated assignment and averaging. Sorted keys and fixed tie-breaks
 * keep that choice the same for the same picture.
 */
#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace art::png
{
namespace
{
using Colour = std::array<std::uint8_t, 4>; // straight r, g, b, a

std::uint32_t pack (const Colour& c)
{
    // Red ends up in the highest byte and alpha in the lowest. unpack reverses this exactly, and
    // the palette lookup depends on both using the same order. The casts come before the shifts
    // because a byte would otherwise be promoted to a signed int.
    return (std::uint32_t) c[0] << 24 | (std::uint32_t) c[1] << 16 | (std::uint32_t) c[2] << 8 | c[3];
}

Colour unpack (std::uint32_t v)
{
    return {(std::uint8_t) (v >> 24), (std::uint8_t) (v >> 16), (std::uint8_t) (v >> 8), (std::uint8_t) v};
}

/** The picture as straight-alpha RGBA rows; every fully transparent pixel is the same. */
std::vector<Colour> straightPixels (const juce::Image& source)
{
    // Converting first guarantees the pixel layout that the cast to PixelARGB below relies on,
    // whatever format came in.
    const auto image = source.convertedToFormat (juce::Image::ARGB);
    std::vector<Colour> pixels ((size_t) image.getWidth() * (size_t) image.getHeight());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // A copy, because unpremultiply changes the pixel and the source is open for reading
            // only. PNG stores colours that are not multiplied by alpha.
            auto p = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            p.unpremultiply();
            auto& out = pixels[(size_t) y * (size_t) image.getWidth() + (size_t) x];
            out = p.getAlpha() == 0 ? Colour{0, 0, 0, 0}
                                    : Colour{p.getRed(), p.getGreen(), p.getBlue(), p.getAlpha()};
        }
    }

    return pixels;
}

//==============================================================================
// Median cut over the picture's distinct colours, refined by a few rounds of k-means.

struct Weighted
{
    float v[4];
    double count;
};

// Scales the differences between r, g, b and a before they are compared; errors in alpha count
// most, those in blue least.
constexpr float channelWeight[4] = {1.0f, 1.25f, 0.85f, 1.6f};

// The squared weighted distance. The root is left out because the result is just compared with
// others. A difference of 10 gives 256 in alpha but about 72 in blue.
float distance (const float* a, const float* b)
{
    float d = 0.0f;

    for (int c = 0; c < 4; ++c)
    {
        const auto e = (a[c] - b[c]) * channelWeight[c];
        d += e * e;
    }

    return d;
}

// A group of colours during the median cut. The members are indices into the colour list; total,
// widest and range describe them as of the last measure(), which must be called again when the
// members change.
struct Box
{
    std::vector<size_t> members;
    double total = 0.0;
    int widest = 0;
    float range = 0.0f;

    void measure (const std::vector<Weighted>& colours)
    {
        float lo[4] = {1e9f, 1e9f, 1e9f, 1e9f}, hi[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
        total = 0.0;

        for (auto i : members)
        {
            total += colours[i].count;

            for (int c = 0; c < 4; ++c)
            {
                lo[c] = std::min (lo[c], colours[i].v[c]);
                hi[c] = std::max (hi[c], colours[i].v[c]);
            }
        }

        range = 0.0f;

        for (int c = 0; c < 4; ++c)
        {
            const auto r = (hi[c] - lo[c]) * channelWeight[c];

            // Ties keep the earlier channel. If all members are equal the range stays 0, which
            // priority() turns into a reason not to split.
            if (r > range)
            {
                range = r;
                widest = c;
            }
        }
    }

    // Favours boxes that are both wide and populous, with the root damping the pixel count: a
    // range of 40 over 100 pixels scores 400, a range of 10 over 900 scores 300. A box with a
    // single colour gets -1 and can't be split.
    double priority() const { return members.size() < 2 ? -1.0 : (double) range * std::sqrt (total); }
};

// Splits the best box in two until there are enough, then returns the weighted mean of each. Fewer
// than wanted come back when no box can be split further. An empty list would give one all-zero
// entry, so quantise doesn't call it then.
std::vector<std::array<float, 4>> medianCut (const std::vector<Weighted>& colours, size_t wanted)
{
    std::vector<Box> boxes (1);

    for (size_t i = 0; i < colours.size(); ++i)
        boxes[0].members.push_back (i);

    boxes[0].measure (colours);

    while (boxes.size() < wanted)
    {
        auto best =
            std::max_element (boxes.begin(), boxes.end(),
                              [] (const Box& a, const Box& b) { return a.priority() < b.priority(); });

        if (best->priority() <= 0.0)
            break;

        auto& members = best->members;
        const auto c = best->widest;
        // The index settles equal values, so the order is fully defined and does not depend on how
        // std::sort treats ties.
        std::sort (members.begin(), members.end(),
                   [&] (size_t a, size_t b) {
                       return colours[a].v[c] != colours[b].v[c] ? colours[a].v[c] < colours[b].v[c] : a < b;
                   });

        double half = 0.0;
        size_t split = 0;

        // Moves colours to the lower half until the next one would reach half of the pixels.
        // Stopping before the last member keeps the upper half from being empty, and the minimum
        // of 1 below does the same for the lower: counts of 5, 1, 1, 1 give a split of 0, raised
        // to 1.
        while (split < members.size() - 1 && half + colours[members[split]].count < best->total * 0.5)
            half += colours[members[split++]].count;

        split = std::max<size_t> (1, split);
        Box upper;
        upper.members.assign (members.begin() + (std::ptrdiff_t) split, members.end());
        members.resize (split);
        best->measure (colours);
        upper.measure (colours);
        // This has to come last, because growing the vector may invalidate both best and members.
        boxes.push_back (std::move (upper));
    }

    std::vector<std::array<float, 4>> palette;

    for (const auto& box : boxes)
    {
        std::array<float, 4> mean{};

        for (auto i : box.members)
            for (int c = 0; c < 4; ++c)
                mean[(size_t) c] += colours[i].v[c] * (float) (colours[i].count / box.total);

        palette.push_back (mean);
    }

    return palette;
}

struct Indexed
{
    std::vector<Colour> palette;
    std::vector<std::uint8_t> indices;
};

Indexed quantise (const std::vector<Colour>& pixels)
{
    std::unordered_map<std::uint32_t, std::uint32_t> counts;

    for (const auto& p : pixels)
        if (p[3] != 0)
            ++counts[pack (p)];

    // A stable order, so the result never depends on the hash table's layout.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> distinct (counts.begin(), counts.end());
    std::sort (distinct.begin(), distinct.end());

    std::vector<Weighted> colours;
    colours.reserve (distinct.size());

    for (const auto& [key, count] : distinct)
    {
        const auto c = unpack (key);
        colours.push_back ({{(float) c[0], (float) c[1], (float) c[2], (float) c[3]}, (double) count});
    }

    // Index 0 is the one fully transparent colour.
    auto palette = colours.empty() ? std::vector<std::array<float, 4>>() : medianCut (colours, 255);
    // One byte is enough, since the palette holds at most 255 entries here and one more is added
    // for transparency.
    std::vector<std::uint8_t> nearest (colours.size());

    // Four rounds of assignment with three updates of the palette between them.
    for (int round = 0; round < 4; ++round)
    {
        // Channel totals weighted by pixel count, with the count itself in the fifth place.
        std::vector<std::array<double, 5>> sums (palette.size());

        for (size_t i = 0; i < colours.size(); ++i)
        {
            size_t best = 0;
            auto bestDistance = 1e30f;

            for (size_t k = 0; k < palette.size(); ++k)
            {
                const auto d = distance (colours[i].v, palette[k].data());

                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = k;
                }
            }

            nearest[i] = (std::uint8_t) best;

            for (int c = 0; c < 4; ++c)
                sums[best][(size_t) c] += colours[i].v[c] * colours[i].count;

            sums[best][4] += colours[i].count;
        }

        // The last round stops after assigning. Moving the palette once more would leave the
        // stored indices chosen for older colours.
        if (round == 3)
            break;

        // An entry that attracted no colours keeps its old value, which avoids a division by zero.
        for (size_t k = 0; k < palette.size(); ++k)
            if (sums[k][4] > 0.0)
                for (int c = 0; c < 4; ++c)
                    palette[k][(size_t) c] = (float) (sums[k][(size_t) c] / sums[k][4]);
    }

    Indexed result;
    result.palette.push_back ({0, 0, 0, 0});

    // Alpha is held at 1 or more, so index 0 remains the one fully transparent entry.
    for (const auto& p : palette)
        result.palette.push_back ({(std::uint8_t) std::lround (std::clamp (p[0], 0.0f, 255.0f)),
                                   (std::uint8_t) std::lround (std::clamp (p[1], 0.0f, 255.0f)),
                                   (std::uint8_t) std::lround (std::clamp (p[2], 0.0f, 255.0f)),
                                   (std::uint8_t) std::lround (std::clamp (p[3], 1.0f, 255.0f))});

    std::unordered_map<std::uint32_t, std::uint8_t> lookup;

    // The shift by one makes room for index 0: the largest nearest value, 254, becomes 255 and
    // still fits the byte.
    for (size_t i = 0; i < distinct.size(); ++i)
        lookup[distinct[i].first] = (std::uint8_t) (nearest[i] + 1);

    result.indices.reserve (pixels.size());

    for (const auto& p : pixels)
        result.indices.push_back (p[3] == 0 ? 0 : lookup[pack (p)]);

    return result;
}

//==============================================================================
void writeToBlock (png_structp png, png_bytep data, png_size_t length)
{
    static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (png))->write (data, length);
}

// Memory needs no flushing, but libpng replaces a null flush function with its own, which would
// treat the stream pointer as a C FILE.
void flushNothing (png_structp) {}
} // namespace

// The palette is used only when the image has an alpha channel; opaque images are written as RGB
// whichever encoding is asked for. An error reported by libpng gives an empty block, which callers
// have to expect.
juce::MemoryBlock encode (const juce::Image& image, Encoding encoding)
{
    const auto width = image.getWidth(), height = image.getHeight();
    const auto withAlpha = image.hasAlphaChannel();
    juce::MemoryOutputStream out;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);

    // libpng reports errors by jumping back to this point, so it must be set before the calls that
    // may fail.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return {};
    }

    png_set_write_fn (png, &out, writeToBlock, flushNothing);
    png_set_compression_level (png, 9);
    png_set_compression_mem_level (png, 9);

    std::vector<std::uint8_t> rows;
    size_t rowBytes = 0;

    if (encoding == Encoding::palette && withAlpha)
    {
        const auto indexed = quantise (straightPixels (image));
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_PALETTE,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

        std::vector<png_color> colours;
        std::vector<png_byte> alphas;

        for (const auto& c : indexed.palette)
        {
            colours.push_back ({c[0], c[1], c[2]});
            alphas.push_back (c[3]);
        }

        png_set_PLTE (png, info, colours.data(), (int) colours.size());
        png_set_tRNS (png, info, alphas.data(), (int) alphas.size(), nullptr);
        // Neighbouring indices have no numeric relation, so filters that store differences between
        // pixels would rarely help compression.
        png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        rows = indexed.indices;
        rowBytes = (size_t) width;
    }
    else
    {
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8,
                      withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

        // For an opaque image the conversion supplies an alpha of 255, which the three-channel
        // loop leaves out.
        const auto pixels = straightPixels (image);
        const auto channels = withAlpha ? 4u : 3u;
        rowBytes = (size_t) width * channels;
        rows.reserve (rowBytes * (size_t) height);

        for (const auto& p : pixels)
            for (size_t c = 0; c < channels; ++c)
                rows.push_back (p[c]);
    }

    // The header, and the palette if there is one, must be set before this call, and the rows can
    // follow only after it.
    png_write_info (png, info);

    for (int y = 0; y < height; ++y)
        png_write_row (png, rows.data() + (size_t) y * rowBytes);

    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return out.getMemoryBlock();
}
} // namespace art::png
