#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Delays a multichannel block by a whole number of samples with block copies into a circular
// buffer. Any shorter delay can be read from the same history, so the owner can follow a
// delay that changes while audio runs without clearing anything.
class BlockDelayLine
{
public:
    BlockDelayLine() = default;

    // Sizes the history for a delay of `samples` and blocks up to the setup's maximum, clears it.
    void prepare (const juce::dsp::ProcessSpec& setup, int samples);
    // A delay of 0 or less bypasses the line; prepares again with the stored setup.
    void setDelaySamples (int samples);
    void setDelaySeconds (float seconds) { delaySeconds = seconds; }
    // Prepares for the delay set in seconds, at the setup's sample rate.
    void prepareFromSeconds (const juce::dsp::ProcessSpec& setup);

    float getDelay() const { return (float) delaySamples; }
    bool isBypassed() const { return bypassed; }
    void setBypassed (bool shouldBeBypassed) { bypassed = shouldBeBypassed; }

    // Writes the block and replaces it with the input of getDelay() samples ago.
    void process (juce::AudioBuffer<double>& io);
    // The same with a delay from 0 up to getDelay(), read from the same history.
    void process (juce::AudioBuffer<double>& io, int delay);

    // The two halves of process; neither moves the write position.
    void write (const double* const* source, int numSamples, int numChannels);
    void read (double* const* destination, int numSamples, int numChannels) const;
    // Moves the write position on, after a write.
    void advance (int numSamples);

private:
    void read (double* const* destination, int numSamples, int numChannels, int delay) const;
    void processChunk (juce::AudioBuffer<double>& io, int start, int numSamples, int delay);
    int wrap (int position) const;

    juce::dsp::ProcessSpec setup { -1.0, 0, 0 };
    juce::AudioBuffer<double> buffer;
    int size = 0;
    int delaySamples = 0;
    float delaySeconds = 0.0f;
    int writePos = 0;
    bool bypassed = false;
};
