#pragma once

#include "common/TestSupport.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessWideSettings.h"

namespace k530test
{
// Process-wide settings as a fresh host process has them, before and after a test.
struct FreshProcessWideSettings
{
    FreshProcessWideSettings() { resetProcessWideSettings(); }
    ~FreshProcessWideSettings() { resetProcessWideSettings(); }
};

// A processor of its own in a preset folder of its own, prepared as a host prepares it.
class ProcessorTest : public ::testing::Test
{
protected:
    void prepare (double sampleRate, int blockSize, int channels = 2)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (processor->setBusesLayout (layout));
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        makeRepeatable (*processor);
    }

    // Two processors fed the same give the same: the engine's random numbers start from one
    // seed, and its drift clock stands still after the first block.
    static void makeRepeatable (PluginProcessor& p)
    {
        p.engineBlock.setRandomSeed (530);
        p.engineBlock.setClock ([] { return (juce::uint32) 1000000; });
    }

    void setParameter (const char* identifier, float value)
    {
        auto* parameter = processor->valueTreeState.getParameter (identifier);
        ASSERT_NE (parameter, nullptr) << identifier;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    FreshProcessWideSettings freshSettings;
    ScopedSharedDocuments documents;
    std::unique_ptr<PluginProcessor> processor = std::make_unique<PluginProcessor>();
};

// One impulse per channel at `position`, in a block of `length` samples.
template<typename Sample>
juce::AudioBuffer<Sample> impulse (int channels, int length, int position)
{
    juce::AudioBuffer<Sample> buffer (channels, length);
    buffer.clear();
    for (int ch = 0; ch < channels; ++ch)
        buffer.setSample (ch, position, Sample (1));
    return buffer;
}
} // namespace k530test
