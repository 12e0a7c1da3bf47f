#include "PluginProcessor.h"

namespace
{
// A host that announces no block size gets the size most hosts use.
constexpr int fallbackBlockSize = 512;
} // namespace

void PluginProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto blockSize =
        maximumExpectedSamplesPerBlock > 0 ? maximumExpectedSamplesPerBlock : fallbackBlockSize;

    // Preparing never overlaps processing, so whatever thread this is, it is not the audio thread.
    audioThread.store (nullptr);

    processSpec.sampleRate = sampleRate;
    processSpec.maximumBlockSize = (juce::uint32) blockSize;
    processSpec.numChannels = (juce::uint32) juce::jmax (0, getMainBusNumInputChannels());

    // Long blocks would give a history of length 0, whose mean is 0/0.
    levelHistoryLength = juce::jmax (1, (int) (16.0 * std::pow (1024.0 / blockSize, 0.8)));
    levelHistory.clearQuick();
    levelHistory.insertMultiple (0, 0.0f, levelHistoryLength);

    prepareMeters (processSpec);
    allocateBlockBuffers (processSpec);

    for (const auto& identifier : parameterIDs)
        if (auto* value = valueTreeState.getRawParameterValue (identifier))
            parameterChanged (identifier, value->load());
}
