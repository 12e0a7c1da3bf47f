#pragma once

#include "BandEqFilter.h"
#include "IirSection.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <initializer_list>

// The two-channel filter of the tape model. Each of channels 0 and 1 has its own frequency, Q
// and gain, each ramped linearly over 1 ms, and its own relative modulation of each, ramped over
// 0.2 s. The ramps move once per block by a fixed number of steps, so a change takes the same
// number of blocks whatever their length. Further channels pass unchanged.
//
// Settings may come from any thread: they are stored as targets, and the audio thread picks them
// up and redesigns at its next block, so a block never runs on a half-written design.
class StereoFilter
{
public:
    enum Type
    {
        firstOrderLowPass = 0,
        lowPass,
        firstOrderHighPass,
        highPass,
        peak,
        bandPass,
        bandEq,
        lowShelf,
        highShelf
    };

    // The type never changes; a value outside the enumeration passes audio unchanged.
    explicit StereoFilter (int type);

    // Not while processing: the ramps jump to the current values, modulation returns to 0,
    // pending settings are dropped and the state is cleared.
    void prepare (const juce::dsp::ProcessSpec& setup);
    // Advances the ramps, filters channels 0 and 1 in place and redesigns when the values moved.
    // Bypassed, the audio is untouched but the ramps still advance.
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    // The same as process() on each filter in turn, with the filtering of all of them done in
    // one pass over the block.
    static void processInSeries (std::initializer_list<StereoFilter*> filters,
                                 juce::AudioBuffer<double>& buffer) noexcept;
    // The same for `count` filters (at most maximumInSeries) given as a list.
    static constexpr int maximumInSeries = 8;
    static void processInSeries (StereoFilter* const* filters, int count,
                                 juce::AudioBuffer<double>& buffer) noexcept;
    // processInSeries on `count` filters, noting for each whether any sample entering its
    // channel 1 was non-zero (false when the buffer has one channel).
    static void processInSeriesNotingRight (StereoFilter* const* filters, int count,
                                            juce::AudioBuffer<double>& buffer, bool* rightActive) noexcept;
    // processInSeries ({ firstStages[c], secondStages[c] }, *buffers[c]) for every chain c, the
    // chains side by side in one pass. Chains share no filter and no buffer.
    static void processChainsSideBySide (StereoFilter* const* firstStages, StereoFilter* const* secondStages,
                                         juce::AudioBuffer<double>* const* buffers, int numChains) noexcept;

    //==============================================================================
    // A right value of 0 or below means the same as left. A left frequency of 0 or below is 5 Hz.
    void setFrequency (float left, float right) noexcept;
    void setQ (float left, float right) noexcept;
    // Linear gain factors.
    void setGain (float left, float right) noexcept;
    // Relative amounts: 0 is none, 0.1 is +10 %.
    void setFrequencyModulation (float left, float right) noexcept;
    void setQModulation (float left, float right) noexcept;
    void setGainModulation (float left, float right) noexcept;

    // The values the current design was made from: channel 1 for 1, channel 0 otherwise.
    float getFrequency (int channel) const noexcept;
    float getQ (int channel) const noexcept;
    float getGain (int channel) const noexcept;

    bool isBypassed() const noexcept { return bypassed.load (std::memory_order_relaxed); }
    void setBypassed (bool shouldBeBypassed) noexcept;
    // With smoothing off the modulation applies at once instead of ramping.
    bool isSmoothing() const noexcept { return smoothing.load (std::memory_order_relaxed); }
    void setSmoothing (bool shouldSmooth) noexcept;
    int getType() const noexcept { return type; }

    // Asks for a redesign from the current values at the next block.
    void updateCoefficients() noexcept;
    // Not while processing: the ramps jump to the current values and modulation to 0.
    void resetSmoothing();

    // True when no ramp runs and the design matches every setting, so blocks redesign nothing.
    // Read on the audio thread, or while nothing processes.
    bool isSettled() const noexcept;

    // Q and gain at or below these are designed at these.
    static constexpr float minimumQ = 0.01f;
    static constexpr float minimumGain = 1.0e-5f; // -100 dB
    // Designs stop at this fraction of the sample rate, clear of the Nyquist frequency.
    static constexpr double nyquistGuard = 0.476;

private:
    enum Parameter
    {
        frequencyParameter = 0,
        qParameter,
        gainParameter,
        numParameters
    };

    struct Values
    {
        float frequency, q, gain;
    };

    void setTargets (Parameter parameter, float left, float right) noexcept;
    void setModulationTargets (Parameter parameter, float left, float right) noexcept;
    void settingsMoved() noexcept;
    void beginBlock() noexcept;
    void endBlock() noexcept;
    void applyTargets() noexcept;
    void advanceRamps() noexcept;
    bool rampsMoving() const noexcept;
    void filter (juce::AudioBuffer<double>& buffer) noexcept;

    Values valuesToDesign (int channel) const noexcept;
    Values designedValues (int channel) const noexcept;
    bool designIsStale() const noexcept;
    bool channelIsStale (int channel) const noexcept;
    void design() noexcept;
    void redesignWhereMoved() noexcept;
    void designAndKeep (int channel) noexcept;
    bool designChannel (int channel, Values values) noexcept;
    bool designBandEq (int channel, Values values) noexcept;

    template<typename Value>
    using PerChannel = std::array<Value, 2>;
    template<typename Value>
    using PerParameter = std::array<PerChannel<Value>, numParameters>;

    juce::dsp::ProcessSpec setup { 44100.0, 512, 1 };
    const int type;
    std::atomic<bool> bypassed { false }, smoothing { true }, redesignRequested { false };
    // Set by every setting; while it is clear and the filter has settled, a block only filters.
    std::atomic<bool> settingsChanged { true };

    PerParameter<std::atomic<float>> effective;
    PerParameter<std::atomic<float>> targets;
    PerParameter<std::atomic<double>> modulationTargets;

    PerChannel<IirSection> sections;
    PerChannel<BandEqFilter> bandFilters;

    // Owned by the audio thread.
    bool settled = false, designedSincePrepare = false, quietBlock = false;
    PerParameter<juce::SmoothedValue<float>> ramps;
    PerParameter<juce::SmoothedValue<double>> modulationRamps;

    static constexpr float parameterAdvanceFactor = 0.0001f, parameterRampSeconds = 0.001f;
    static constexpr double modulationAdvanceFactor = 0.0001, modulationRampSeconds = 0.2;

public:
    // process (*buffers[f]) on each of `count` filters, the filtering of all of them in one pass.
    // Filters share no buffer, and appear once each.
    static void processSideBySide (StereoFilter* const* filters, juce::AudioBuffer<double>* const* buffers,
                                   int count) noexcept;
    // The same with each output first given a copy of its input, where inputs is not null and
    // inputs[f] is not null: an input may be the output of a filter at least two places before
    // it, as that filter leaves it. Inputs have the channels and samples of their outputs.
    static void processSideBySide (StereoFilter* const* filters,
                                   const juce::AudioBuffer<double>* const* inputs,
                                   juce::AudioBuffer<double>* const* outputs, int count) noexcept;
};
