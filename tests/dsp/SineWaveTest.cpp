/*
 * Checks a table-lookup sine oscillator against std::sin, and checks the phase step it reports,
 * counted in steps of a 2048-step cycle per sample. A context object carries the sample rate and
 * is handed to each oscillator when it is built, so a later rate change can still reach it.
 * Comparisons with an ideal sine assume that the oscillator stands at zero phase when measuring
 * starts.
 */
#include "dsp/stk/SineWave.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double sampleRates[] = {44100.0, 48000.0, 96000.0, 192000.0};

// Largest distance from an ideal sine of `hz` over n samples at the context's rate.
double worstError (stk::SineWave& sine, double hz, double rate, int n)
{
    auto worst = 0.0;
    // Sample i is compared with the ideal sine at time i, so the oscillator must be at zero phase
    // on entry; one that has already run needs reset() first.
    for (int i = 0; i < n; ++i)
        worst = std::max (worst, std::abs (sine.tick() - std::sin (twoPi * hz * i / rate)));
    return worst;
}
} // namespace

TEST (SineWave, FollowsAnIdealSineAtEveryRate)
{
    for (const auto rate : sampleRates)
        for (const auto hz : {1.0, 440.0, 1000.0, 9000.0})
        {
            stk::DSPContext context;
            context.setSampleRate (rate);
            stk::SineWave sine (context);
            sine.setFrequency (hz);

            // 440 Hz at 44100 Hz, for example, is 440 x 2048 / 44100 = 20.43 table steps per
            // sample.
            EXPECT_DOUBLE_EQ (sine.getRate(), hz * 2048.0 / rate);
            // Linear interpolation in a 2048-step table is good to about 1.2e-6.
            EXPECT_LT (worstError (sine, hz, rate, 20000), 2e-6) << hz << " Hz at " << rate;
        }
}

TEST (SineWave, KeepsItsFrequencyWhenTheRateChanges)
{
    for (const auto rate : sampleRates)
    {
        stk::DSPContext context;
        stk::SineWave sine (context);
        sine.setFrequency (1.0);
        EXPECT_DOUBLE_EQ (sine.getRate(), 2048.0 / 44100.0);

        context.setSampleRate (rate);
        EXPECT_DOUBLE_EQ (sine.getRate(), 2048.0 / rate);

        sine.reset();
        EXPECT_LT (worstError (sine, 1.0, rate, 4000), 2e-6) << rate;
    }
}

TEST (SineWave, CanIgnoreRateChanges)
{
    stk::DSPContext context;
    // Opting out comes before the sine is built. The step then stays at 2048 / 44100 = 0.0464,
    // where following the new rate would halve it.
    context.ignoreSampleRateChange();
    stk::SineWave sine (context);
    sine.setFrequency (1.0);
    context.setSampleRate (88200.0);
    EXPECT_DOUBLE_EQ (sine.getRate(), 2048.0 / 44100.0);
}

TEST (SineWave, ResetStartsAgainAtZeroPhase)
{
    stk::DSPContext context;
    stk::SineWave sine (context);
    sine.setFrequency (1234.0);
    // 77 samples of 1234 Hz at 44100 Hz are 2.15 cycles, so the phase is away from zero when
    // reset() is called.
    for (int i = 0; i < 77; ++i)
        sine.tick();
    sine.reset();
    EXPECT_EQ (sine.lastOut(), 0.0);
    EXPECT_EQ (sine.tick(), 0.0);
}

TEST (SineWave, FrameTicksFillOneChannel)
{
    stk::DSPContext context;
    stk::SineWave byFrames (context), bySample (context);
    byFrames.setFrequency (3000.0);
    bySample.setFrequency (3000.0);

    stk::StkFrames frames (16, 2);
    byFrames.tick (frames, 1);
    for (size_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ (frames (i, 0), 0.0);
        EXPECT_EQ (frames (i, 1), bySample.tick());
    }
    EXPECT_EQ (byFrames.lastOut(), frames (15, 1));

    // The last sample written above is not zero, so a tick over an empty block has to set the last
    // output to zero itself.
    stk::StkFrames none;
    byFrames.tick (none);
    EXPECT_EQ (byFrames.lastOut(), 0.0);
}

TEST (SineWave, ExtremeOrNonFiniteRatesStayInRange)
{
    for (const auto rate : {1e12, -1e12, 1e300, HUGE_VAL, std::nan ("")})
    {
        stk::DSPContext context;
        stk::SineWave sine (context);
        sine.setRate (rate);
        for (int i = 0; i < 100; ++i)
        {
            const auto out = sine.tick();
            ASSERT_TRUE (std::isfinite (out) && std::abs (out) <= 1.0) << rate;
        }
    }
}
