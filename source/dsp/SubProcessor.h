#pragma once

#include "dsp/MDynamics.h"
#include "dsp/StereoFilter.h"
#include "gui/meters/PeakHolder.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>

// One band of the tape model's dynamic equaliser. A peak filter shapes the audio; a band-limited
// copy of the key signal drives one gain computer per channel, and their gain change, averaged
// over each block, moves the peak filter's gain away from its set value: down when the direction
// is 1, up otherwise. A peak holder keeps the band's effective gain for the editor.
//
// Parameters may be set from any thread. The mirrors are atomic; the filters take their targets
// at their next block, and the gain computers take new settings at the start of the next block,
// so the audio thread is the only one that ever touches them.
class SubProcessor
{
public:
    enum Parameter
    {
        onParameter = 0,    // 0 bypasses the band filter
        frequencyParameter, // Hz
        qParameter,
        gainParameter,      // dB, the centre of the dynamic gain
        directionParameter, // 1: the band follows the gain computers, else it moves the other way
        thresholdParameter, // dB
        attackParameter,    // ms
        releaseParameter,   // ms
        ratioParameter,
        kneeParameter,         // dB
        sideLowPassParameter,  // Hz
        sideHighPassParameter, // Hz
        sideListenParameter,   // non-zero: the band outputs its filtered key signal
        numParameters
    };

    SubProcessor();

    //==============================================================================================
    // Not while processing: resets the filters and the gain computers' detectors. The gain
    // averages carry over.
    void prepare (const juce::dsp::ProcessSpec& newSetup);

    // Any thread, never allocates. Unknown indices, non-finite values and ratios at or below 0
    // are ignored.
    void setParameter (int index, float value) noexcept;

    // Filters `sideChain` in place as the key, then equalises `audio` in place.
    void process (juce::AudioBuffer<double>& audio, juce::AudioBuffer<double>& sideChain) noexcept;

    // process() in two halves, for bands whose keys do not depend on each other's audio: the
    // key half of several bands at once (their gain computers side by side), then each band's
    // audio half in turn, with the key its key half left.
    static constexpr int maxBandsTogether = 8;
    static void processKeys (SubProcessor* const* bands, juce::AudioBuffer<double>* const* keys, int count,
                             int numSamples) noexcept;
    void processAudio (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& sideChain) noexcept;
    // processAudio of each band in turn on the same audio, each with its own key; the band
    // filters run together within each sample where they can.
    static void processAudioInSeries (SubProcessor* const* bands,
                                      const juce::AudioBuffer<double>* const* keys, int count,
                                      juce::AudioBuffer<double>& audio) noexcept;

    //==============================================================================================
    // The last value set for a parameter (0 for an unknown index).
    float getParameter (int index) const noexcept;

    // The band filter's present gain for channel 0 or 1, in dB (floor -100).
    float getEffectiveGainDb (int channel) const noexcept;

    // The held effective gain in dB; any thread.
    double getGainMeterValue() const noexcept { return gainMeter.getValue(); }
    // Drops the held gain to 0 dB at once; any thread.
    void resetGainMeter() noexcept { gainMeter.reset(); }

    const StereoFilter& getBandFilter() const noexcept { return bandFilter; }
    const StereoFilter& getSideLowPass() const noexcept { return sideLowPass; }
    const StereoFilter& getSideHighPass() const noexcept { return sideHighPass; }
    // The gain computer of key channel 0 or 1. Read on the audio thread or while nothing runs.
    const MDynamics& getDynamics (int channel) const noexcept
    {
        return channel == 1 ? dynamicsRight : dynamicsLeft;
    }

private:
    float parameter (Parameter p) const noexcept;
    void applyFilterParameter (int index, float value) noexcept;
    void applyPendingDynamics() noexcept;
    void applyDynamicsParameter (MDynamics& dynamics, int index, float value) noexcept;

    void detect (const juce::AudioBuffer<double>& sideChain, int numSamples) noexcept;
    void filterKey (juce::AudioBuffer<double>& sideChain) noexcept;
    void average (double sumLeft, double sumRight, int numSamples) noexcept;
    void updateGainMeter (const juce::AudioBuffer<double>& audio) noexcept;
    void updateBandGain() noexcept;
    void listenToSideChain (juce::AudioBuffer<double>& audio,
                            const juce::AudioBuffer<double>& sideChain) noexcept;

    static constexpr std::uint32_t bitFor (int index) noexcept { return std::uint32_t (1) << index; }

    std::array<std::atomic<float>, numParameters> params;
    juce::dsp::ProcessSpec setup { 44100.0, 512, 2 };

    StereoFilter bandFilter { StereoFilter::peak };
    StereoFilter sideLowPass { StereoFilter::lowPass };
    StereoFilter sideHighPass { StereoFilter::highPass };
    PeakHolder gainMeter;

    MDynamics dynamicsLeft, dynamicsRight;
    double avgLeftDb = 0.0, avgRightDb = 0.0;

    // Parameters ever set, so that a preparation can hand the filters their settings again;
    // and gain-computer settings waiting for the audio thread.
    std::atomic<std::uint32_t> parametersSet { 0 }, dynamicsPending { 0 };

    JUCE_DECLARE_NON_COPYABLE (SubProcessor)
};
