// The straightforward form of the modulated delay, kept to check the fast one against.

#include "dsp/ModDelay.h"

ModDelay::ModDelay()
{
    // No table size is given, so the oscillator calls the sine itself for each sample.
    lfo.initialise ([] (double x) { return std::sin (x); });
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
    mixer.setWetMixProportion (mix.load());
    update();
}

// Must be called after a change of rate, depth, mix, gain or bypass. Bypass sets neutral targets,
// a still LFO, no depth, no wet share and unity gain, so process keeps running and glides there.
void ModDelay::update() noexcept
{
    const auto off = bypassed.load (std::memory_order_relaxed);
    frequencyTarget.store (off ? 0.0 : rate.load (std::memory_order_relaxed), std::memory_order_relaxed);
    depthTarget.store (off ? 0.0 : depth.load (std::memory_order_relaxed), std::memory_order_relaxed);
    mixTarget.store (off ? 0.0 : juce::jlimit (0.0, 1.0, mix.load (std::memory_order_relaxed)),
                     std::memory_order_relaxed);
    gainTarget.store (off ? 1.0 : gain.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void ModDelay::prepareFor (const juce::dsp::ProcessSpec& newSetup, double maximumDelaySeconds)
{
    setup = newSetup;
    // At least 1, because process steps through a block by this amount and would never finish with
    // 0.
    setup.maximumBlockSize = juce::jmax (1u, setup.maximumBlockSize);

    for (auto& line : lines)
        line.prepare (setup, maximumDelaySeconds);

    // Two channels whatever the layout: a mono block mixes its one channel.
    mixer.prepare ({ setup.sampleRate, setup.maximumBlockSize, 2 });
    lfo.prepare (setup);
    lfoBuffer.setSize (1, (int) setup.maximumBlockSize);
}

void ModDelay::setSmoothing (float amount) noexcept
{
    for (auto& line : lines)
        line.setSmoothing (amount);
}

// Needs prepareFor first, for the sample rate. The targets are taken before the mixer's reset, so
// it starts at the wanted mix.
void ModDelay::reset()
{
    takeTargets();

    for (auto& line : lines)
    {
        line.clear();
        line.setDelayMs ((float) baseDelayMs.load());
        // Jumps straight to the base delay just set, so the line does not glide there audibly.
        line.snapToTarget();
    }

    lfo.reset();
    mixer.reset();

    // At 48000 Hz the depth ramp takes 2400 samples and the gain ramp 4800. Both start at their
    // targets.
    depthRamp.reset ((int) std::floor (setup.sampleRate * 0.05));
    depthRamp.setCurrentAndTargetValue (depthTarget.load());
    gainRamp.reset ((int) std::floor (setup.sampleRate * 0.1));
    gainRamp.setCurrentAndTargetValue (gainTarget.load());
}

void ModDelay::takeTargets() noexcept
{
    lfo.setFrequency (frequencyTarget.load (std::memory_order_relaxed));
    depthRamp.setTargetValue (depthTarget.load (std::memory_order_relaxed));
    gainRamp.setTargetValue (gainTarget.load (std::memory_order_relaxed));

    const auto wet = mixTarget.load (std::memory_order_relaxed);
    if (wet != appliedMix)
    {
        appliedMix = wet;
        mixer.setWetMixProportion (wet);
    }
}

void ModDelay::process (juce::AudioBuffer<double>& buffer) noexcept
{
    takeTargets();

    // There are only two delay lines, so further channels are left as they are.
    const auto numChannels = juce::jmin (2, buffer.getNumChannels());
    if (numChannels == 0)
        return;

    // Longer blocks than prepared go through in pieces the mixer and the LFO have room for.
    juce::dsp::AudioBlock<double> whole (buffer.getArrayOfWritePointers(), (size_t) numChannels,
                                         (size_t) buffer.getNumSamples());
    const auto chunk = (size_t) setup.maximumBlockSize;

    for (size_t start = 0; start < whole.getNumSamples(); start += chunk)
        processChunk (whole.getSubBlock (start, juce::jmin (chunk, whole.getNumSamples() - start)));
}

void ModDelay::processChunk (juce::dsp::AudioBlock<double> block) noexcept
{
    const auto n = (int) block.getNumSamples();

    // The ramp moves by the whole chunk and is read once below, so the depth is constant within a
    // chunk.
    depthRamp.skip (n);
    // The lines overwrite the block in place, so the dry samples have to be handed over first.
    mixer.pushDrySamples (block);

    auto* swing = lfoBuffer.getWritePointer (0);
    // The oscillator adds its output to what the buffer holds, so the last chunk's values must be
    // cleared.
    juce::FloatVectorOperations::clear (swing, n);
    auto lfoBlock = juce::dsp::AudioBlock<double> (lfoBuffer).getSubBlock (0, (size_t) n);
    lfo.process (juce::dsp::ProcessContextReplacing<double> (lfoBlock));

    // The delay time per sample, the same for both lines.
    const auto d = (double) (float) depthRamp.getCurrentValue();
    const auto base = baseDelayMs.load (std::memory_order_relaxed);
    // The swing is a share of the base: 10 ms with a depth of 0.3 sweeps between 7 and 13 ms. Each
    // step is rounded to float, which is part of the result to be matched.
    for (int i = 0; i < n; ++i)
        swing[i] = (double) (float) ((double) (float) (base * (swing[i] * d)) + base);

    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        auto& line = lines[c];
        auto* samples = block.getChannelPointer (c);
        for (int i = 0; i < n; ++i)
        {
            line.setDelayMs ((float) swing[i]);
            line.processSample (samples[i]);
        }
    }

    // The gain reaches only the wet signal, as the dry samples were stored earlier. It is constant
    // over the chunk.
    gainRamp.skip (n);
    const auto g = gainRamp.getCurrentValue();
    if (g != 1.0)
        block.multiplyBy (g);

    mixer.mixWetSamples (block);
}
