#include "dsp/MDynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

// The block entry must add up what bandGain gives sample by sample, in dB, for settings where
// the knee, the floor, the threshold test and the detector type all come into play.
TEST (MDynamics, TheBlockSumMatchesTheSampleBySampleDecibels)
{
    struct Case
    {
        double ratio, thresholdDb, kneeDb, attackMs, releaseMs;
        int levelType;
    };

    const Case cases[] = {
        { 2.0, -20.0, 10.0, 1.0, 50.0, MBallisticsFilter::rmsLevel },
        { 4.0, -30.0, 0.0, 0.0, 20.0, MBallisticsFilter::rmsLevel },
        { 1.0, -40.0, 6.0, 5.0, 100.0, MBallisticsFilter::rmsLevel },
        { 0.5, -24.0, 3.0, 1.0, 80.0, MBallisticsFilter::rmsLevel },
        { 3.0, -95.0, 12.0, 2.0, 60.0, MBallisticsFilter::rmsLevel },
        { 20.0, -6.0, 0.0, 0.1, 10.0, MBallisticsFilter::peakLevel },
        { 1.5, -200.0, 0.0, 1.0, 40.0, MBallisticsFilter::rmsLevel },
    };

    for (const auto& c : cases)
    {
        MDynamics block, sampled;
        for (auto* d : { &block, &sampled })
        {
            d->ratio = c.ratio;
            d->thresholdDb = c.thresholdDb;
            d->kneeDb = c.kneeDb;
            d->attackMs = c.attackMs;
            d->releaseMs = c.releaseMs;
            d->detector.ballistics.levelType = c.levelType;
            d->prepare ({ 48000.0, 512, 1 });
        }

        // Bursts from silence to loud, so the level crosses the knee both ways.
        std::vector<double> key (3000);
        juce::Random random (7);
        for (size_t i = 0; i < key.size(); ++i)
            key[i] = (i / 500 % 2 == 0 ? 0.001 : 0.9) * (random.nextDouble() * 2.0 - 1.0) *
                     (i % 700 < 40 ? 0.0 : 1.0);
        key[1234] = std::numeric_limits<double>::quiet_NaN();

        // Block lengths that are not multiples of two or of the internal chunk.
        for (size_t start = 0, length = 1; start < key.size(); start += length, length = length * 3 + 1)
        {
            length = std::min (length, key.size() - start);
            auto expected = 0.0;
            for (size_t i = start; i < start + length; ++i)
            {
                const auto gain = sampled.bandGain (std::isfinite (key[i]) ? key[i] : 0.0);
                expected += gain > 0.0 ? std::max (toDb (gain), -100.0) : -100.0;
            }

            const auto sum = block.gainDbSum (key.data() + start, (int) length);
            EXPECT_NEAR (sum, expected, 1.0e-6 * (double) length)
                << c.ratio << " " << c.thresholdDb << " at " << start;
            EXPECT_NEAR (block.getLastGainDb(), sampled.getLastGainDb(), 1.0e-5);
        }
    }
}
