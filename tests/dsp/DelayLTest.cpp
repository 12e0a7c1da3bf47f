/*
 * Checks a fractional delay line by feeding it impulses and constants and comparing what tick()
 * returns and what getDelay() reports. The memory and the gliding delay carry over from tick to
 * tick, so each test builds a line of its own. A bad delay is corrected by setDelay() but makes
 * the constructor throw.
 */
#include "dsp/stk/DelayL.h"
#include "dsp/stk/StkError.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Gives the true response only if the line's memory is silent, since older samples would come out
// on top of it.
std::vector<double> impulseResponse (stk::DelayL& line, int length)
{
    std::vector<double> out;
    for (int i = 0; i < length; ++i)
        out.push_back (line.tick (i == 0 ? 1.0 : 0.0));
    return out;
}
} // namespace

TEST (DelayLTest, AFractionalDelaySplitsTheImpulseBetweenTwoSamples)
{
    stk::DSPContext context;
    stk::DelayL line (context, 2.5, 10);
    EXPECT_EQ (impulseResponse (line, 6), (std::vector<double> { 0.0, 0.0, 0.5, 0.5, 0.0, 0.0 }));
}

TEST (DelayLTest, DelaysOutsideTheMemoryAreClampedWithAWarning)
{
    stk::DSPContext context;
    context.showWarnings (false);
    stk::DelayL line (context, 3.0, 10);

    line.setDelay (11.0);
    EXPECT_EQ (line.getDelay(), 10.0);
    const auto longest = impulseResponse (line, 12);
    EXPECT_EQ (longest[10], 1.0);
    EXPECT_EQ (longest[9] + longest[11], 0.0);

    line.setDelay (-1.0);
    EXPECT_EQ (line.getDelay(), 0.0);
    // With no delay the input comes out in the same tick.
    EXPECT_EQ (line.tick (0.75), 0.75);

    line.setDelay (std::nan (""));
    EXPECT_EQ (line.getDelay(), 0.0);
}

TEST (DelayLTest, BadConstructionArgumentsThrow)
{
    stk::DSPContext context;
    context.printErrors (false);
    EXPECT_THROW (stk::DelayL (context, -1.0, 10), stk::StkError);
    EXPECT_THROW (stk::DelayL (context, 1.0, 0), stk::StkError);
    EXPECT_THROW (stk::DelayL (context, 11.0, 10), stk::StkError);
}

TEST (DelayLTest, AModulatedLineGlidesTowardItsTargetThenSnaps)
{
    stk::DSPContext context;
    stk::DelayL line (context, 100.0, 1000);
    line.prepareSmoother ({ 48000.0, 512, 1 });
    line.getSmoother().setCurrentValue (100.0);
    line.modulated = true;
    line.setTargetDelay (200.0);
    EXPECT_EQ (line.getDelay(), 100.0) << "a modulated line does not jump";

    // 44.1 / 48000 of the way per sample.
    const auto step = 44.1 / 48000.0;
    auto expected = 100.0;
    for (int i = 0; i < 3; ++i)
    {
        line.tick (0.0);
        // Each tick covers a fixed share of the distance left: 100 becomes 100.091875, and the
        // next step is slightly smaller.
        expected += (200.0 - expected) * step;
        EXPECT_NEAR (line.getDelay(), expected, 1.0e-6) << "tick " << i;
    }

    // After 25003 ticks the approach alone would still be about 1e-8 short of 200, so the exact
    // match below needs the snap.
    for (int i = 0; i < 25000; ++i)
        line.tick (0.0);
    EXPECT_EQ (line.getDelay(), 200.0);
}

TEST (DelayLTest, GrowingTheMemoryClearsItAndShrinkingChangesNothing)
{
    stk::DSPContext context;
    stk::DelayL line (context, 4.0, 8);
    for (int i = 0; i < 3; ++i)
        line.tick (1.0);

    line.setMaximumDelay (5);
    EXPECT_EQ (line.getMaximumDelay(), 8u);
    // Three ones sit in a line of delay 4: the fourth tick still gives 0, the fifth gives the
    // first of them.
    EXPECT_EQ (line.tick (0.0), 0.0);
    EXPECT_EQ (line.tick (0.0), 1.0) << "the memory survives a smaller maximum";

    line.setMaximumDelay (20);
    EXPECT_EQ (line.getMaximumDelay(), 20u);
    // Two ones were still due, and thirty ticks outlast the whole new memory.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (line.tick (0.0), 0.0);
}
