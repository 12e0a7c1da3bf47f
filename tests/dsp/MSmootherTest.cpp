/*
 * Drives a smoother that moves its value towards a target by a fixed share, the coefficient, of
 * the remaining distance on each getNextValue call. The tests get a smoother from preparedAt,
 * which sets the rate before the smoothing time, then read the coefficient or follow the values.
 * Both the rate and the time feed the coefficient, so the tests change each of them in turn.
 */
#include "dsp/MSmoother.h"

#include <gtest/gtest.h>

namespace
{
MSmoother preparedAt (double rate, double smoothingTime)
{
    MSmoother smoother;
    smoother.prepare ({ rate, 512, 1 });
    smoother.setSmoothingTime (smoothingTime);
    return smoother;
}
} // namespace

TEST (MSmootherTest, TheCoefficientIsTheFractionAt44100RescaledToTheRate)
{
    const struct
    {
        double rate, time, coefficient;
    } cases[] = {
        { 44100.0, 0.001, 0.001 },
        { 48000.0, 0.001, 44.1 / 48000.0 },
        { 96000.0, 0.001, 44.1 / 96000.0 },
        { 192000.0, 0.0001, 4.41 / 192000.0 },
        { 48000.0, 0.1, 4410.0 / 48000.0 },
        // Limited to 1e-6 .. 10 before the rescaling.
        { 44100.0, 1.0e-9, 1.0e-6 },
        { 88200.0, 50.0, 5.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (preparedAt (c.rate, c.time).getCoefficient(), c.coefficient, c.coefficient * 1.0e-6)
            << c.rate << " Hz, time " << c.time;
}

TEST (MSmootherTest, HalfStepsThenAnExactSnapOnceCloserThanTheTolerance)
{
    for (const auto tolerance : { 1.0, 30.0 })
    {
        auto smoother = preparedAt (44100.0, 0.5);
        // With the target at 1 and a start at 0, the distance after step n is 2^-n. For tolerance
        // 1 the limit is 1e-6: 2^-19 is 1.9e-6, 2^-20 is 9.5e-7, so step 20 snaps. For 30 the
        // limit is 3e-5: 2^-15 is 3.05e-5, just above it, so step 16 snaps.
        smoother.setTolerance (tolerance);
        // The distance halves each step; it snaps at the first step below tolerance x 1e-6.
        const auto snapStep = tolerance == 1.0 ? 20 : 16;

        for (int step = 1; step <= snapStep; ++step)
        {
            const auto value = smoother.getNextValue (1.0);
            if (step < snapStep)
                EXPECT_EQ (value, 1.0 - std::ldexp (1.0, -step))
                    << "step " << step << ", tolerance " << tolerance;
            else
                EXPECT_EQ (value, 1.0) << "tolerance " << tolerance;
        }
    }
}

TEST (MSmootherTest, ATimeOfZeroOrLessKeepsTheTimeButFollowsTheRate)
{
    auto smoother = preparedAt (44100.0, 0.5);
    smoother.setSmoothingTime (0.0);
    EXPECT_EQ (smoother.getCoefficient(), 0.5);
    smoother.setSmoothingTime (-1.0);
    EXPECT_EQ (smoother.getSmoothingTime(), 0.5);

    // The time of 0.5 survived both calls, so the new rate gives 0.5 x 44100 / 88200 = 0.25.
    smoother.prepare ({ 88200.0, 512, 1 });
    EXPECT_EQ (smoother.getCoefficient(), 0.25);
}

TEST (MSmootherTest, PrepareKeepsTheValueAndATargetAtTheValueStays)
{
    auto smoother = preparedAt (44100.0, 0.001);
    smoother.setCurrentValue (3.0);
    smoother.prepare ({ 96000.0, 64, 2 });
    EXPECT_EQ (smoother.getCurrentValue(), 3.0);
    EXPECT_EQ (smoother.getNextValue (3.0), 3.0);
    EXPECT_NEAR (smoother.getNextValue (4.0), 3.0 + 44.1 / 96000.0, 1.0e-9);
}
