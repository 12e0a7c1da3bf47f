#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// A gain whose changes ramp linearly across the next block processed.
class RampedGain
{
public:
    RampedGain() = default;

    // Any thread: the gain the next block ramps to.
    void setGain (float newGain) noexcept;
    // Not while processing: the gain applies from the next block on without a ramp.
    void setCurrentAndTargetGain (float newGain) noexcept;
    // A fixed factor on both ends of every ramp.
    void setScale (float newScale) noexcept { scale = newScale; }

    double getTargetGain() const noexcept { return target.load (std::memory_order_relaxed); }
    double getCurrentGain() const noexcept { return current.load (std::memory_order_relaxed); }

    // Ramps every channel from the current gain towards the target, which then becomes current.
    // A buffer marked clear is left alone.
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    // The gains process() would ramp a block between, scale included; the target then becomes
    // current. For a caller that applies the ramp itself, as juce::AudioBuffer::applyGainRamp.
    struct Ramp
    {
        double start, end;
    };
    Ramp takeRamp() noexcept;

private:
    float scale = 1.0f;
    std::atomic<double> target { 1.0 };
    std::atomic<double> current { 1.0 };
};
