#include "RampedGain.h"

void RampedGain::setGain (float newGain) noexcept
{
    target.exchange ((double) newGain, std::memory_order_relaxed);
}

void RampedGain::setCurrentAndTargetGain (float newGain) noexcept
{
    target.exchange ((double) newGain, std::memory_order_relaxed);
    current.exchange ((double) newGain, std::memory_order_relaxed);
}

void RampedGain::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // The target is read once, so a change arriving during the block is ramped over the next one.
    const auto end = target.load (std::memory_order_relaxed);
    const auto startGain = (double) ((float) current.load (std::memory_order_relaxed) * scale);
    const auto endGain = (double) ((float) end * scale);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.applyGainRamp (channel, 0, buffer.getNumSamples(), startGain, endGain);

    current.exchange (end, std::memory_order_relaxed);
}
