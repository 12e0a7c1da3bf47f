// The straightforward form of the dry/wet stage, kept to check the fast one against.

#include "dsp/DryWetStage.h"

DryWetStage::DryWetStage()
    : wetBuffer (2, 4096)
{
    // The mixer is given the same values that appliedMix and appliedRule hold. applySettings
    // compares against those two, so a mismatch here would hide a needed change.
    mixer.setWetMixProportion (appliedMix);
    mixer.setMixingRule (appliedRule);
    mixer.setWetLatency (0.0);
}

void DryWetStage::prepare (const juce::dsp::ProcessSpec& setup)
{
    // The mixer needs room for one channel and one sample at least.
    preparedSpec = { setup.sampleRate, juce::jmax (setup.maximumBlockSize, (juce::uint32) 1),
                     juce::jmax (setup.numChannels, (juce::uint32) 1) };

    // Allocating the full block here lets loadWetBlock resize within this storage for blocks up to
    // the prepared size.
    wetBuffer.setSize ((int) setup.numChannels, (int) setup.maximumBlockSize);
    wetBuffer.clear();

    // The settings go in before the reset, which snaps the mixer's gains to their targets. The
    // first block then starts at the right mix instead of gliding to it.
    applySettings();
    mixer.prepare (preparedSpec);
    mixer.reset();
}

// Takes the dry share: 0.25 stores a wet mix of 0.75. The value only reaches the mixer at the next
// applySettings, on the thread that calls process.
void DryWetStage::setMixInverse (float x) noexcept
{
    mix.store (juce::jlimit (0.0, 1.0, (double) (1.0f - x)), std::memory_order_relaxed);
}

void DryWetStage::setMixingRule (juce::dsp::DryWetMixingRule newRule) noexcept
{
    rule.store (newRule, std::memory_order_relaxed);
}

void DryWetStage::loadWetBlock (const juce::AudioBuffer<double>& wet) noexcept
{
    // Old contents are not kept and existing storage is reused if it is large enough. The new
    // samples are undefined until the clear or the copy below.
    wetBuffer.setSize (wet.getNumChannels(), wet.getNumSamples(), false, false, true);

    if (wet.hasBeenCleared())
    {
        wetBuffer.clear();
        return;
    }

    for (int channel = 0; channel < wet.getNumChannels(); ++channel)
        wetBuffer.copyFrom (channel, 0, wet, channel, 0, wet.getNumSamples());
}

void DryWetStage::process (juce::AudioBuffer<double>& io) noexcept
{
    // prepare never stores a block size below 1, so 0 means it has not run. A zero step would also
    // keep the loop below from ever advancing.
    if (preparedSpec.maximumBlockSize == 0)
        return;

    applySettings();

    const auto numChannels =
        (size_t) juce::jmin (io.getNumChannels(), wetBuffer.getNumChannels(), (int) preparedSpec.numChannels);
    const auto numSamples = (size_t) juce::jmin (io.getNumSamples(), wetBuffer.getNumSamples());

    if (numChannels == 0 || numSamples == 0)
        return;

    const auto dry = juce::dsp::AudioBlock<double> (io).getSubsetChannelBlock (0, numChannels);
    auto wet = juce::dsp::AudioBlock<double> (wetBuffer).getSubsetChannelBlock (0, numChannels);

    // The mixer holds one prepared block of dry samples at a time.
    for (size_t start = 0; start < numSamples; start += preparedSpec.maximumBlockSize)
    {
        // With 512 prepared, a block of 1200 samples is mixed as 512, 512 and 176.
        const auto length = juce::jmin ((size_t) preparedSpec.maximumBlockSize, numSamples - start);
        // The dry samples must be pushed before the matching wet ones are mixed. The mix is
        // written over the wet buffer, so the input stays intact until the final copy.
        mixer.pushDrySamples (dry.getSubBlock (start, length));
        mixer.mixWetSamples (wet.getSubBlock (start, length));
    }

    // The block named dry refers to the samples of io, so this copy puts the mix into the caller's
    // buffer. It is not needed when the caller passed the wet buffer itself.
    if (&io != &wetBuffer)
        dry.getSubBlock (0, numSamples).copyFrom (wet.getSubBlock (0, numSamples));
}

void DryWetStage::applySettings() noexcept
{
    const auto newMix = mix.load (std::memory_order_relaxed);
    const auto newRule = rule.load (std::memory_order_relaxed);

    if (newMix != appliedMix)
    {
        appliedMix = newMix;
        mixer.setWetMixProportion (appliedMix);
    }

    if (newRule != appliedRule)
    {
        appliedRule = newRule;
        mixer.setMixingRule (appliedRule);
    }
}
