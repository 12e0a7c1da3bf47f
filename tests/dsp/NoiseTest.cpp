/*
 * Draws long runs from noise generators and checks the values themselves, their spread and how
 * generators relate to one another. Every test builds its generators on a DSPContext of its own.
 * Unseeded generators on one context must differ, while equal seeds must give equal sequences,
 * whether drawn by frame or one at a time.
 */
#include "dsp/stk/Noise.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Noise, CoversTheFifteenBitGridFromMinusOneToJustBelowOne)
{
    stk::DSPContext context;
    stk::Noise noise (context);

    auto lowest = 1.0, highest = -1.0, sum = 0.0;
    constexpr int n = 1 << 20;
    for (int i = 0; i < n; ++i)
    {
        const auto x = noise.tick();
        // Maps the grid value -1 + k / 16384 back to k, which must be a whole number from 0 to
        // 32767. The mean of k is 16383.5, hence the expected average of -1 / 32768 rather than 0.
        const auto step = (x + 1.0) * 16384.0;
        ASSERT_EQ (step, std::floor (step)) << x;
        lowest = std::min (lowest, x);
        highest = std::max (highest, x);
        sum += x;
    }

    EXPECT_EQ (lowest, -1.0);
    EXPECT_EQ (highest, 1.0 - 2.0 / 32768.0);
    EXPECT_NEAR (sum / n, -1.0 / 32768.0, 0.005);
    EXPECT_EQ (noise.lastOut(), noise.getLastFrame()[0]);
}

TEST (Noise, SpreadsEvenlyOverTheRange)
{
    stk::DSPContext context;
    stk::Noise noise (context);

    constexpr int bins = 16, perBin = 20000;
    int counts[bins] = {};
    for (int i = 0; i < bins * perBin; ++i)
        ++counts[(int) ((noise.tick() + 1.0) * 0.5 * bins)];

    for (int bin = 0; bin < bins; ++bin)
        EXPECT_NEAR (counts[bin], perBin, perBin * 0.03) << "bin " << bin;
}

TEST (Noise, ObjectsBuiltTogetherDrawDifferentSequences)
{
    stk::DSPContext context;
    stk::Noise left (context), right (context);

    auto same = 0;
    for (int i = 0; i < 1000; ++i)
        same += left.tick() == right.tick() ? 1 : 0;
    EXPECT_LT (same, 20);
}

TEST (Noise, AFixedSeedRepeatsItsSequence)
{
    stk::DSPContext context;
    stk::Noise a (context), b (context);
    a.setSeed (1234);
    b.setSeed (1234);

    stk::StkFrames frames (64, 2);
    // Fills channel 0 alone; the other channel must keep its zeros.
    a.tick (frames, 0);
    for (size_t i = 0; i < 64; ++i)
    {
        EXPECT_EQ (frames (i, 0), b.tick());
        EXPECT_EQ (frames (i, 1), 0.0);
    }
}
