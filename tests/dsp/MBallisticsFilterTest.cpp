/*
 * Checks the envelope filter's time coefficients and the crest-based analyser that derives
 * automatic attack and release times from a signal. The filter is prepared with a sample rate
 * before any time is set, because reference frequency, rate and time together give the
 * coefficient. The analyser keeps its peak and RMS state from one levelFollower call to the next,
 * so the length of signal fed in decides how far the averages have settled.
 */
#include "dsp/MBallisticsFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
MBallisticsFilter ballisticsAt (float referenceFrequency, double sampleRate)
{
    MBallisticsFilter b (referenceFrequency);
    b.prepare (sampleRate);
    return b;
}

// Runs the analyser over `seconds` of a signal in blocks of 512.
template<typename Signal>
void follow (MBallisticsFilter& b, double sampleRate, double seconds, Signal signal)
{
    std::vector<double> block (512);
    const auto total = (int) (seconds * sampleRate);
    // Whole blocks only, so the length is rounded up: 0.1 s at 48 kHz is 4800 samples and runs as
    // ten blocks, 5120 samples. The signal receives the index counted from the start and not from
    // the block.
    for (int start = 0; start < total; start += 512)
    {
        for (int i = 0; i < 512; ++i)
            block[(size_t) i] = signal (start + i);
        b.levelFollower (block.data(), 512);
    }
}
} // namespace

TEST (MBallisticsFilter, CoefficientsAtTheWorkedValues)
{
    // The expected values agree with exp(-2 pi * reference / (rate * ms)). For 1 ms the exponent
    // is -6283.19 / 44100 = -0.1425, which gives 0.8672.
    struct Case
    {
        float reference;
        double rate, attackMs, releaseMs, attackCoef, releaseCoef;
    };

    // The detector default, then the VU needles' times.
    const Case cases[] = {{1000.0f, 44100.0, 1.0, 100.0, 0.8672, 0.998576},
                          {1000.0f, 44100.0, 0.5, (double) 0.7f, 0.75205, 0.81584}};

    for (const auto& c : cases)
    {
        auto b = ballisticsAt (c.reference, c.rate);
        b.setAttackTime (c.attackMs);
        b.setReleaseTime (c.releaseMs);
        EXPECT_NEAR (b.attackCoef, c.attackCoef, 5e-5);
        EXPECT_NEAR (b.releaseCoef, c.releaseCoef, 5e-5);
    }
}

TEST (MBallisticsFilter, TheReferenceFrequencySetsTheTimeScale)
{
    for (auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        auto fast = ballisticsAt (1000.0f, rate);
        auto slow = ballisticsAt (100.0f, rate);
        fast.setAttackTime (10.0);
        slow.setAttackTime (1.0);
        // A tenfold reference with a tenfold time leaves the quotient of the two, and so the
        // coefficient, unchanged.
        EXPECT_NEAR (fast.attackCoef, slow.attackCoef, 1e-12) << rate;

        // Twice the rate, the same time: the coefficient per sample is the square root.
        auto doubled = ballisticsAt (1000.0f, 2.0 * rate);
        doubled.setAttackTime (10.0);
        EXPECT_NEAR (doubled.attackCoef * doubled.attackCoef, fast.attackCoef, 1e-12) << rate;
    }
}

TEST (MBallisticsFilter, TimesBelowAMicrosecondAreInstant)
{
    auto b = ballisticsAt (1000.0f, 48000.0);
    // 0.0009 lies just under the limit, and negative times are treated like zero. The limit
    // itself, 0.001 ms, still gives a coefficient above zero, though an extremely small one.
    for (auto ms : {0.0, 0.0009, -5.0})
    {
        b.setAttackTime (ms);
        b.setReleaseTime (ms);
        EXPECT_EQ (b.attackCoef, 0.0);
        EXPECT_EQ (b.releaseCoef, 0.0);
    }
    b.setAttackTime (0.001);
    EXPECT_GT (b.attackCoef, 0.0);
}

TEST (MBallisticsFilter, SettingOneTimeLeavesTheOther)
{
    auto b = ballisticsAt (100.0f, 48000.0);
    const auto release = b.releaseCoef;
    b.setAttackTime (3.0);
    EXPECT_EQ (b.attackMs, 3.0);
    EXPECT_EQ (b.releaseCoef, release);
    EXPECT_EQ (b.releaseMs, 100.0);
}

TEST (MBallisticsFilter, LevelFollowerOnAConstantConverges)
{
    for (auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        auto b = ballisticsAt (100.0f, rate);
        // On a constant, peak and RMS meet and the squared crest factor becomes 1. Six seconds
        // leave enough time for the tight tolerances.
        follow (b, rate, 6.0, [] (int) { return 0.5; });

        EXPECT_NEAR (b.analyser.crestSquared, 1.0, 1e-6) << rate;
        EXPECT_NEAR (b.getAverageAttack(), 2.0 * b.analyser.maxAttack, 1e-8) << rate;
        // The release is what remains of twice the maximum once the attack has been taken off.
        EXPECT_NEAR (b.getAverageRelease(), 2.0 * b.analyser.maxRelease - 2.0 * b.analyser.maxAttack, 1e-6)
            << rate;
    }
}

TEST (MBallisticsFilter, PeakyMaterialShortensBothTimes)
{
    auto b = ballisticsAt (100.0f, 48000.0);
    // A single full-scale sample every 4800, ten per second, over a bed of 0.01: the peak stays
    // high while the RMS is low.
    follow (b, 48000.0, 2.0, [] (int i) { return i % 4800 == 0 ? 1.0 : 0.01; });

    EXPECT_GT (b.analyser.crestSquared, 1.0);
    EXPECT_LT (b.getAverageAttack(), 2.0 * b.analyser.maxAttack);
    EXPECT_LT (b.getAverageRelease(), 2.0 * b.analyser.maxRelease);
}

TEST (MBallisticsFilter, LevelFollowerOnAnEmptyBlockReadsNothing)
{
    auto b = ballisticsAt (100.0f, 48000.0);
    follow (b, 48000.0, 0.1, [] (int) { return 0.25; });
    const auto peak = b.analyser.peak;
    const auto rms = b.analyser.rms;

    // A null pointer is acceptable here because the length is zero. The averages drop to 0 while
    // the running peak and RMS stay as they were.
    b.levelFollower (nullptr, 0);

    EXPECT_EQ (b.getAverageAttack(), 0.0);
    EXPECT_EQ (b.getAverageRelease(), 0.0);
    EXPECT_EQ (b.analyser.peak, peak);
    EXPECT_EQ (b.analyser.rms, rms);
}

TEST (MBallisticsFilter, LevelFollowerOnSilenceStaysFinite)
{
    auto b = ballisticsAt (100.0f, 48000.0);
    // Peak and RMS are both zero here, so a plain quotient of the two would be 0 / 0.
    follow (b, 48000.0, 0.1, [] (int) { return 0.0; });

    EXPECT_EQ (b.getAverageAttack(), 0.0);
    EXPECT_EQ (b.getAverageRelease(), 0.0);
    EXPECT_TRUE (std::isfinite (b.analyser.crestSquared));
}

TEST (MBallisticsFilter, SmoothersPassValuesThrough)
{
    auto b = ballisticsAt (100.0f, 48000.0);
    for (auto v : {0.004, 0.5, 0.002, 1.3})
    {
        // Values that jump up and down come back exactly, so the smoothers add no lag of their
        // own.
        EXPECT_EQ (b.attackSmoother.process (v), v);
        EXPECT_EQ (b.releaseSmoother.process (2.0 * v), 2.0 * v);
    }
    EXPECT_EQ (b.attackSmoother.time, 48000.0);
}
