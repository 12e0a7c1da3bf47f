#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// A second-order parametric bell that keeps its analogue shape up to the Nyquist frequency:
// the gain at Nyquist is prescribed by the analogue prototype instead of being pinned to 0 dB.
// The reference (DC) gain is 1 and the bandwidth is measured at the peak gain in dB over root 2.
// The owner sets the frequency, bandwidth and gain, then calls updateCoefficients().
class BandEqFilter
{
public:
    BandEqFilter();

    // Stores the rate, sizes the state for the setup's channels, derives the frequency limits,
    // clears the state and designs.
    void prepare (const juce::dsp::ProcessSpec& setup);
    void resetState (double value);

    double processSample (int channel, double x) noexcept;
    // Every channel of the block in place, then tiny state values become exactly 0.
    void process (const juce::dsp::ProcessContextReplacing<double>& context) noexcept;
    // Two filters of one channel each (their channel 0), both in one pass, then the flush.
    static void processPair (BandEqFilter& left, double* leftSamples, BandEqFilter& right,
                             double* rightSamples, int numSamples) noexcept;

    // Designs from the frequency, bandwidth and gain. Inputs that cannot give a stable, finite
    // bell (a frequency outside 0 .. Nyquist) leave the previous design in place.
    void updateCoefficients() noexcept;

    // Centre frequency in Hz; the owner keeps it within the limits below.
    void setFrequency (double newFrequency) noexcept { frequency = newFrequency; }
    // Bandwidth as a fraction of the centre frequency (1 / Q).
    void setBandwidth (double newBandwidth) noexcept { bandwidth = newBandwidth; }
    // Linear peak gain.
    void setGain (double newGain) noexcept { gain = newGain; }

    double getFrequency() const noexcept { return frequency; }
    double getBandwidth() const noexcept { return bandwidth; }
    double getGain() const noexcept { return gain; }
    double getLowestFrequency() const noexcept { return lowestFrequency; }
    double getHighestFrequency() const noexcept { return highestFrequency; }

    // The current design: b0, b1, b2, a1, a2 (a0 = 1).
    std::array<double, 5> getCoefficients() const noexcept;

    // The smallest gain and bandwidth designed; anything at or below is raised to these.
    static constexpr double minimumGain = 1.0e-5; // -100 dB
    static constexpr double minimumBandwidth = 1.0e-2;

private:
    void storeIfChanged (std::atomic<double>& field, double value) noexcept;
    void processChannel (size_t channel, const double* in, double* out, int numSamples) noexcept;
    void flushTinyState() noexcept;

    double sampleRate = 44100.0;
    double radiansPerHz = juce::MathConstants<double>::twoPi / 44100.0;
    double lowestFrequency = 20.0, highestFrequency = 20000.0;
    double frequency = 20.0;
    double bandwidth = 0.5;
    double gain = 0.0;

    std::vector<std::array<double, 2>> state;

    // Read by the audio thread while a design may be written.
    std::atomic<double> b0 { 1.0 }, b1 { 0.0 }, b2 { 0.0 }, a1 { 0.0 }, a2 { 0.0 };
};
