#pragma once

#include <cstddef>
#include <memory>

namespace stk
{
// A growable block of doubles holding frames of interleaved channels. Resizing never shrinks
// the allocation, so a buffer sized up front can be resized freely later without allocating.
class StkFrames
{
public:
    StkFrames() = default;
    // frames x channels entries, all zero.
    StkFrames (size_t frames, unsigned int channels);

    StkFrames (const StkFrames& other);
    StkFrames& operator= (const StkFrames& other);

    // One channel of `frames` entries. Growing past the allocation replaces the block
    // (contents are not kept); otherwise the entries are left as they are.
    void resize (size_t frames);
    // As above, then every entry is set to value.
    void resize (size_t frames, double value);

    double& operator[] (size_t entry) { return data[entry]; }
    double operator[] (size_t entry) const { return data[entry]; }
    double& operator() (size_t frame, unsigned int channel) { return data[frame * numChannels + channel]; }
    double operator() (size_t frame, unsigned int channel) const
    {
        return data[frame * numChannels + channel];
    }

    size_t size() const { return numEntries; }
    size_t frames() const { return numFrames; }
    unsigned int channels() const { return numChannels; }
    bool empty() const { return numEntries == 0; }
    double* getData() { return data.get(); }
    const double* getData() const { return data.get(); }

private:
    void allocate (size_t entries);

    std::unique_ptr<double[]> data;
    size_t numFrames = 0;
    unsigned int numChannels = 0;
    size_t numEntries = 0;
    size_t bufferSize = 0;
};
} // namespace stk
