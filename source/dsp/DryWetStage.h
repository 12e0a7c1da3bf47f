#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder until the dry/wet stage is built: the output is the wet block.
class DryWetStage
{
public:
    DryWetStage() = default;

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        wet.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    }
    void loadWet (const juce::AudioBuffer<double>& block) { wet.makeCopyOf (block, true); }
    void process (juce::AudioBuffer<double>& io) { io.makeCopyOf (wet, true); }

private:
    juce::AudioBuffer<double> wet;
};
