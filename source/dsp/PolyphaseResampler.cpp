/*
 * Raises the rate of a block by repeating samples, and brings a high-rate block back down with one
 * decimator per channel. prepare has to run before either direction, because it sizes the buffers
 * that bound processFractional and designs the filters process uses. The hold state and the
 * decimators' rings carry over between blocks, so blocks must arrive in order.
 */
#include "PolyphaseResampler.h"

void PolyphaseResampler::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;
    const auto channels = (int) setup.numChannels;

    holdStates.clear();
    for (int c = 0; c < channels; ++c)
        holdStates.add (new HoldState());

    const auto highRateLength = (int) ((float) setup.maximumBlockSize * factor);
    work.setSize (channels, highRateLength);
    work.clear();
    lowRateCopy.setSize (channels, (int) setup.maximumBlockSize);
    lowRateCopy.clear();

    // Relative to the low rate: 0.43 x 44100 Hz gives 18963 Hz, below that rate's Nyquist
    // frequency of 22050 Hz.
    const auto cutoff = (double) relativeCutoff * setup.sampleRate;
    firs[0].design (setup.sampleRate, cutoff, (std::size_t) factor, firOrder);
    if (channels == 2)
        firs[1].design (setup.sampleRate, cutoff, (std::size_t) factor, firOrder);
}

void PolyphaseResampler::processFractional (const juce::AudioBuffer<double>& in,
                                            juce::AudioBuffer<double>& out)
{
    const auto channels = juce::jmin (in.getNumChannels(), holdStates.size(), work.getNumChannels());
    // Input beyond the prepared block length is dropped, so the copy stays within lowRateCopy.
    const auto inLength = juce::jmin (in.getNumSamples(), lowRateCopy.getNumSamples());
    const auto n = juce::jmin ((int) ((float) inLength * factor), work.getNumSamples());
    const auto step = (double) inverseFactor;

    for (int c = 0; c < channels; ++c)
    {
        auto* copy = lowRateCopy.getWritePointer (c);
        const auto* source = in.getReadPointer (c);
        for (int i = 0; i < inLength; ++i)
            copy[i] = (float) source[i];

        auto& state = *holdStates.getUnchecked (c);
        auto* held = work.getWritePointer (c);
        auto phase = state.phase;
        auto value = state.held;
        auto next = 0;

        for (int j = 0; j < n; ++j)
        {
            // The phase starts at 1, so the first output takes the first input. With a step of
            // 0.5, inputs a, b come out as a, a, b, b and the phase is back at 1 for the next
            // block.
            while (phase >= 1.0)
            {
                value = next < inLength ? copy[next] : value;
                ++next;
                phase -= 1.0;
            }
            held[j] = value;
            phase += step;
        }

        state.phase = phase;
        state.held = value;

        if (c < out.getNumChannels())
        {
            auto* destination = out.getWritePointer (c);
            for (int j = 0; j < juce::jmin (n, out.getNumSamples()); ++j)
                destination[j] = (double) held[j];
        }
    }
}

void PolyphaseResampler::process (juce::AudioBuffer<double>& out, const juce::AudioBuffer<double>& highRate)
{
    const auto channels = highRate.getNumChannels();
    if (channels != 1 && channels != 2)
        return;

    const auto ratio = (int) getFactor();
    // Only whole output samples are made: 1023 high-rate samples at ratio 2 give at most 511.
    const auto count = juce::jmin (out.getNumSamples(), highRate.getNumSamples() / juce::jmax (1, ratio));

    for (int c = 0; c < juce::jmin (channels, out.getNumChannels()); ++c)
        firs[c].process (highRate.getReadPointer (c), out.getWritePointer (c), (std::size_t) count);
}
