#pragma once

#include "dsp/PolyphaseFir.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// A factor-2 path to a higher rate and back: up by holding each sample (in single precision, no
// interpolation filter), down through a windowed-sinc decimator per channel. One or two channels.
class PolyphaseResampler
{
public:
    PolyphaseResampler() = default;

    // Sizes everything for the setup's channels and maximum block, designs the decimators and
    // clears the hold and the rings.
    void prepare (const juce::dsp::ProcessSpec& setup);

    // Holds every input sample for `factor` output samples; `out` gets exactly
    // trunc (in length x factor) samples and must have room for them.
    void processFractional (const juce::AudioBuffer<double>& in, juce::AudioBuffer<double>& out);

    // Decimates `highRate` into `out`: factor input samples per output sample, out's length
    // output samples.
    void process (juce::AudioBuffer<double>& out, const juce::AudioBuffer<double>& highRate);

    unsigned int getFactor() const noexcept { return (unsigned int) factor; }
    const PolyphaseFir& getFir (int channel) const noexcept { return firs[channel == 1 ? 1 : 0]; }

private:
    struct HoldState
    {
        float held = 0.0f;
        double phase = 1.0;
        int ringIndex = 0;
    };

    float factor = 2.0f, inverseFactor = 0.5f;
    float relativeCutoff = 0.43f;
    int firOrder = 80;
    juce::OwnedArray<HoldState> holdStates;
    juce::AudioBuffer<float> work, lowRateCopy;
    PolyphaseFir firs[2];
    juce::dsp::ProcessSpec setup { 44100.0, 512, 1 };
};
