/*
 * Feeds constants to a level detector one sample at a time and checks its attack, release, settled
 * level and reset. A fresh detector from detectorAt serves each case, so no state carries over
 * between cases. The level comes from the return value of processSample, while getState exposes
 * the stored value behind it, which is squared in RMS mode.
 */
#include "dsp/MLevelDetector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
MLevelDetector detectorAt (double sampleRate)
{
    MLevelDetector d;
    d.prepare ({sampleRate, 512, 1});
    return d;
}
} // namespace

TEST (MLevelDetector, RmsWithInstantAttackFollowsUpAtOnceAndDecaysWithTheRelease)
{
    for (auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        auto d = detectorAt (rate);
        d.setAttackTime (0.0);
        d.setReleaseTime (20.0);

        EXPECT_NEAR (d.processSample (0.5), 0.5, 1e-7) << rate;

        // The state holds the squared level, so an input of 0.5 leaves 0.25.
        auto previous = 0.25;
        for (int i = 0; i < 100; ++i)
        {
            const auto level = d.processSample (0.0);
            // Squared level falls by the release coefficient each step.
            EXPECT_NEAR (level * level / previous, d.ballistics.releaseCoef, 1e-6) << rate;
            previous = (double) d.getState();
        }
    }
}

TEST (MLevelDetector, SettlesOnTheLevelOfAConstant)
{
    struct Case
    {
        int levelType;
        double input, level;
    };
    const Case cases[] = {{MBallisticsFilter::rmsLevel, 0.5, 0.5},
                          {MBallisticsFilter::rmsLevel, -0.25, 0.25},
                          {MBallisticsFilter::peakLevel, -0.5, 0.5},
                          {MBallisticsFilter::peakLevel, 0.125, 0.125}};

    for (auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
        for (const auto& c : cases)
        {
            auto d = detectorAt (rate);
            d.ballistics.levelType = c.levelType;
            auto level = 0.0;
            // One second of samples lets the default attack settle within the 1e-6 tolerance.
            for (int i = 0; i < (int) rate; ++i)
                level = d.processSample (c.input);
            EXPECT_NEAR (level, c.level, 1e-6) << rate << " type " << c.levelType;
        }
}

TEST (MLevelDetector, PrepareClearsTheState)
{
    auto d = detectorAt (48000.0);
    for (int i = 0; i < 1000; ++i)
        d.processSample (1.0);
    // Unless the detector holds a level first, the zero checks below would prove nothing.
    ASSERT_GT (d.getState(), 0.5f);

    d.prepare ({96000.0, 64, 1});
    EXPECT_EQ (d.getState(), 0.0f);
    EXPECT_EQ (d.processSample (0.0), 0.0);
}
