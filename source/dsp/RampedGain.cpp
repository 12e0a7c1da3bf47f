/*
 * Turns a target gain and the gain last reached into one linear ramp per block. process gets its
 * ends from takeRamp, which uses the change up, so a block should go through only one of them.
 */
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
    const auto ramp = takeRamp();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.applyGainRamp (channel, 0, buffer.getNumSamples(), ramp.start, ramp.end);
}

RampedGain::Ramp RampedGain::takeRamp() noexcept
{
    // The target is read once, so a change arriving during the block is ramped over the next one.
    const auto end = target.load (std::memory_order_relaxed);
    // current still holds the end of the previous ramp here, so consecutive ramps join without a
    // jump.
    const Ramp ramp { (double) ((float) current.load (std::memory_order_relaxed) * scale),
                      (double) ((float) end * scale) };
    current.exchange (end, std::memory_order_relaxed);
    return ramp;
}
