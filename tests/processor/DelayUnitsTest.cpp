/*
 * Drives the whole processor block by block and then reads its delay units directly: the echo time
 * in use, whether the last block was skipped, and how loud a silent input comes out. Each test
 * prepares the processor before its first block. Parameters set before that must reach the units
 * through preparation, while one set between blocks must take hold during playback.
 */
#include "processor/ProcessorTestSupport.h"

#include <algorithm>

using namespace k530test;

namespace
{
class DelayUnitsTest : public ProcessorTest
{
protected:
    void processBlocks (int count, int length)
    {
        // The fixed seed restarts the same noise on each call, within 0.125 of zero.
        juce::Random random (12);
        juce::MidiBuffer midi;
        for (int block = 0; block < count; ++block)
        {
            juce::AudioBuffer<double> buffer (2, length);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (ch, i, 0.25 * (random.nextDouble() - 0.5));
            processor->processBlock (buffer, midi);
        }
    }
};
} // namespace

TEST_F (DelayUnitsTest, TheEchoTimeSetInPreparationIsThereFromTheFirstBlock)
{
    // A fresh processor's units first hear of the echo time from the preparation itself.
    const struct
    {
        float speedBefore; // below 0: left at its default ("7.5 Ips")
        double seconds;
    } cases[] = { { -1.0f, 0.25 }, { 1.0f, 0.125 }, { 2.0f, 0.0625 } };

    for (const auto& c : cases)
    {
        processor = std::make_unique<PluginProcessor>();
        setParameter (ParamIDs::delayOn, 1.0f);
        if (c.speedBefore >= 0.0f)
            setParameter (ParamIDs::delaySpeed, c.speedBefore);
        prepare (48000.0, 512);
        processBlocks (1, 512);

        // All three times are powers of two, which a double holds exactly, so EXPECT_EQ can demand
        // the final value after a single block and leaves no room for a glide.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (processor->delayUnits[0]->getEchoLine (ch).getCurrentDelaySeconds(), c.seconds)
                << "speed before " << c.speedBefore;
    }
}

TEST_F (DelayUnitsTest, TheSecondUnitStopsItsWetPathOnceItsBlendHasFallen)
{
    for (const auto blockSize : { 32, 512 })
    {
        prepare (48000.0, blockSize);
        processBlocks (1, blockSize);
        EXPECT_FALSE (processor->delayUnits[1]->skippedLastBlock()) << "the blend starts at 1";

        // 10 ms of blend ramp, then 50 ms of mixer ramp.
        processBlocks (4800 / blockSize, blockSize);
        // Both ramps take 2880 samples at 48 kHz. The call above ran 150 blocks of 32 (4800
        // samples) or 9 of 512 (4608), so they are over in either case.
        EXPECT_TRUE (processor->delayUnits[1]->skippedLastBlock()) << blockSize;
    }
}

TEST_F (DelayUnitsTest, SwitchedOnLaterTheDelayKeepsSilenceSilent)
{
    // The first time the user switches it on, the delay runs for the first time since preparation.
    for (const auto feedback : { 0.0f, 50.0f })
    {
        processor = std::make_unique<PluginProcessor>();
        setParameter (ParamIDs::delayFeedback, feedback);
        prepare (48000.0, 512);

        juce::MidiBuffer midi;
        auto peak = 0.0;
        for (int block = 0; block < 3 * 48000 / 512; ++block)
        {
            // Block 93 of 281, about one second in, which leaves two seconds for echoes and
            // feedback to build up.
            if (block == 48000 / 512)
                setParameter (ParamIDs::delayOn, 1.0f);
            juce::AudioBuffer<double> buffer (2, 512);
            buffer.clear();
            processor->processBlock (buffer, midi);
            peak = std::max ({ peak, buffer.getMagnitude (0, 0, 512), buffer.getMagnitude (1, 0, 512) });
        }
        EXPECT_LT (peak, 1.0e-6) << "feedback " << feedback;
    }
}
