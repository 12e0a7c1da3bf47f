#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Keeps the most extreme value of a signed quantity given once per audio block, holds it for
// the hold time and then lets it fall linearly to 0 over the release time. Never shown.
//
// Time is counted on the audio thread itself: no timer, no message loop, nothing that locks or
// allocates. The hold counts the samples of the blocks given; the release falls by one prepared
// maximum block per call. The editor reads the value from any thread.
class PeakHolder : public juce::Component
{
public:
    PeakHolder() = default;

    //==============================================================================================
    // Call these while no block is being processed (from the owner's prepare).
    void prepare (const juce::dsp::ProcessSpec& newSetup);
    // Release time (ms); the held value drops to the floor.
    void setReleaseTime (float ms);
    // Hold time (ms), used from the next new extreme on.
    void setHoldTime (float ms);

    // Drops the held value to the floor at once; safe while the audio thread runs.
    void reset();

    //==============================================================================================
    // Once per block of `numSamples` samples, on the audio thread.
    void process (double x, int numSamples);

    // The current held value.
    double getValue() const { return published.load (std::memory_order_relaxed); }

private:
    void endHoldIfElapsed();
    void publish() { published.store (heldValue.getCurrentValue(), std::memory_order_relaxed); }
    int rampLengthFor (float ms) const;

    // Audio-thread state.
    juce::SmoothedValue<double> heldValue;
    juce::dsp::ProcessSpec setup { 44100.0, 256, 1 };
    bool releasing = false;
    bool holdRunning = false;
    double holdSamples = 0.0;
    double samplesSinceExtreme = 0.0;

    const float floorValue = 0.0f;
    float releaseMs = 1000.0f;
    std::atomic<float> holdMs { 1000.0f };

    std::atomic<bool> resetPending { false };
    std::atomic<double> published { 0.0 };
    static_assert (std::atomic<double>::is_always_lock_free, "the editor reads the value without a lock");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakHolder)
};
