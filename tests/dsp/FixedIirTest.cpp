#include "dsp/stk/FixedIir.h"
#include "dsp/stk/BBDelay.h"
#include "dsp/stk/Iir.h"

#include <gtest/gtest.h>

namespace
{
// The fixed-order form against the toolkit's filter on the same noise: equal to the last bit.
template<size_t numB, size_t numA>
void expectSameAsIir (const std::vector<double>& b, const std::vector<double>& a, const char* what)
{
    ASSERT_EQ (b.size(), numB);
    ASSERT_EQ (a.size(), numA);
    stk::DSPContext context;
    stk::Iir reference (context);
    reference.setCoefficients (b, a);
    stk::FixedIir<numB, numA> fast;
    fast.setCoefficients (b, a);

    juce::Random random (11);
    for (int i = 0; i < 20000; ++i)
    {
        // Bursts and silences, so that the states also decay toward zero.
        const auto x = (i / 2000) % 2 == 0 ? random.nextDouble() * 4.0 - 2.0 : 0.0;
        ASSERT_EQ (fast.tick (x), reference.tick (x)) << what << ", sample " << i;
    }
}
} // namespace

TEST (FixedIirTest, TheEchoLinesFiltersMatchTheToolkitFilterExactly)
{
    const auto set = [] (int index) { return stk::BBDelay::coefficientSet (index); };
    expectSameAsIir<8, 8> (set (0).first, set (0).second, "pre-filter");
    expectSameAsIir<6, 6> (set (1).first, set (1).second, "first post filter");
    expectSameAsIir<3, 3> (set (2).first, set (2).second, "second post filter");
    expectSameAsIir<2, 2> (set (3).first, set (3).second, "envelope");
    // Normalised by a[0] as the toolkit does.
    expectSameAsIir<2, 2> ({ 2.0, 2.0 }, { 2.0, 1.0 }, "a[0] of 2");
}

TEST (FixedIirTest, TheEnvelopeFollowerHasItsTimeConstant)
{
    // k = T / (T + 8.2 ms) with T = 1/44100 in single precision.
    const auto [b, a] = stk::BBDelay::coefficientSet (3);
    EXPECT_NEAR (b[0], 0.0027577077, 1.0e-10);
    EXPECT_EQ (b[1], 0.0);
    EXPECT_NEAR (a[1], 0.0027577077 - 1.0, 1.0e-10);
}
