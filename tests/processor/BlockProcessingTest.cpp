/*
 * Feeds blocks of known samples to PluginProcessor and compares what comes back sample by sample.
 * With bypass on, the output has to be the input delayed by the reported latency, which makes
 * exact comparison possible: run splits a signal into blocks and expectDelayedCopy checks the
 * shift. Further tests cover damaged input, empty blocks and mono, and use small play heads to set
 * the playing flag or to raise a warning in the middle of a block.
 */
#include "common/ExpectedParameters.h"
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
using BlockProcessingTest = ProcessorTest;

// Values lie between -1 and 1 and come from a float even for double buffers, so they pass through
// either precision unrounded. A seed repeats the same signal.
template<typename Sample>
juce::AudioBuffer<Sample> noise (int channels, int length, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<Sample> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, Sample (random.nextFloat() * 2.0f - 1.0f));
    return buffer;
}

// Runs `input` through in blocks of `blockSize` and returns the output.
template<typename Sample>
juce::AudioBuffer<Sample> run (PluginProcessor& processor, const juce::AudioBuffer<Sample>& input,
                               int blockSize, bool hostBypass = false)
{
    // A copy, so the caller can still compare against input; each block below refers to this
    // buffer's memory and is processed in place.
    juce::AudioBuffer<Sample> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 128 end with one of 104.
        const auto length = juce::jmin (blockSize, output.getNumSamples() - start);
        juce::AudioBuffer<Sample> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                         length);
        if (hostBypass)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
    }

    return output;
}

// Expects exact equality, with zeros for the first `delay` samples. A delay of 0 compares two
// buffers directly. It returns void because ASSERT_EQ leaves the function at the first mismatch.
template<typename Sample>
void expectDelayedCopy (const juce::AudioBuffer<Sample>& output, const juce::AudioBuffer<Sample>& input,
                        int delay)
{
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto expected = i >= delay ? input.getSample (ch, i - delay) : Sample (0);
            ASSERT_EQ (output.getSample (ch, i), expected) << "channel " << ch << " sample " << i;
        }
}

class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        return info;
    }
};

// The block asks the play head, so a warning raised here is one raised while processing.
class WarningPlayHead : public juce::AudioPlayHead
{
public:
    explicit WarningPlayHead (stk::DSPContext& contextToWarn)
        : context (contextToWarn)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        // Raised from inside processBlock, on the thread that is processing. The empty result then
        // tells the processor that no position is known.
        context.handleError ("DelayL::setDelay: argument too big", stk::DSPContext::warning);
        return {};
    }

private:
    stk::DSPContext& context;
};
} // namespace

// Runs each bypass test once per sample type. The tests reach the fixture through this->, since
// their base class depends on the type parameter.
template<typename Sample>
class BypassTest : public ProcessorTest
{
};

using SamplePrecisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE (BypassTest, SamplePrecisions);

TYPED_TEST (BypassTest, BypassDelaysTheInputByTheReportedLatency)
{
    for (const auto& expected : expectedLatencies)
    {
        // A new processor for each rate keeps settings and delayed samples of the previous case
        // out of this one.
        this->processor = std::make_unique<PluginProcessor>();
        this->prepare (expected.sampleRate, 512);
        this->setParameter (ParamIDs::bypass, 1.0f);
        ASSERT_EQ (this->processor->getLatencySamples(), expected.samples);

        const auto input = impulse<TypeParam> (2, 512, 0);
        expectDelayedCopy (run (*this->processor, input, 512), input, expected.samples);
    }
}

TYPED_TEST (BypassTest, WithoutLatencyBypassPassesTheInputAtOnce)
{
    // Two separate ways to a latency of zero: modulation switched off, or flange switched on,
    // hence the differing values below.
    for (const auto* switchOff : { ParamIDs::modulationOn, ParamIDs::flangeOn })
    {
        this->processor = std::make_unique<PluginProcessor>();
        this->prepare (48000.0, 256);
        this->setParameter (ParamIDs::bypass, 1.0f);
        this->setParameter (switchOff, switchOff == ParamIDs::flangeOn ? 1.0f : 0.0f);
        ASSERT_EQ (this->processor->getLatencySamples(), 0);

        const auto input = noise<TypeParam> (2, 1024, 3);
        expectDelayedCopy (run (*this->processor, input, 256), input, 0);
    }
}

TYPED_TEST (BypassTest, HostBypassDelaysByTheSameLatency)
{
    this->prepare (96000.0, 128);
    const auto input = noise<TypeParam> (2, 1000, 4);
    // Here the bypass parameter is left alone and the host's own bypass call is used; it must
    // still delay by the 105 samples that belong to 96 kHz.
    expectDelayedCopy (run (*this->processor, input, 128, true), input, 105);
}

TEST_F (BlockProcessingTest, SwitchingBypassOnMidStreamContinuesTheDelayedInput)
{
    prepare (44100.0, 64);
    const auto input = noise<double> (2, 64 * 20, 5);
    auto output = input;
    juce::MidiBuffer midi;

    for (int block = 0; block < 20; ++block)
    {
        // The first ten blocks run with bypass off, yet their input must be kept: output sample
        // 640 is input sample 592, which arrived in block 9.
        if (block == 10)
            setParameter (ParamIDs::bypass, 1.0f);
        juce::AudioBuffer<double> view (output.getArrayOfWritePointers(), 2, block * 64, 64);
        processor->processBlock (view, midi);
    }

    // 640 is the first sample after the switch (10 blocks of 64), and 48 is the latency at 44.1
    // kHz.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 640; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i - 48)) << i;
}

TEST_F (BlockProcessingTest, BlocksLongerThanPreparedEqualShortBlocks)
{
    const auto input = noise<float> (2, 5000, 6);

    prepare (48000.0, 64);
    setParameter (ParamIDs::bypass, 1.0f);
    // One call with 5000 samples, though only 64 were announced. The second run needs 78 full
    // blocks and a last one of 8.
    const auto inOneGo = run (*processor, input, 5000);

    processor = std::make_unique<PluginProcessor>();
    prepare (48000.0, 64);
    setParameter (ParamIDs::bypass, 1.0f);
    const auto inSmallBlocks = run (*processor, input, 64);

    expectDelayedCopy (inOneGo, inSmallBlocks, 0);
    expectDelayedCopy (inOneGo, input, 52);
}

TEST_F (BlockProcessingTest, NonFiniteAndSubnormalInputBecomesSilence)
{
    // Modulation off brings the latency to zero, so output sample i can be compared with input
    // sample i.
    prepare (44100.0, 32);
    setParameter (ParamIDs::modulationOn, 0.0f);
    setParameter (ParamIDs::bypass, 1.0f);

    juce::AudioBuffer<float> block (2, 32);
    block.clear();
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min() };
    for (int i = 0; i < 4; ++i)
        block.setSample (0, i, bad[i]);
    // An ordinary value on the other channel has to survive, which shows that bad samples are
    // replaced one by one and the block is not simply muted.
    block.setSample (1, 5, 0.5f);

    juce::MidiBuffer midi;
    processor->processBlock (block, midi);

    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (block.getSample (0, i), 0.0f) << i;
        EXPECT_EQ (block.getSample (1, i), i == 5 ? 0.5f : 0.0f) << i;
    }
}

TEST_F (BlockProcessingTest, AnEmptyBlockOnlyUpdatesThePlayingFlag)
{
    prepare (44100.0, 512);
    PlayingHead playHead;
    processor->setPlayHead (&playHead);

    juce::AudioBuffer<double> empty (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);

    EXPECT_TRUE (processor->hostIsPlaying.load());
    EXPECT_EQ (processor->getPeakLevel (1, 0), -60.0f) << "no level was measured";

    // With no play head to ask, the flag has to fall back to false, even for a block without
    // samples.
    processor->setPlayHead (nullptr);
    processor->processBlock (empty, midi);
    EXPECT_FALSE (processor->hostIsPlaying.load());
}

TEST_F (BlockProcessingTest, MonoRunsOnTheOneChannel)
{
    prepare (48000.0, 128, 1);
    setParameter (ParamIDs::bypass, 1.0f);
    const auto input = noise<float> (1, 512, 7);
    expectDelayedCopy (run (*processor, input, 128), input, 52);
}

// An offline render on the thread that built the processor: still nothing is printed from the
// audio path; the message thread's next service tick prints it.
TEST_F (BlockProcessingTest, WarningsWhileProcessingArePrintedByTheServiceTick)
{
    prepare (48000.0, 64);
    WarningPlayHead playHead (processor->stkContext);
    processor->setPlayHead (&playHead);
    juce::MidiBuffer midi;

    // Both processBlock overloads take the same route, so each gets its own capture before and
    // after the tick.
    for (const auto doublePrecision : { true, false })
    {
        juce::AudioBuffer<double> doubleBlock (2, 64);
        juce::AudioBuffer<float> floatBlock (2, 64);
        doubleBlock.clear();
        floatBlock.clear();

        testing::internal::CaptureStderr();
        if (doublePrecision)
            processor->processBlock (doubleBlock, midi);
        else
            processor->processBlock (floatBlock, midi);
        EXPECT_EQ (testing::internal::GetCapturedStderr(), "") << (doublePrecision ? "double" : "float");

        testing::internal::CaptureStderr();
        // Called directly, so the test needs no running message loop.
        processor->timerCallback (PluginProcessor::serviceTimer);
        // The exact text also shows that the warning is printed once and that nothing from the
        // first pass is left for the second.
        EXPECT_EQ (testing::internal::GetCapturedStderr(), "\nDelayL::setDelay: argument too big\n\n")
            << (doublePrecision ? "double" : "float");
    }

    // playHead is a local and goes before the fixture's processor does, so the pointer must be
    // cleared first.
    processor->setPlayHead (nullptr);
}
