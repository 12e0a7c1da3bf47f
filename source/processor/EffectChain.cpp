#include "PluginProcessor.h"

void PluginProcessor::processEffectChain (juce::AudioBuffer<double>& block)
{
    // The stages of the chain are not built yet: the block passes unchanged.
    juce::ignoreUnused (block);
}
