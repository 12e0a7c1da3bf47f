/*
 * Checks the fastmath functions in two steps: the single-value forms against the standard library
 * within an error bound, then the two-lane and four-lane forms against the single-value ones for
 * exact equality, so the bound carries over to them. The random functions must follow juce::Random
 * draw for draw, including the seed they leave. The keep functions are compared with a plain
 * filtering loop. SSE2 code is chosen when compiling, while AVX2 code also needs a check of the
 * running processor.
 */
#include "dsp/FastMath.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Points spread over many octaves, with mantissas all over [1, 2).
template<typename Check>
void sweep (double from, double to, Check&& check)
{
    // Steps by a constant factor, so both ends must be above 0. From 1.0e-300 to 1.0e300 the
    // factor is 10^0.003, about 100 points per octave.
    const auto steps = 200000;
    const auto ratio = std::pow (to / from, 1.0 / steps);
    auto x = from;
    for (int i = 0; i <= steps; ++i, x *= ratio)
        check (x);
}
} // namespace

TEST (FastMath, Log2IsWithinItsBoundOverTheWholeRange)
{
    auto worst = 0.0;
    sweep (1.0e-300, 1.0e300,
           [&] (double x)
           {
               // The error is absolute while the logarithm is below 1 in size and relative beyond
               // that, which avoids dividing by values near 0.
               worst = std::max (worst, std::abs (fastmath::log2 (x) - std::log2 (x)) /
                                            std::max (1.0, std::abs (std::log2 (x))));
           });
    EXPECT_LT (worst, 1.0e-14);

    // Around 1, where the logarithm itself goes to 0, the error must shrink with it.
    for (const auto x :
         { 1.0, 1.0 + 1.0e-12, 1.0 - 1.0e-12, 1.4142135623730951, 0.70710678118654757, 0.999, 1.001 })
        EXPECT_NEAR (fastmath::log2 (x), std::log2 (x), 1.0e-15 * std::max (1.0e-3, std::abs (std::log2 (x))))
            << x;

    // Whole powers of two must come out exact, with no rounding left over.
    EXPECT_EQ (fastmath::log2 (1.0), 0.0);
    EXPECT_EQ (fastmath::log2 (0.25), -2.0);
    EXPECT_EQ (fastmath::log2 (1024.0), 10.0);
}

TEST (FastMath, Exp2IsWithinItsBoundOverTheWholeRange)
{
    auto worst = 0.0;
    // The range is that of the exponents of normal doubles. The odd step makes the fractional
    // parts fall all over the octave.
    for (auto x = -1022.0; x <= 1023.0; x += 0.00731)
        worst = std::max (worst, std::abs (fastmath::exp2 (x) / std::exp2 (x) - 1.0));
    EXPECT_LT (worst, 1.0e-14);

    EXPECT_EQ (fastmath::exp2 (0.0), 1.0);
    EXPECT_EQ (fastmath::exp2 (-3.0), 0.125);
    EXPECT_EQ (fastmath::exp2 (20.0), 1048576.0);
}

TEST (FastMath, SinIsWithinItsBoundOverItsRange)
{
    // Small arguments, the first few periods, and out to the end of the range, where the
    // reduction by whole multiples of pi is the hard part.
    for (const auto [from, to] : { std::pair { -1.0e-6, 1.0e-6 }, { -10.0, 10.0 }, { -65536.0, 65536.0 } })
    {
        const auto steps = 200000;
        for (int i = 0; i <= steps; ++i)
        {
            const auto x = from + (to - from) * i / steps;
            ASSERT_NEAR (fastmath::sin (x), std::sin (x), 1.0e-11) << x;
        }
    }
    EXPECT_EQ (fastmath::sin (0.0), 0.0);
    // The absolute bound above says little about tiny arguments, so this one asks for a relative
    // error of 1.0e-15.
    EXPECT_NEAR (fastmath::sin (1.0e-300), 1.0e-300, 1.0e-315);
}

#if defined(__SSE2__)
TEST (FastMath, TheTwoLaneFormsGiveTheScalarResults)
{
    // The lanes get values of very different size, or two neighbouring doubles near the square
    // root of 2, so a choice made for one lane must not affect the other.
    for (const auto [a, b] :
         { std::pair { 1.0e-12, 0.5 }, { 1.4142135623730951, 1.4142135623730954 }, { 3.0, 7.25e9 } })
    {
        double out[2];
        // _mm_set_pd takes the high lane first, so a lands in out[0] and b in out[1].
        _mm_storeu_pd (out, fastmath::log2 (_mm_set_pd (b, a)));
        EXPECT_EQ (out[0], fastmath::log2 (a));
        EXPECT_EQ (out[1], fastmath::log2 (b));
        // Exponents in range: one inside an octave, one near each end.
        const auto p = std::log2 (a) * 0.5, q = -std::log2 (b) * 30.0;
        // For b = 7.25e9 the exponent q is about -983, close to the lower end of the range.
        _mm_storeu_pd (out, fastmath::exp2 (_mm_set_pd (q, p)));
        EXPECT_EQ (out[0], fastmath::exp2 (p));
        EXPECT_EQ (out[1], fastmath::exp2 (q));
        const auto u = a * 3.0 - 1.0, v = -b / 1.0e6;
        _mm_storeu_pd (out, fastmath::sin (_mm_set_pd (v, u)));
        EXPECT_EQ (out[0], fastmath::sin (u));
        EXPECT_EQ (out[1], fastmath::sin (v));
    }
}
#endif

// The inlined draws are the library generator's, seed and all, from seeds of either sign.
TEST (FastMath, RandomFloatsFollowTheLibraryGenerator)
{
    // Covers zero, negative seeds and one with bits above the 48 that the generator keeps in its
    // state.
    for (const juce::int64 start :
         { 0LL, 1LL, 530LL, -7LL, 0x7fffffffffffLL, (juce::int64) 0xfedcba9876543210ULL })
    {
        juce::Random library (start);
        std::int64_t seed = start;
        auto mismatches = 0;
        for (int i = 0; i < 20000; ++i)
            mismatches += fastmath::nextRandomFloat (seed) != library.nextFloat() ? 1 : 0;
        EXPECT_EQ (mismatches, 0) << start;
        // The state must agree as well as the floats, so that a sequence can be carried on by
        // either generator.
        EXPECT_EQ ((juce::int64) seed, library.getSeed()) << start;
    }
}

// Skipping draws lands on the seed the library generator reaches by drawing them.
TEST (FastMath, SkippedDrawsLeaveTheLibraryGeneratorsSeed)
{
    // A count of 0 must leave even a negative seed as it is, without reducing it to 48 bits.
    for (const juce::int64 start : { 1LL, -7LL, 0x7fffffffffffLL, (juce::int64) 0xfedcba9876543210ULL })
        for (const auto count : { 0, 1, 2, 3, 7, 255, 256, 1000 })
        {
            juce::Random library (start);
            for (int i = 0; i < count; ++i)
                library.nextFloat();

            std::int64_t seed = start;
            fastmath::skipRandom (seed, count);
            EXPECT_EQ ((juce::int64) seed, library.getSeed()) << start << ", " << count;
        }
}

#if defined(__SSE2__)
namespace
{
// The attribute allows AVX2 in this function alone, so it may be called only after the processor
// check. x holds eight values, four for log2 and then four for exp2, and needs no alignment.
__attribute__ ((target ("avx2"))) void fourLanes (const double* x, double* log2s, double* exp2s)
{
    _mm256_storeu_pd (log2s, fastmath::log2 (_mm256_loadu_pd (x)));
    _mm256_storeu_pd (exp2s, fastmath::exp2 (_mm256_loadu_pd (x + 4)));
}
} // namespace

// Where the processor has AVX2, the four-lane forms give every lane the single value's result.
TEST (FastMath, FourLanesMatchTheSingleValueForms)
{
    if (! __builtin_cpu_supports ("avx2"))
        GTEST_SKIP() << "no AVX2 here";

    juce::Random random (3);
    auto mismatches = 0;
    for (int i = 0; i < 50000; ++i)
    {
        double x[8], log2s[4], exp2s[4];
        for (int k = 0; k < 4; ++k)
        {
            // A positive value from 2^-1000 to just below 2^1001; the next line spans the
            // exponents from -1022 to 1023.
            x[k] = std::pow (2.0, random.nextDouble() * 2000.0 - 1000.0) * (1.0 + random.nextDouble());
            x[k + 4] = random.nextDouble() * 2045.0 - 1022.0;
        }
        fourLanes (x, log2s, exp2s);
        for (int k = 0; k < 4; ++k)
        {
            mismatches += log2s[k] != fastmath::log2 (x[k]) ? 1 : 0;
            mismatches += exp2s[k] != fastmath::exp2 (x[k + 4]) ? 1 : 0;
        }
    }
    EXPECT_EQ (mismatches, 0);
}
#endif

// Values above the boundary, and NaN, in order at the front; both forms alike.
TEST (FastMath, KeepAboveKeepsTheValuesAboveTheBoundaryInOrder)
{
    juce::Random random (7);
    const auto boundary = 0.25;
    // Lengths below, at and beyond a multiple of four, such as 129 = 32 x 4 + 1, reach both the
    // groups of four and the remainder. Length 0 must return 0.
    for (const auto length : { 0, 1, 3, 4, 7, 64, 129 })
    {
        std::vector<double> values ((size_t) length);
        for (auto& v : values)
        {
            const auto pick = random.nextInt (8);
            // One value in eight is the boundary itself, which is dropped, and one is NaN, which
            // is kept. The rest fall on either side of 0.25 about equally.
            v = pick == 0 ? boundary : pick == 1 ? std::nan ("") : random.nextDouble() * 0.5;
        }

        std::vector<double> expected;
        // The negated test is not the same as v > boundary: every comparison with NaN is false, so
        // this form keeps it.
        for (const auto v : values)
            if (! (v <= boundary))
                expected.push_back (v);

        const auto check = [&] (int (*keep) (double*, int, double) noexcept)
        {
            // The functions compact the array in place, so each gets a fresh copy. Only the first
            // count entries are compared.
            auto work = values;
            const auto count = keep (work.data(), length, boundary);
            ASSERT_EQ ((size_t) count, expected.size()) << "length " << length;
            // Compares bytes because NaN is not equal to itself.
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE (std::memcmp (&work[(size_t) i], &expected[(size_t) i], sizeof (double)) == 0)
                    << "length " << length << ", value " << i;
        };

        check (fastmath::keepAbove);
#if defined(__SSE2__)
        if (__builtin_cpu_supports ("avx2"))
            check (fastmath::keepAboveInFours);
#endif
    }
}
