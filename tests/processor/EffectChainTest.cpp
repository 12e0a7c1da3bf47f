#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
class EffectChainTest : public ProcessorTest
{
protected:
    void prepareWithModelNow (double rate, int block, int channels = 2)
    {
        prepare (rate, block, channels);
        processor->dimmingEnabled.store (0.0f);
    }

    juce::AudioBuffer<double> run (const juce::AudioBuffer<double>& input, int blockSize)
    {
        auto output = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<double> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                             juce::jmin (blockSize, output.getNumSamples() - start));
            processor->processBlock (block, midi);
        }
        return output;
    }
};

juce::AudioBuffer<double> noise (int channels, int length, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<double> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, random.nextDouble() - 0.5);
    return buffer;
}

double largestDifference (const juce::AudioBuffer<double>& output, const juce::AudioBuffer<double>& input,
                          int delay, double gain, int from)
{
    auto largest = 0.0;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = from; i < output.getNumSamples(); ++i)
        {
            const auto expected = i >= delay ? gain * input.getSample (ch, i - delay) : 0.0;
            largest = juce::jmax (largest, std::abs (output.getSample (ch, i) - expected));
        }
    return largest;
}
} // namespace

TEST_F (EffectChainTest, ThruPassesTheInputDelayedByTheReportedLatency)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto blockSize : { 64, 512 })
        {
            processor = std::make_unique<PluginProcessor>();
            prepareWithModelNow (rate, blockSize);
            setParameter (ParamIDs::tapeMode, 1.0f);

            const auto input = noise (2, 8192, 1);
            const auto output = run (input, blockSize);
            EXPECT_LT (largestDifference (output, input, processor->getLatencySamples(), 1.0, 0), 1e-6)
                << rate << " Hz, block " << blockSize;
        }
}

TEST_F (EffectChainTest, ThruWithoutLatencyPassesTheInputAtOnce)
{
    prepareWithModelNow (48000.0, 256);
    setParameter (ParamIDs::modulationOn, 0.0f);
    setParameter (ParamIDs::tapeMode, 1.0f);
    ASSERT_EQ (processor->getLatencySamples(), 0);

    const auto input = noise (2, 4096, 2);
    EXPECT_LT (largestDifference (run (input, 256), input, 0, 1.0, 0), 1e-6);
}

TEST_F (EffectChainTest, InputGainScalesTheThruSignal)
{
    prepareWithModelNow (48000.0, 256);
    setParameter (ParamIDs::tapeMode, 1.0f);
    setParameter (ParamIDs::input, 6.0f);

    const auto input = noise (2, 4096, 3);
    const auto output = run (input, 256);
    // The first block ramps to the new gain.
    EXPECT_LT (largestDifference (output, input, 52, std::pow (10.0, 0.3), 512), 1e-6);
}

TEST_F (EffectChainTest, PolarityFlipIsTheExactNegation)
{
    const auto input = noise (2, 4096, 4);

    prepareWithModelNow (44100.0, 512);
    const auto plain = run (input, 512);

    processor = std::make_unique<PluginProcessor>();
    prepareWithModelNow (44100.0, 512);
    setParameter (ParamIDs::polarity, 1.0f);
    const auto flipped = run (input, 512);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (flipped.getSample (ch, i), -plain.getSample (ch, i)) << ch << ":" << i;
}

TEST_F (EffectChainTest, TheTapePathRunsOnAMonoLayout)
{
    prepareWithModelNow (48000.0, 512, 1);
    const auto input = noise (1, 48000, 5);
    const auto output = run (input, 512);

    auto energy = 0.0;
    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        ASSERT_TRUE (std::isfinite (output.getSample (0, i)));
        energy += output.getSample (0, i) * output.getSample (0, i);
    }
    EXPECT_GT (energy, 0.0);
}

TEST_F (EffectChainTest, ThruSkipsTheTapeStagesButNotTheOutputGain)
{
    prepareWithModelNow (48000.0, 256);
    setParameter (ParamIDs::tapeMode, 1.0f);
    setParameter (ParamIDs::hiss, 100.0f);
    setParameter (ParamIDs::loFiOn, 1.0f);
    setParameter (ParamIDs::output, -6.0f);

    const auto input = noise (2, 4096, 6);
    EXPECT_LT (largestDifference (run (input, 256), input, 52, std::pow (10.0, -0.3), 512), 1e-6);
}
