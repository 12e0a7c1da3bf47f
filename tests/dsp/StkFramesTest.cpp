/*
 * Checks how a block of interleaved audio frames keeps its memory and contents when resized,
 * indexed and copied.
 */
#include "dsp/stk/StkFrames.h"

#include <gtest/gtest.h>

TEST (StkFrames, ResizeGrowsTheBlockButNeverShrinksIt)
{
    stk::StkFrames frames;
    EXPECT_TRUE (frames.empty());

    frames.resize (8, 0.5);
    const auto* block = frames.getData();
    EXPECT_EQ (frames.size(), 8u);
    EXPECT_EQ (frames.channels(), 1u);

    // Without a fill value the old samples stay, in the same memory; with one, every sample is
    // overwritten.
    frames.resize (3);
    EXPECT_EQ (frames.getData(), block);
    EXPECT_EQ (frames.frames(), 3u);
    EXPECT_EQ (frames[2], 0.5);

    frames.resize (5, -1.0);
    EXPECT_EQ (frames.getData(), block);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ (frames[i], -1.0);
}

TEST (StkFrames, InterleavesChannelsAndCopiesDeeply)
{
    stk::StkFrames frames (4, 3);
    EXPECT_EQ (frames.size(), 12u);
    frames (2, 1) = 7.0;
    // Frame 2, channel 1 of three channels is at 2 x 3 + 1 = 7.
    EXPECT_EQ (frames[2 * 3 + 1], 7.0);

    auto copy = frames;
    copy (2, 1) = 1.0;
    EXPECT_EQ (frames (2, 1), 7.0);
    EXPECT_EQ (copy.channels(), 3u);
}
