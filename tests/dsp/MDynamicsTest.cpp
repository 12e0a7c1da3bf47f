#include "dsp/MDynamics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

double fromDb (double db)
{
    return std::pow (10.0, db / 20.0);
}

// A gain computer whose detector reaches a constant input at once.
MDynamics computer (double ratio, double thresholdDb, double kneeDb, double rate = 48000.0)
{
    MDynamics d;
    d.ratio = ratio;
    d.thresholdDb = thresholdDb;
    d.kneeDb = kneeDb;
    d.attackMs = 0.0;
    d.releaseMs = 50.0;
    d.update();
    d.prepare ({ rate, 512, 1 });
    return d;
}

// The gain after the detector has settled on a constant at levelDb.
double settledGain (MDynamics& d, double levelDb)
{
    auto gain = 0.0;
    for (int i = 0; i < 64; ++i)
        gain = d.bandGain (fromDb (levelDb));
    return gain;
}
} // namespace

TEST (MDynamics, BandGainTable)
{
    struct Case
    {
        double ratio, thresholdDb, kneeDb, levelDb, gainDb;
    };

    const Case cases[] = {
        { 2.0, -20.0, 0.0, -10.0, -5.0 },    // 10 dB over at 2:1
        { 2.0, -20.0, 0.0, -30.0, 0.0 },     // below the threshold
        { 2.0, -20.0, 10.0, -20.0, -0.625 }, // the middle of the knee
        { 2.0, -20.0, 10.0, -25.0, 0.0 },    // the knee's start
        { 2.0, -20.0, 10.0, -15.0, -2.5 },   // the knee's end meets the ratio
        { 4.0, -30.0, 0.0, -10.0, -15.0 },   // 20 dB over at 4:1
        { 4.0, -30.0, 6.0, -27.0, -2.25 },   // the knee's end, 4:1
        { 1.0, -40.0, 0.0, -10.0, 0.0 },     // ratio 1 never changes the gain
        { 1.0, -40.0, 6.0, -40.0, 0.0 },     { 1.2, -18.0, 0.9, -6.0, -2.0 }, // a band's setting
    };

    for (auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto& c : cases)
        {
            auto d = computer (c.ratio, c.thresholdDb, c.kneeDb, rate);
            const auto gain = settledGain (d, c.levelDb);
            EXPECT_NEAR (toDb (gain), c.gainDb, 1e-3)
                << "ratio " << c.ratio << " threshold " << c.thresholdDb << " knee " << c.kneeDb << " level "
                << c.levelDb << " at " << rate;
            EXPECT_NEAR (d.getLastGainDb(), c.gainDb, 1e-3);
        }
}

TEST (MDynamics, TheKneeIsContinuous)
{
    for (auto knee : { 1.0, 6.0, 12.0 })
    {
        auto d = computer (3.0, -24.0, knee);
        auto previous = toDb (settledGain (d, -40.0));
        for (auto level = -40.0; level <= 0.0; level += 0.01)
        {
            const auto g = toDb (settledGain (d, level));
            // The slope never exceeds the ratio's, so neighbours 0.01 dB apart stay close.
            EXPECT_LE (std::abs (g - previous), 0.01 * (1.0 - 1.0 / 3.0) + 1e-4)
                << "knee " << knee << " at " << level;
            EXPECT_LE (g, previous + 1e-4);
            previous = g;
        }
    }
}

TEST (MDynamics, LevelsBelowMinus100DbCountAsMinus100Db)
{
    auto d = computer (4.0, -120.0, 0.0);
    EXPECT_NEAR (toDb (settledGain (d, -300.0)), -15.0, 1e-3);
}

TEST (MDynamics, SilenceLeavesTheGainAlone)
{
    auto d = computer (4.0, -20.0, 6.0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (d.bandGain (0.0), 1.0);
    EXPECT_EQ (d.getLastGainDb(), 0.0f);
}

TEST (MDynamics, ReductionsOf100DbOrMoreGiveSilence)
{
    auto d = computer (1000.0, -150.0, 0.0);
    EXPECT_EQ (settledGain (d, 0.0), 0.0);
    EXPECT_LE (d.getLastGainDb(), -100.0f);
}

TEST (MDynamics, PrepareClearsTheDetector)
{
    auto d = computer (2.0, -20.0, 0.0);
    d.releaseMs = 1000.0;
    d.update();
    ASSERT_LT (settledGain (d, 0.0), 0.5);

    d.prepare ({ 96000.0, 512, 1 });
    EXPECT_EQ (d.bandGain (0.0), 1.0);
}

TEST (MDynamics, ARatioAtOrBelowZeroLeavesTheGainAtUnity)
{
    for (const auto ratio : { 0.0, -0.0, -1.0, -1.0e-300, std::nan ("") })
        for (const auto knee : { 0.0, 6.0 })
            for (const auto levelDb : { -40.0, -20.0, -10.0, 6.0 }) // around a -20 dB threshold
            {
                auto d = computer (ratio, -20.0, knee);
                EXPECT_EQ (settledGain (d, levelDb), 1.0)
                    << "ratio " << ratio << ", knee " << knee << ", level " << levelDb;
                EXPECT_EQ (d.getLastGainDb(), 0.0f);
            }
}
