/*
 * Checks a stage that blends a dry block, given to process(), with a wet block loaded just before.
 * The control runs backwards: the mix is 1 minus the limited inverse, and an untouched stage gives
 * the wet block alone. A mixing rule then turns the mix into one gain for each side. Settings made
 * before prepare() hold from the first sample, so whole blocks can be compared; a change made
 * later is given several blocks to arrive.
 */
#include "common/AllocationCounter.h"
#include "FilterMeasurement.h"

#include "dsp/DryWetStage.h"

#include <gtest/gtest.h>

using namespace dsptest;
using k530test::ScopedAllocationCounter;
using Rule = juce::dsp::DryWetMixingRule;

namespace
{
// With the same value in each sample, the gain of a side can be read straight from the output.
juce::AudioBuffer<double> constant (double value, int numChannels, int numSamples)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
    return buffer;
}

// The block that comes out when `dry` and `wet` go in.
juce::AudioBuffer<double> mixOf (DryWetStage& stage, const juce::AudioBuffer<double>& dry,
                                 const juce::AudioBuffer<double>& wet)
{
    juce::AudioBuffer<double> io;
    io.makeCopyOf (dry);
    // Loading comes first, since process() overwrites the dry samples in io with the mix.
    stage.loadWetBlock (wet);
    stage.process (io);
    return io;
}
} // namespace

TEST (DryWetStage, ByDefaultTheOutputIsTheWetBlock)
{
    DryWetStage stage;
    stage.prepare (setupFor (48000, 512));

    juce::Random random (1);
    juce::AudioBuffer<double> dry (2, 512), wet (2, 512);
    fillWithNoise (dry, random);
    fillWithNoise (wet, random);
    const auto out = mixOf (stage, dry, wet);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (out.getSample (c, i), wet.getSample (c, i));
}

TEST (DryWetStage, MixInverseIsLimitedToTheUnitRange)
{
    // The inverse is limited to the range from 0 to 1 and then taken from 1, so 1.5 gives a mix of
    // 0 and -0.5 a mix of 1.
    const struct
    {
        float inverse;
        double mix;
    } cases[] = {{1.0f, 0.0}, {1.5f, 0.0}, {-0.5f, 1.0}, {0.25f, 0.75}, {0.0f, 1.0}};

    for (const auto& c : cases)
    {
        DryWetStage stage;
        stage.setMixInverse (c.inverse);
        stage.prepare (setupFor (44100, 64));
        EXPECT_EQ (stage.getMix(), c.mix);

        const auto out = mixOf (stage, constant (1.0, 2, 64), constant (-2.0, 2, 64));
        // For an inverse of 0.25 the dry part gives 0.25 and the wet part -1.5, together -1.25.
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR (out.getSample (1, i), (1.0 - c.mix) - 2.0 * c.mix, 1.0e-12) << c.inverse;
    }
}

TEST (DryWetStage, MixingRulesAtHalfMix)
{
    // The square root of a half to the power 1.5 is about 0.5946, or -4.5 dB.
    const auto quarterPower = std::pow (std::sqrt (0.5), 1.5);
    const struct
    {
        // Halfway is where the rules are told apart by level: balanced leaves both sides at full
        // gain, linear halves both.
        Rule rule;
        double dryGain, wetGain;
    } cases[] = {
        {Rule::linear, 0.5, 0.5},
        {Rule::balanced, 1.0, 1.0},
        {Rule::sin3dB, std::sqrt (0.5), std::sqrt (0.5)},
        {Rule::sin4p5dB, quarterPower, quarterPower},
        {Rule::sin6dB, 0.5, 0.5},
        {Rule::squareRoot3dB, std::sqrt (0.5), std::sqrt (0.5)},
        {Rule::squareRoot4p5dB, quarterPower, quarterPower},
    };

    for (const auto rate : testRates)
        for (const auto& c : cases)
        {
            DryWetStage stage;
            stage.setMixInverse (0.5f);
            stage.setMixingRule (c.rule);
            stage.prepare (setupFor (rate, 256));

            // One side is silent in each run, so the output is the gain of the other side alone.
            const auto dryOnly = mixOf (stage, constant (1.0, 2, 256), constant (0.0, 2, 256));
            const auto wetOnly = mixOf (stage, constant (0.0, 2, 256), constant (1.0, 2, 256));

            // Steps of 51 take in the first sample as well as the last, 255.
            for (int i = 0; i < 256; i += 51)
            {
                EXPECT_NEAR (dryOnly.getSample (0, i), c.dryGain, 1.0e-12) << (int) c.rule;
                EXPECT_NEAR (wetOnly.getSample (1, i), c.wetGain, 1.0e-12) << (int) c.rule;
            }
        }
}

TEST (DryWetStage, AClearedWetBlockLeavesOnlyTheDryPart)
{
    DryWetStage stage;
    stage.setMixInverse (0.5f);
    stage.prepare (setupFor (48000, 128));

    auto wet = constant (3.0, 2, 128);
    // Besides zeroing the samples, clear() sets the JUCE buffer's own cleared flag, which writing
    // zeros would not do.
    wet.clear();
    const auto out = mixOf (stage, constant (1.0, 2, 128), wet);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (out.getSample (c, i), 0.5);
}

TEST (DryWetStage, MixesEveryBlockLengthAndLongerBlocksInPieces)
{
    // The second length is more than the stage was prepared for and no whole multiple of larger
    // blocks: 64 gives 193, which is three full pieces and one sample.
    for (const auto blockSize : testBlockSizes)
        for (const auto length : {blockSize, 3 * blockSize + 1})
        {
            DryWetStage stage;
            stage.setMixInverse (0.75f);
            stage.prepare (setupFor (48000, blockSize));

            juce::Random random (4);
            juce::AudioBuffer<double> dry (2, length), wet (2, length);
            // Further rounds on the same stage show that nothing of one block is left over in the
            // next.
            for (int round = 0; round < 3; ++round)
            {
                fillWithNoise (dry, random);
                fillWithNoise (wet, random);
                const auto out = mixOf (stage, dry, wet);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < length; ++i)
                        ASSERT_NEAR (out.getSample (c, i),
                                     0.75 * dry.getSample (c, i) + 0.25 * wet.getSample (c, i), 1.0e-12)
                            << "block " << blockSize << ", length " << length;
            }
        }
}

TEST (DryWetStage, AMixChangeWhileRunningArrives)
{
    DryWetStage stage;
    stage.prepare (setupFor (48000, 480));
    // Here the mix changes on a stage already prepared, from all wet to all dry.
    stage.setMixInverse (1.0f);

    juce::AudioBuffer<double> out;
    for (int i = 0; i < 10; ++i)
        out = mixOf (stage, constant (1.0, 2, 480), constant (0.0, 2, 480));

    // Ten blocks of 480 samples make 100 ms at 48 kHz, and the last sample alone is held to the
    // final gain.
    EXPECT_NEAR (out.getSample (0, 479), 1.0, 1.0e-12);
}

TEST (DryWetStage, ProcessAllocatesNothing)
{
    DryWetStage stage;
    stage.prepare (setupFor (48000, 512));
    auto dry = constant (1.0, 2, 512), wet = constant (0.5, 2, 512);

    // Created after prepare() and the two buffers, whose own allocations would otherwise be
    // counted.
    ScopedAllocationCounter allocations;
    for (int i = 0; i < 20; ++i)
    {
        stage.setMixInverse (0.05f * (float) i);
        stage.setMixingRule (i % 2 == 0 ? Rule::sin3dB : Rule::linear);
        stage.loadWetBlock (wet);
        // The dry buffer is mixed in place, so each round takes the output of the one before as
        // its dry input.
        stage.process (dry);
    }
    EXPECT_EQ (allocations.getCount(), 0);
}
