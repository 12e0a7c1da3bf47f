#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** Reads a PNG picture from memory a few rows at a time, as the framework's own decoder would
    read it (premultiplied ARGB), so that a tall strip can be taken apart frame by frame without
    ever holding all of it decoded.

    Interlaced pictures cannot be read in rows; for them, and for data that is not a PNG at all,
    isOpen() is false and the caller decodes the whole picture instead.
*/
class PngRowReader
{
public:
    PngRowReader (const void* data, size_t size);
    ~PngRowReader();

    bool isOpen() const noexcept { return open; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    /** False for a picture without an alpha channel or transparent colour: every pixel opaque. */
    bool hasAlpha() const noexcept;

    /** Reads the next rows into rows firstRow... of an ARGB image at least as wide as the
        picture; false when the picture ends or its data is damaged. */
    bool readRows (juce::Image& destination, int firstRow, int numRows);

    /** The size a PNG header gives, without decoding anything; false for anything else. */
    static bool readSize (const void* data, size_t size, int& width, int& height);

    /** Whether a PNG holds no transparency at all (no alpha channel, no transparent colour),
        from its chunks' headers; false for anything else. */
    static bool isOpaque (const void* data, size_t size);

private:
    struct Stream;
    std::unique_ptr<Stream> stream;
    bool open = false;
    int width = 0, height = 0;

    JUCE_DECLARE_NON_COPYABLE (PngRowReader)
};
