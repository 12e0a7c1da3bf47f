/*
 * Wraps libpng so that a picture in memory is decoded in forward order into the rows of an image.
 * The constructor checks the header with readSize, builds the Stream and has readHeader set up
 * conversions that make every row four bytes a pixel; readRows then pulls rows through readRow.
 * libpng errors come back as long jumps, which readHeader and readRow turn into false. The static
 * readSize and isOpaque look at the raw bytes alone and need no stream.
 */
#include "PngRowReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{
struct MemorySource
{
    // Not owned: the caller's bytes must outlive the reader, since rows are decoded from them on
    // demand.
    const unsigned char* data;
    size_t size, position;
};

void readFromMemory (png_structp png, png_bytep destination, png_size_t length)
{
    auto& source = *static_cast<MemorySource*> (png_get_io_ptr (png));

    // The position never passes the size, so the subtraction cannot wrap: with 100 bytes and
    // position 90, a request for 16 exceeds the 10 left and ends in stopOnError.
    if (length > source.size - source.position)
        png_error (png, "truncated");

    std::memcpy (destination, source.data + source.position, length);
    source.position += length;
}

// A damaged picture ends the read quietly; the framework's decoder does the same.
void stopOnError (png_structp png, png_const_charp)
{
    // libpng requires that an error handler never returns; this lands in the setjmp of whichever
    // of readHeader and readRow is running.
    png_longjmp (png, 1);
}

void ignoreWarning (png_structp, png_const_charp) {}

// The framework's decoder's conversions: 8 bits, RGB from palettes and greys, opacity from the
// transparency chunk, and a filler where there is no alpha. No objects with destructors live
// here, because an error jumps out of the middle of it.
bool readHeader (png_structp png, png_infop info, png_uint_32& width, png_uint_32& height, bool& hasAlpha,
                 int& passes)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_info (png, info);

    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR (png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);

    if (bitDepth == 16)
        png_set_strip_16 (png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
        png_set_expand (png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);

    // The transparency chunk becomes a real alpha channel here, so the filler below goes only to
    // pictures with no alpha of their own.
    const auto hasTransparency = png_get_valid (png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency)
        png_set_expand (png);

#if JUCE_LITTLE_ENDIAN
    // Blue, green, red, alpha: the order of the framework's pixels in memory, read in place.
    png_set_bgr (png);
#endif
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    // One pass for a plain picture, seven for an interlaced one; the constructor opens only the
    // former.
    passes = png_set_interlace_handling (png);
    // Must follow all the conversions, or the row size checked below would be that of the
    // unconverted picture.
    png_read_update_info (png, info);

    // Taken from the file's own format, because after the filler every row has a fourth byte.
    hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    return png_get_rowbytes (png, info) == (png_size_t) width * 4;
}

bool readRow (png_structp png, png_bytep row)
{
    // Armed again for each row: a jump back into readHeader, which has already returned, would be
    // undefined.
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_row (png, row, nullptr);
    return true;
}
} // namespace

struct PngRowReader::Stream
{
    Stream (const void* data, size_t size)
        : source { static_cast<const unsigned char*> (data), size, 0 }
    {
        png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
        if (png != nullptr)
            info = png_create_info_struct (png);
        // libpng keeps the address of the source member, so a Stream must stay where it was built;
        // the reader holds it by pointer.
        if (info != nullptr)
            png_set_read_fn (png, &source, readFromMemory);
    }

    ~Stream() { png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr); }

    MemorySource source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool hasAlpha = true;
    std::vector<png_byte> row;
};

PngRowReader::PngRowReader (const void* data, size_t size)
{
    int w = 0, h = 0;

    if (data == nullptr || ! readSize (data, size, w, h))
        return;

    stream = std::make_unique<Stream> (data, size);

    if (stream->info == nullptr)
        return;

    png_uint_32 w32 = 0, h32 = 0;
    auto passes = 0;

    // Any failure leaves open false and the size at 0 by 0.
    if (readHeader (stream->png, stream->info, w32, h32, stream->hasAlpha, passes) && passes == 1 &&
        w32 > 0 && h32 > 0)
    {
        width = (int) w32;
        height = (int) h32;
        stream->row.resize ((size_t) width * 4);
        open = true;
    }
}

PngRowReader::~PngRowReader() = default;

bool PngRowReader::hasAlpha() const noexcept
{
    return stream == nullptr || stream->hasAlpha;
}

// The stream only moves forward, and firstRow is a place in the destination: two calls with
// firstRow 0 and 64 rows give picture rows 0 to 63, then 64 to 127.
bool PngRowReader::readRows (juce::Image& destination, int firstRow, int numRows)
{
    if (! open || destination.getWidth() < width || firstRow < 0 ||
        firstRow + numRows > destination.getHeight())
        return false;

    const juce::Image::BitmapData pixels (destination, 0, firstRow, width, numRows,
                                          juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < numRows; ++y)
    {
        auto* line = pixels.getLinePointer (y);
#if JUCE_LITTLE_ENDIAN
        const auto inPlace = pixels.pixelStride == 4;
#else
        const auto inPlace = false;
#endif
        auto* row = inPlace ? line : stream->row.data();

        if (! readRow (stream->png, row))
        {
            // After an error the stream cannot go on, so later calls fail at once.
            open = false;
            return false;
        }

        // Opaque pixels decoded straight into the image are finished: premultiplying by 255 would
        // change nothing.
        if (inPlace && ! stream->hasAlpha)
            continue;

        for (int x = 0; x < width; ++x)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (line + x * pixels.pixelStride);

            if (! inPlace)
            {
                const auto* src = row + 4 * x;
#if JUCE_LITTLE_ENDIAN
                pixel->setARGB (src[3], src[2], src[1], src[0]);
#else
                pixel->setARGB (src[3], src[0], src[1], src[2]);
#endif
            }

            if (stream->hasAlpha)
                pixel->premultiply();
        }
    }

    return true;
}

bool PngRowReader::readSize (const void* data, size_t size, int& w, int& h)
{
    static constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    const auto* bytes = static_cast<const unsigned char*> (data);

    // The signature, then the header chunk's length and name, then its width and height.
    if (data == nullptr || size < 24 || std::memcmp (bytes, signature, sizeof (signature)) != 0 ||
        std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return false;

    // The casts come before the shifts so that a high top byte does not run into an int's sign
    // bit. Bytes 0, 0, 1, 64 give 320.
    const auto bigEndian = [bytes] (int offset)
    {
        return ((juce::uint32) bytes[offset] << 24) | ((juce::uint32) bytes[offset + 1] << 16) |
               ((juce::uint32) bytes[offset + 2] << 8) | (juce::uint32) bytes[offset + 3];
    };

    const auto w32 = bigEndian (16), h32 = bigEndian (20);
    if (w32 == 0 || h32 == 0 || w32 > 1000000 || h32 > 1000000)
        return false;

    w = (int) w32;
    h = (int) h32;
    return true;
}

bool PngRowReader::isOpaque (const void* data, size_t size)
{
    int w = 0, h = 0;
    if (! readSize (data, size, w, h))
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto colourType = bytes[25];
    // Both colour types with an alpha channel end here; a palette picture may still be opaque,
    // which the chunk walk decides.
    if (colourType != PNG_COLOR_TYPE_GRAY && colourType != PNG_COLOR_TYPE_RGB &&
        colourType != PNG_COLOR_TYPE_PALETTE)
        return false;

    // A transparent colour, when there is one, comes before the pixels.
    for (size_t position = 8; position + 8 <= size;)
    {
        const auto length = ((size_t) bytes[position] << 24) | ((size_t) bytes[position + 1] << 16) |
                            ((size_t) bytes[position + 2] << 8) | (size_t) bytes[position + 3];
        const auto* type = bytes + position + 4;

        if (std::memcmp (type, "tRNS", 4) == 0)
            return false;
        if (std::memcmp (type, "IDAT", 4) == 0)
            return true;

        // Four bytes each of length, name and checksum surround the data: the 13-byte header chunk
        // at 8 leads to the next chunk at 33.
        position += 12 + length;
    }

    return false;
}
