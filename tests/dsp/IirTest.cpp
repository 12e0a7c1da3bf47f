/*
 * Checks the recursive filter through short impulse responses, mostly with exact floating-point
 * comparison, so even a reordered sum inside the filter may fail here. A DSPContext is built first
 * in each test and handed to the filters made from it. The shared helper feeds one impulse through
 * tick, which advances the filter's history, so its result depends on whatever the filter has
 * already been fed.
 */
#include "dsp/stk/Iir.h"
#include "dsp/stk/StkError.h"

#include <gtest/gtest.h>

namespace
{
std::vector<double> impulseResponse (stk::Iir& filter, int length)
{
    std::vector<double> response;
    for (int i = 0; i < length; ++i)
        response.push_back (filter.tick (i == 0 ? 1.0 : 0.0));
    return response;
}
} // namespace

TEST (Iir, StartsAsAPassThrough)
{
    stk::DSPContext context;
    stk::Iir filter (context);
    for (const auto x : {0.25, -3.0, 1e6})
        EXPECT_EQ (filter.tick (x), x);
}

TEST (Iir, NormalisesByTheFirstFeedbackCoefficient)
{
    stk::DSPContext context;
    stk::Iir filter (context);
    filter.setCoefficients ({2.0, 2.0}, {2.0, 1.0});

    EXPECT_EQ (filter.getNumerator(), (std::vector<double>{1.0, 1.0}));
    // The leading 2.0 stays stored as given while the other terms are divided by it: 2 / 2 = 1 for
    // the numerator and 1 / 2 = 0.5 for the feedback.
    EXPECT_EQ (filter.getDenominator(), (std::vector<double>{2.0, 0.5}));
    // y[n] = x[n] + x[n-1] - 0.5 y[n-1]
    EXPECT_EQ (impulseResponse (filter, 5), (std::vector<double>{1.0, 0.5, -0.25, 0.125, -0.0625}));
    EXPECT_EQ (filter.lastOut(), -0.0625);
}

TEST (Iir, FrameTicksFilterOneChannelInPlace)
{
    stk::DSPContext context;
    stk::Iir byFrames (context), bySample (context);
    for (auto* filter : {&byFrames, &bySample})
        filter->setCoefficients ({0.2, 0.3}, {1.0, -0.5});

    stk::StkFrames frames (6, 2);
    for (size_t i = 0; i < 6; ++i)
    {
        frames (i, 0) = 100.0 + (double) i;
        frames (i, 1) = i == 0 ? 1.0 : 0.0;
    }

    // Channel 1 alone is filtered. Channel 0 holds 100 to 105, so a write to the wrong channel
    // shows up below.
    byFrames.tick (frames, 1);

    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (frames (i, 0), 100.0 + (double) i);
        EXPECT_EQ (frames (i, 1), bySample.tick (i == 0 ? 1.0 : 0.0)) << i;
    }
    EXPECT_EQ (byFrames.lastOut(), frames (5, 1));
}

TEST (Iir, ClearForgetsTheHistory)
{
    stk::DSPContext context;
    stk::Iir filter (context);
    filter.setCoefficients ({1.0, 1.0}, {1.0, -0.9});
    filter.tick (5.0);
    filter.clear();
    EXPECT_EQ (filter.lastOut(), 0.0);
    // A surviving history of 5.0 in and 5.0 out would make the first output 1 + 5 + 0.9 * 5 = 10.5
    // instead of 1.
    EXPECT_EQ (impulseResponse (filter, 2), (std::vector<double>{1.0, 1.9}));
}

TEST (Iir, UnusableCoefficientsThrowFunctionArgumentErrors)
{
    const struct
    {
        std::vector<double> b, a;
        const char* message;
    } cases[] = {
        {{}, {1.0}, "Iir::setNumerator: coefficient vector must have size > 0!"},
        {{1.0}, {}, "Iir::setDenominator: coefficient vector must have size > 0!"},
        {{1.0}, {0.0, 1.0}, "Iir::setDenominator: a[0] coefficient cannot == 0!"},
    };

    for (const auto& c : cases)
    {
        stk::DSPContext context;
        stk::Iir filter (context);

        // The error is printed as well as thrown, so stderr has to be captured before the call.
        testing::internal::CaptureStderr();
        try
        {
            filter.setCoefficients (c.b, c.a);
            ADD_FAILURE() << "no error for " << c.message;
        }
        catch (const stk::StkError& error)
        {
            EXPECT_EQ (error.getType(), 5);
            EXPECT_EQ (error.getMessage(), c.message);
        }
        EXPECT_EQ (testing::internal::GetCapturedStderr(), std::string ("\n") + c.message + "\n\n");
    }
}
