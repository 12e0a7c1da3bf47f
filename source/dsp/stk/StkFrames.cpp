/*
 * Owns a block of doubles whose capacity, bufferSize, is tracked apart from the entries in use.
 * Assignment and resizing allocate only when the capacity is too small, so shrinking and growing
 * back costs no allocation.
 */
#include "StkFrames.h"

#include <algorithm>

namespace stk
{
StkFrames::StkFrames (size_t frames, unsigned int channels)
    : numFrames (frames)
    , numChannels (channels)
    , numEntries (frames * channels)
{
    allocate (numEntries);
}

StkFrames::StkFrames (const StkFrames& other)
    : numFrames (other.numFrames)
    , numChannels (other.numChannels)
    , numEntries (other.numEntries)
{
    allocate (numEntries);
    std::copy (other.data.get(), other.data.get() + numEntries, data.get());
}

StkFrames& StkFrames::operator= (const StkFrames& other)
{
    if (this != &other)
    {
        // Allocates before the sizes change, so a failed allocation leaves this object as it was.
        if (other.numEntries > bufferSize)
            allocate (other.numEntries);

        numFrames = other.numFrames;
        numChannels = other.numChannels;
        numEntries = other.numEntries;
        std::copy (other.data.get(), other.data.get() + numEntries, data.get());
    }

    return *this;
}

void StkFrames::resize (size_t frames)
{
    numFrames = frames;
    numChannels = 1;
    numEntries = frames;

    // Old values survive only if the buffer is large enough; a new one starts at zero.
    if (numEntries > bufferSize)
        allocate (numEntries);
}

void StkFrames::resize (size_t frames, double value)
{
    resize (frames);
    std::fill (data.get(), data.get() + numEntries, value);
}

void StkFrames::allocate (size_t entries)
{
    // The parentheses zero the array.
    data.reset (entries > 0 ? new double[entries]() : nullptr);
    bufferSize = entries;
}
} // namespace stk
