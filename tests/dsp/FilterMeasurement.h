#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <vector>

// Measures processors numerically: impulse responses, and their magnitude at any frequency.
namespace dsptest
{
inline constexpr double testRates[] = {44100.0, 48000.0, 96000.0, 192000.0};
inline constexpr int testBlockSizes[] = {1, 7, 64, 512, 4096};

inline juce::dsp::ProcessSpec setupFor (double sampleRate, int maximumBlockSize = 512, int numChannels = 2)
{
    return {sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) numChannels};
}

inline double toDecibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

// The magnitude, in dB, of a response at `frequency` (0 for DC, sampleRate / 2 for Nyquist).
inline double responseDb (const std::vector<double>& response, double frequency, double sampleRate)
{
    const auto w = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    std::complex<double> sum;

    for (size_t n = 0; n < response.size(); ++n)
        sum += response[n] * std::polar (1.0, -w * (double) n);

    return toDecibels (std::abs (sum));
}

// Feeds a unit impulse on every channel, then silence, through `process` in blocks, and returns
// `length` samples of one channel's output.
template<typename Process>
std::vector<double> impulseResponse (Process&& process, int length, int blockSize, int numChannels = 2,
                                     int channel = 0)
{
    std::vector<double> response;
    response.reserve ((size_t) length);
    juce::AudioBuffer<double> block (numChannels, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        block.clear();
        if (start == 0)
            for (int c = 0; c < numChannels; ++c)
                block.setSample (c, 0, 1.0);

        process (block);

        for (int i = 0; i < blockSize && start + i < length; ++i)
            response.push_back (block.getSample (channel, i));
    }

    return response;
}

// Uniform noise in -amplitude .. amplitude, the same for a given seed.
inline void fillWithNoise (juce::AudioBuffer<double>& buffer, juce::Random& random, double amplitude = 0.5)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, amplitude * (2.0 * random.nextDouble() - 1.0));
}

inline bool allFinite (const juce::AudioBuffer<double>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace dsptest
