/*
 * Drives an echo one sample at a time and checks its dry path, saturation curve, delay limits,
 * decay and behaviour when prepared again. A small fixture ties the echo to its own context, so
 * that both run at one rate. The tests that listen for echoes set mix, level and feedback first,
 * prepare again, jump to a delay time and then feed noise or silence. They judge the result by the
 * largest sample in a chosen time window.
 */
#include "dsp/stk/BBDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// One echo line prepared at a rate, wet only unless told.
struct EchoLine
{
    explicit EchoLine (double rate)
    {
        // The context gets its rate before the echo is built on it, and prepare then names the
        // same rate.
        context.setSampleRate (rate);
        echo = std::make_unique<stk::BBDelay> (context);
        echo->prepare ({ rate, 512, 1 });
    }

    stk::DSPContext context;
    std::unique_ptr<stk::BBDelay> echo;
};

// Uniform noise in -1 .. 1, repeatable.
double noise (juce::Random& random)
{
    return random.nextDouble() * 2.0 - 1.0;
}
} // namespace

TEST (BBDelayTest, MixZeroReturnsTheInput)
{
    EchoLine line (48000.0);
    auto& echo = *line.echo;
    echo.setMix (0.0);
    echo.setFeedback (0.7);
    echo.jumpToDelayTime (0.01);

    juce::Random random (1);
    for (int i = 0; i < 20000; ++i)
    {
        const auto x = noise (random);
        ASSERT_NEAR (echo.tick (x), x, 1.0e-15) << i;
    }
}

TEST (BBDelayTest, TheSaturatorAtFullLevel)
{
    // Up to and including 1 in size, the expected values fit 0.125 + x - x²/8 - x³/18: for 0.5
    // that is 0.125 + 0.5 - 0.03125 - 0.00694 = 0.58681. Beyond that they stay at the values for 1
    // and -1 without the 0.125.
    const struct
    {
        float in, out;
    } cases[] = {
        { 2.0f, 0.81944444f },
        { 1.5f, 0.81944444f },
        { -2.0f, -1.06944444f },
        { -1.5f, -1.06944444f },
        // Inside the range the curve carries a +0.125 offset.
        { 0.0f, 0.125f },
        { 0.5f, 0.58680556f },
        { -0.5f, -0.39930556f },
        { 1.0f, 0.94444444f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (stk::BBDelay::saturate (c.in), c.out, 1.0e-6f) << c.in;
}

TEST (BBDelayTest, LevelZeroLeavesTheSaturatorOut)
{
    // Full level writes the +0.125 offset of silence into the line; level 0 writes silence.
    for (const auto level : { 0.0, 1.0 })
    {
        EchoLine line (48000.0);
        auto& echo = *line.echo;
        echo.setMix (1.0);
        echo.setLevel (level);
        echo.prepare ({ 48000.0, 512, 1 });
        echo.jumpToDelayTime (0.002);

        auto largest = 0.0;
        // The delay is 0.002 x 48000 = 96 samples, so 2000 ticks cover some twenty passes through
        // the line.
        for (int i = 0; i < 2000; ++i)
            largest = std::max (largest, std::abs (echo.tick (0.0)));

        if (level == 0.0)
            EXPECT_EQ (largest, 0.0);
        else
            EXPECT_GT (largest, 0.01);
    }
}

TEST (BBDelayTest, TheDelayTimeIsClampedToItsRange)
{
    // The limits are 1 ms and 18 s: 100 s at 48 kHz becomes 18 x 48000 = 864000 samples, and -1 s
    // becomes 48. The last case lies inside the range and passes unchanged.
    const struct
    {
        double rate, seconds, samples;
    } cases[] = {
        { 48000.0, 100.0, 864000.0 }, { 44100.0, 18.0, 793800.0 }, { 96000.0, 0.0, 96.0 },
        { 48000.0, -1.0, 48.0 },      { 192000.0, 0.25, 48000.0 },
    };

    for (const auto& c : cases)
    {
        EchoLine line (c.rate);
        auto& echo = *line.echo;
        echo.jumpToDelayTime (c.seconds);
        echo.tick (0.0);

        EXPECT_NEAR (echo.getLine().getDelay(), c.samples, 1.0e-3) << c.seconds << " s at " << c.rate;
        EXPECT_GE (echo.getLine().getDelay(), 1.0);
        EXPECT_EQ (echo.getMaxDelaySamples(), std::floor (18.0 * c.rate));
    }
}

TEST (BBDelayTest, AtMaximumFeedbackANoiseBurstDiesAway)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        EchoLine line (rate);
        auto& echo = *line.echo;
        echo.setMix (1.0);
        // With the saturator in, its offset would keep the line from falling silent, and the tail
        // could not be measured.
        echo.setLevel (0.0);
        echo.setFeedback (0.7); // the unit's largest
        echo.prepare ({ rate, 512, 1 });
        echo.jumpToDelayTime (0.0625);

        juce::Random random (7);
        // The burst lasts 50 ms and the delay is 62.5 ms, so the first echo starts after the burst
        // has ended. The tail is measured from 1.5 s on, after about 24 trips; a loss of 0.7 per
        // trip alone would still leave roughly 2e-4, so the 1e-6 limit demands more damping than
        // that.
        const auto burst = (int) (0.05 * rate);
        const auto total = (int) (1.5 * rate);
        auto echoed = 0.0, tail = 0.0;
        auto finite = true;

        for (int i = 0; i < total + (int) (0.5 * rate); ++i)
        {
            const auto y = echo.tick (i < burst ? noise (random) : 0.0);
            // Kept apart from the maxima because std::max (largest, NaN) returns its first
            // argument, which would hide a NaN.
            finite = finite && std::isfinite (y);
            if (i > burst && i < total / 4)
                echoed = std::max (echoed, std::abs (y));
            if (i >= total)
                tail = std::max (tail, std::abs (y));
        }

        EXPECT_TRUE (finite) << rate;
        EXPECT_GT (echoed, 0.01) << "an echo at " << rate;
        EXPECT_LT (tail, 1.0e-6) << rate;
    }
}

TEST (BBDelayTest, ARePrepareAtTheSameRateKeepsTheEchoAndAHigherRateClearsIt)
{
    const auto rate = 48000.0;
    for (const auto newRate : { rate, 44100.0, 96000.0 })
    {
        EchoLine line (rate);
        auto& echo = *line.echo;
        echo.setMix (1.0);
        echo.setLevel (0.0);
        echo.setFeedback (0.0);
        echo.prepare ({ rate, 512, 1 });
        echo.jumpToDelayTime (0.1);

        // A burst, then the re-prepare before its echo comes.
        juce::Random random (3);
        // 2400 samples of noise and 600 of silence make 3000, short of the 4800 samples of delay,
        // so the echo is still in the line at the second prepare.
        for (int i = 0; i < 2400; ++i)
            echo.tick (noise (random));
        for (int i = 0; i < 600; ++i)
            echo.tick (0.0);

        line.context.setSampleRate (newRate);
        echo.prepare ({ newRate, 512, 1 });

        auto largest = 0.0;
        for (int i = 0; i < (int) (0.2 * newRate); ++i)
            largest = std::max (largest, std::abs (echo.tick (0.0)));

        if (newRate > rate)
            EXPECT_LT (largest, 1.0e-6) << "cleared at " << newRate;
        else
            EXPECT_GT (largest, 0.05) << "kept at " << newRate;
    }
}
