/*
 * Runs two drive stages in series behind one drive control and compares the pair with two K_726
 * units fed by hand. The first stage takes the drive up to 1 and the second what lies above it.
 * Preparing the pair bypasses both stages, so a test that wants driven output sets the drive
 * afterwards. The DC cut-off is shared by the whole process, hence the reset before and after each
 * test.
 */
#include "dsp/DriveStagePair.h"
#include "processor/ProcessWideSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class DriveStagePairTest : public testing::Test
{
protected:
    void SetUp() override { resetProcessWideSettings(); }
    void TearDown() override { resetProcessWideSettings(); }

    stk::DSPContext context;
};

// Values span -1.2 to 1.2, a little past the point where the cubic curve clips. The generator
// comes in by reference, so successive blocks differ.
juce::AudioBuffer<double> randomBlock (juce::Random& random, int channels, int samples)
{
    juce::AudioBuffer<double> block (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            block.setSample (c, i, random.nextDouble() * 2.4 - 1.2);
    return block;
}
} // namespace

TEST_F (DriveStagePairTest, TheFirstStageTakesTheRangeUpToOne)
{
    // An excess of 0.00005 stays under a stage's own threshold of 0.0001, so 1.00005 leaves the
    // second stage off; 3.0 leaves an excess of 2, which is limited to 1.
    const struct
    {
        float x;
        bool firstActive;
        float firstDrive;
        bool secondActive;
        float secondDrive;
    } cases[] = {
        { 0.0f, false, 0.0f, false, 0.0f }, { 0.5f, true, 0.5f, false, 0.0f },
        { 1.0f, true, 1.0f, false, 0.0f },  { 1.00005f, true, 1.0f, false, 0.0f },
        { 1.5f, true, 1.0f, true, 0.5f },   { 2.0f, true, 1.0f, true, 1.0f },
        { 3.0f, true, 1.0f, true, 1.0f },
    };

    for (const auto& c : cases)
    {
        DriveStagePair pair (context, 15.0);
        pair.setDrive (c.x);
        EXPECT_EQ (pair.getFirst().isActive(), c.firstActive) << c.x;
        EXPECT_EQ (pair.getFirst().getDrive(), c.firstDrive) << c.x;
        EXPECT_EQ (pair.getSecond().isActive(), c.secondActive) << c.x;
        EXPECT_FLOAT_EQ (pair.getSecond().getDrive(), c.secondDrive) << c.x;
    }
}

TEST_F (DriveStagePairTest, PreparationLeavesBothCubicAndBypassedWithItsCutoff)
{
    DriveStagePair pair (context, 15.0);
    // Both stages would come out active below if preparation kept this drive.
    pair.setDrive (2.0f);
    pair.prepare ({ 48000.0, 512, 2 });

    for (const auto* stage : { &pair.getFirst(), &pair.getSecond() })
    {
        EXPECT_EQ (stage->getMode(), 0);
        EXPECT_FALSE (stage->isActive());
    }
    EXPECT_EQ (driveDcCutoffGlobal.load(), 15.0f);

    juce::Random random (1);
    auto block = randomBlock (random, 2, 256);
    const auto dry = block;
    pair.process (block);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (block.getSample (c, i), dry.getSample (c, i));
}

TEST_F (DriveStagePairTest, RunsTheStagesInSeriesChannelByChannelForAnyBlockSize)
{
    for (const auto blockSize : { 1, 7, 64, 512, 4096 })
    {
        const juce::dsp::ProcessSpec setup { 44100.0, (juce::uint32) blockSize, 2 };
        DriveStagePair pair (context, 15.0);
        K_726 first (context), second (context);
        pair.prepare (setup);
        for (auto* stage : { &first, &second })
            stage->prepare (setup);

        // Has to follow prepare(), which would put the pair back into bypass.
        pair.setDrive (1.7f);
        first.setDrive (1.0f);
        // Written as a float subtraction because 0.7f differs from it in the last bits, and the
        // outputs must match exactly.
        second.setDrive (1.7f - 1.0f);

        juce::Random random (blockSize);
        // The 0.6 s ramp takes 26460 steps at this rate, so the 120000 or more values of each run
        // cover both the ramp and the steady drive after it.
        for (int done = 0; done < 60000; done += blockSize)
        {
            auto block = randomBlock (random, 2, blockSize);
            auto expected = block;
            pair.process (block);

            // The channel loop must be the outer one: both channels share one ramp, which moves on
            // with each value.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                {
                    auto x = expected.getSample (c, i);
                    first.process (x, c);
                    second.process (x, c);
                    ASSERT_EQ (block.getSample (c, i), x) << "block " << blockSize << ", channel " << c;
                }
        }
    }
}

TEST_F (DriveStagePairTest, StaysFiniteUnderRandomUse)
{
    juce::Random random (77);
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto blockSize : { 1, 7, 64, 512, 4096 })
        {
            context.setSampleRate (rate);
            DriveStagePair pair (context, 15.0);
            pair.prepare ({ rate, (juce::uint32) blockSize, 2 });

            for (int round = 0; round < 20; ++round)
            {
                pair.setDrive (random.nextFloat() * 2.5f);
                auto block = randomBlock (random, 2, blockSize);
                // nextInt leaves out the upper end of its range, so the gains run from 1e-3 to
                // 1e6.
                block.applyGain (std::pow (10.0f, (float) random.nextInt ({ -3, 7 })));
                pair.process (block);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        ASSERT_TRUE (std::isfinite (block.getSample (c, i)));
            }
        }
}
