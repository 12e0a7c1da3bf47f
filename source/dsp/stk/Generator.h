#pragma once

#include "DSPClient.h"
#include "StkFrames.h"

namespace stk
{
// Base of the toolkit's signal sources: they remember their last output.
class Generator : public DSPClient
{
public:
    explicit Generator (DSPContext& owner);
    ~Generator() override = 0;

    // Fills one channel of the frames with the next outputs.
    virtual StkFrames& tick (StkFrames& frames, unsigned int channel = 0) = 0;

    double lastOut() const { return lastFrame[0]; }
    const StkFrames& getLastFrame() const { return lastFrame; }

protected:
    // Writes nextSample() into every frame of one channel, for the generators' frame ticks.
    template<typename NextSample>
    static StkFrames& fillChannel (StkFrames& frames, unsigned int channel, NextSample&& nextSample)
    {
        if (channel >= frames.channels())
            return frames;

        const auto stride = frames.channels();
        auto* samples = frames.getData();

        for (size_t i = channel; i < frames.size(); i += stride)
            samples[i] = nextSample();

        return frames;
    }

    StkFrames lastFrame { 1, 1 };
};
} // namespace stk
