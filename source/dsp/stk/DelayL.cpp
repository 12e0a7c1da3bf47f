/*
 * Keeps past inputs in a circular buffer and turns a delay in samples into a read index and two
 * interpolation weights. setDelay() derives these from the write position, and the per-sample
 * tick() then advances both positions together, so the distance holds until the next setDelay().
 * While modulated, that call comes with every sample.
 */
#include "DelayL.h"

namespace stk
{
DelayL::DelayL (DSPContext& owner, double initialDelay, unsigned long maxDelay)
    : Filter (owner)
{
    // These reports throw, so a rejected argument never reaches the allocation below.
    if (initialDelay < 0.0 || maxDelay == 0)
        getContext().handleError ("DelayL::DelayL: delay must be >= 0.0, maxDelay must be > 0!",
                                  DSPContext::functionArgument);

    if (initialDelay > (double) maxDelay)
        getContext().handleError ("DelayL::DelayL: maxDelay must be > than delay argument!",
                                  DSPContext::functionArgument);

    // One slot more than the maximum, because tick() writes the current input before it reads.
    inputs.resize (maxDelay + 1, 0.0);
    smoother.setSmoothingTime ((double) 0.001f);
    inPoint = 0;
    targetDelay = initialDelay;
    // Comes last, since it needs the buffer's size and the write position.
    setDelay (initialDelay);
}

void DelayL::setDelay (double newDelay)
{
    const auto size = (double) inputs.size();
    double readPosition;

    // With 5 slots the longest delay is 4; a delay of 5 would land on the sample just written.
    if (newDelay + 1.0 > size)
    {
        getContext().handleError ("DelayL::setDelay: argument too big ... setting to maximum!",
                                  DSPContext::warning);
        readPosition = inPoint + 1.0;
        delay = size - 1.0;
    }
    else if (! (newDelay >= 0.0)) // NaN as well: a read position must exist
    {
        getContext().handleError ("DelayL::setDelay: argument less than zero ... setting to zero!",
                                  DSPContext::warning);
        readPosition = inPoint;
        delay = 0.0;
    }
    else
    {
        readPosition = inPoint - newDelay;
        delay = newDelay;
    }

    // Wraps a position before the buffer's start: with 5 slots, inPoint 1 and delay 2.5, -1.5
    // becomes 3.5, so slots 3 and 4 are mixed half and half.
    while (readPosition < 0.0)
        readPosition += size;

    outPoint = (uint32_t) readPosition;
    if (outPoint == inputs.size())
        outPoint = 0;
    alpha = readPosition - outPoint;
    omAlpha = 1.0 - alpha;
}

void DelayL::setMaximumDelay (unsigned long n)
{
    // A delay of n needs n + 1 slots, so n equal to the size already has to grow.
    if (n >= inputs.size())
        inputs.resize (n + 1, 0.0);
}

void DelayL::setTargetDelay (double newTarget)
{
    targetDelay = newTarget;
    if (! modulated)
        setDelay (newTarget);
}

void DelayL::prepareSmoother (const juce::dsp::ProcessSpec& setup)
{
    smoother.prepare (setup);
    smoother.setSmoothingTime ((double) 0.001f);
}

void DelayL::clear()
{
    Filter::clear();
}

StkFrames& DelayL::tick (StkFrames& frames, unsigned int channel)
{
    if (channel >= frames.channels())
        return frames;

    const auto stride = frames.channels();
    auto* samples = frames.getData();

    // Channels are interleaved: channel 1 of 2 visits entries 1, 3, 5 and so on.
    for (size_t i = channel; i < frames.size(); i += stride)
        samples[i] = tick (samples[i]);

    return frames;
}
} // namespace stk
