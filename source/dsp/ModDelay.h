#pragma once

#include "dsp/ModDelayLine.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// A short delay whose length a sine LFO swings around a centre, baseDelayMs × (1 + depth × sin),
// mixed with the dry signal. Channels 0 and 1 each have a delay line; further channels pass.
//
// Owners set the fields and call update, from any thread: update only computes targets, and
// the audio thread hands them to the LFO, the ramps and the mixer at its next block.
class ModDelay
{
public:
    ModDelay();
    virtual ~ModDelay() = default;

    // Any thread.
    void update() noexcept;
    // Not while processing: empties the lines and puts every ramp at its target.
    void reset();
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    //==============================================================================================
    std::atomic<double> rate { 1.0 };        // LFO frequency, Hz
    std::atomic<double> depth { 0.5 };       // relative swing of the delay
    std::atomic<double> mix { 1.0 };         // wet proportion
    std::atomic<double> baseDelayMs { 7.0 }; // centre delay
    std::atomic<double> gain { 1.0 };        // linear gain of the wet path
    std::atomic<bool> bypassed { false };    // dry only, after the mixer's ramp

    const ModDelayLine& getLine (int channel) const noexcept { return lines[channel == 1 ? 1 : 0]; }
    double getDepthInUse() const noexcept { return depthRamp.getCurrentValue(); }
    double getWetProportion() const noexcept { return appliedMix; }
    double getLfoFrequency() const noexcept { return lfo.getFrequency(); }

    // The LFO's phases less pi, in place, to delay times in ms: base × (1 + depth × sin), rounded
    // to float as the library's sine would have them. Four lanes at a time where the processor
    // has AVX2 and `allowWide` is set, two otherwise; the same times either way.
    static void phasesToDelays (double* phases, int n, double depth, double baseMs,
                                bool allowWide = true) noexcept;

protected:
    // Not while processing: sizes everything for the setup, then applies the fields.
    void prepareFor (const juce::dsp::ProcessSpec& setup, double maximumDelaySeconds);
    void setSmoothing (float amount) noexcept;

private:
    void takeTargets() noexcept;
    void resetLfo() noexcept;
    void setWetProportion (double wet) noexcept;
    void resetMixer() noexcept;
    void mixWithDry (juce::dsp::AudioBlock<double> block) noexcept;
    void processChunk (juce::dsp::AudioBlock<double> block) noexcept;

    juce::dsp::ProcessSpec setup { 44100.0, 256, 2 };
    juce::dsp::Oscillator<double> lfo;
    ModDelayLine lines[2];
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> depthRamp { 0.0 };
    juce::dsp::DryWetMixer<double> mixer;
    juce::AudioBuffer<double> lfoBuffer { 1, 256 };
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> gainRamp { 0.0 };

    // What update decided, for the audio thread.
    std::atomic<double> frequencyTarget { 0.0 }, depthTarget { 0.0 }, mixTarget { 1.0 }, gainTarget { 1.0 };
    double appliedMix = 1.0;

    // The LFO's phase and frequency ramp, stepped as juce::dsp::Oscillator steps its own, so that
    // the sine can be our own and inlined rather than called through a std::function.
    juce::SmoothedValue<double> lfoFrequency { 440.0 };
    double lfoPhase = 0.0, lfoSampleRate = 48000.0;
    juce::SmoothedValue<double> dryVolume, wetVolume;
    juce::AudioBuffer<double> dryBuffer { 2, 256 };
};
