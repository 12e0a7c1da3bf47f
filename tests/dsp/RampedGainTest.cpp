/*
 * Checks a gain that glides in a straight line from its current to its target value over one
 * processed block, then holds. setGain sets only the target, while setCurrentAndTargetGain moves
 * both ends and so leaves nothing to ramp. Most checks run on buffers of ones, where each output
 * sample is the gain that was applied.
 */
#include "common/AllocationCounter.h"
#include "FilterMeasurement.h"

#include "dsp/RampedGain.h"

#include <gtest/gtest.h>

using namespace dsptest;
using k530test::ScopedAllocationCounter;

namespace
{
juce::AudioBuffer<double> ones (int numChannels, int numSamples)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0, numSamples);
    return buffer;
}
} // namespace

TEST (RampedGain, FallsToZeroOverOneBlockThenStaysThere)
{
    RampedGain gain;
    // A new gain starts at 1. Sample i of n gets start + (target - start) x i / n, so the first
    // sample still has the old gain and the target itself is first heard in the next block.
    gain.setGain (0.0f);

    auto block = ones (1, 4);
    gain.process (block);
    const double expected[] = {1.0, 0.75, 0.5, 0.25};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ (block.getSample (0, i), expected[i]);

    block = ones (1, 4);
    gain.process (block);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (block.getSample (0, i), 0.0);
}

TEST (RampedGain, RampsAcrossEveryBlockLength)
{
    for (const auto blockSize : testBlockSizes)
    {
        RampedGain gain;
        gain.setCurrentAndTargetGain (0.5f);
        gain.setGain (2.0f);

        auto block = ones (2, blockSize);
        gain.process (block);
        // With a block of one sample only i = 0 exists: it gets 0.5, and the whole step to 2 falls
        // between the blocks.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (block.getSample (c, i), 0.5 + 1.5 * i / blockSize, 1.0e-9) << blockSize;

        block = ones (2, blockSize);
        gain.process (block);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (c, i), 2.0) << blockSize;
    }
}

TEST (RampedGain, ScaleAppliesToBothEnds)
{
    RampedGain gain;
    gain.setScale (2.0f);
    gain.setCurrentAndTargetGain (0.25f);

    auto block = ones (1, 8);
    gain.process (block);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (block.getSample (0, i), 0.5);
}

TEST (RampedGain, ClearedOrEmptyBuffersStillMoveTheRampOn)
{
    RampedGain gain;
    gain.setGain (0.5f);

    juce::AudioBuffer<double> cleared (2, 16);
    cleared.clear();
    gain.process (cleared);
    EXPECT_TRUE (cleared.hasBeenCleared());
    EXPECT_EQ (gain.getCurrentGain(), 0.5);

    gain.setGain (0.25f);
    // No samples at all, yet the call still has to finish the ramp, or the next block would start
    // from 0.5.
    juce::AudioBuffer<double> empty;
    gain.process (empty);
    EXPECT_EQ (gain.getCurrentGain(), 0.25);

    auto block = ones (1, 4);
    gain.process (block);
    EXPECT_EQ (block.getSample (0, 3), 0.25);
}

TEST (RampedGain, ProcessAndSetGainAllocateNothing)
{
    RampedGain gain;
    auto block = ones (2, 512);

    // Created after the buffer, so that only the allocations of the loop are counted.
    ScopedAllocationCounter allocations;
    for (int i = 0; i < 20; ++i)
    {
        gain.setGain (0.1f * (float) i);
        gain.process (block);
    }
    EXPECT_EQ (allocations.getCount(), 0);
}
