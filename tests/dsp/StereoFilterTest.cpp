/*
 * Measures a two-channel filter from outside: most tests set frequency, Q and gain, run silent
 * blocks until the parameter ramps have landed, then take an impulse response and compare its
 * level at chosen frequencies with known decibel values. Others feed noise or silence to check
 * limits, ramp timing, bypass, finite output and the absence of allocations. Setters take a left
 * and a right value, and a right value at or below zero makes that channel follow the left. Audio
 * is processed in place, so a test that needs the input afterwards copies it first.
 */
#include "FilterMeasurement.h"
#include "common/AllocationCounter.h"

#include "dsp/StereoFilter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace dsptest;
using k530test::ScopedAllocationCounter;

namespace
{
// Marks a probe whose frequency depends on the rate: expectResponse() turns it into half the
// sample rate. No real probe frequency is negative, so the mark cannot clash with one.
constexpr double nyquist = -1.0;
// As an expected level this asks for less than -60 dB instead of a close match, because a zero of
// the response has no finite decibel value to compare with.
constexpr double silent = -std::numeric_limits<double>::infinity();

// Runs silent blocks until every 1 ms ramp has landed.
void settle (StereoFilter& filter, int blockSize = 512)
{
    juce::AudioBuffer<double> silence (2, blockSize);
    // Ramps advance per block and land after 11 or 12 blocks whatever the block length, so 40 is
    // enough. A smoothed modulation takes 2205 blocks and is not covered: tests that call settle()
    // after setting a modulation turn smoothing off first.
    for (int i = 0; i < 40; ++i)
    {
        // process() writes its output into the same buffer, so the silence has to be restored
        // before each block.
        silence.clear();
        filter.process (silence);
    }
}

std::vector<double> settledImpulseResponse (StereoFilter& filter, double sampleRate, int channel = 0)
{
    // Measuring during a ramp would mix several designs into one response. The silent blocks also
    // let the ringing of an earlier measurement die down, which matters where the two channels of
    // one filter are measured in turn.
    settle (filter);
    return impulseResponse ([&] (auto& block) { filter.process (block); }, (int) (sampleRate / 2), 512, 2,
                            channel);
}

void expectResponse (const std::vector<double>& response, double sampleRate, double frequency,
                     double expectedDb, const std::string& what)
{
    const auto f = frequency == nyquist ? sampleRate / 2 : frequency;
    const auto measured = responseDb (response, f, sampleRate);

    if (expectedDb == silent)
        EXPECT_LT (measured, -60.0) << what << " at " << f << " Hz";
    else
        EXPECT_NEAR (measured, expectedDb, 0.01) << what << " at " << f << " Hz";
}

struct Probe
{
    double frequency, expectedDb;
};

struct ResponseCase
{
    int type;
    float frequency, q, gain;
    std::vector<Probe> probes;
};
} // namespace

TEST (StereoFilter, ResponseOfEveryTypeAtEveryRate)
{
    // Gains in decibels: 10 log10 (1/2) = -3.0103, 20 log10 (2) = 6.0206 and 20 log10 (4) =
    // 12.0412.
    constexpr auto halfPower = -3.0103, doubled = 6.0206, quadrupled = 12.0412;
    // Corner levels follow from the settings. A second-order low pass has a gain of Q at its
    // corner, so Q 0.7071 gives -3.01 dB and Q 2 gives +6.02 dB. A shelf of gain 4 passes its
    // corner at half its decibels, a gain of sqrt (4) = 2 or 6.02 dB, and reaches 12.04 dB on its
    // plateau.
    const std::vector<ResponseCase> cases {
        { StereoFilter::firstOrderLowPass,
          1000,
          0.707f,
          1,
          { { 0, 0 }, { 1000, halfPower }, { nyquist, silent } } },
        { StereoFilter::lowPass,
          1000,
          0.70710678f,
          1,
          { { 0, 0 }, { 1000, halfPower }, { nyquist, silent } } },
        { StereoFilter::lowPass, 1000, 2, 1, { { 0, 0 }, { 1000, doubled } } },
        { StereoFilter::firstOrderHighPass,
          1000,
          0.707f,
          1,
          { { 0, silent }, { 1000, halfPower }, { nyquist, 0 } } },
        { StereoFilter::highPass,
          1000,
          0.70710678f,
          1,
          { { 0, silent }, { 1000, halfPower }, { nyquist, 0 } } },
        { StereoFilter::peak, 1000, 1, 2, { { 0, 0 }, { 1000, doubled }, { nyquist, 0 } } },
        { StereoFilter::peak, 1000, 3, 0.5f, { { 0, 0 }, { 1000, -doubled }, { nyquist, 0 } } },
        { StereoFilter::bandPass, 1000, 2, 1, { { 0, silent }, { 1000, 0 }, { nyquist, silent } } },
        { StereoFilter::bandEq, 1000, 1, 2, { { 0, 0 }, { 1000, doubled } } },
        { StereoFilter::bandEq, 1000, 3, 0.25f, { { 0, 0 }, { 1000, -quadrupled } } },
        { StereoFilter::lowShelf,
          1000,
          0.70710678f,
          4,
          { { 0, quadrupled }, { 1000, doubled }, { nyquist, 0 } } },
        { StereoFilter::highShelf,
          1000,
          0.70710678f,
          4,
          { { 0, 0 }, { 1000, doubled }, { nyquist, quadrupled } } },
    };

    for (const auto rate : testRates)
        for (const auto& c : cases)
        {
            StereoFilter filter (c.type);
            filter.prepare (setupFor (rate));
            filter.setFrequency (c.frequency, -1);
            filter.setQ (c.q, -1);
            filter.setGain (c.gain, -1);

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto response = settledImpulseResponse (filter, rate, channel);
                const auto what = "type " + std::to_string (c.type) + ", Q " + std::to_string (c.q) +
                                  ", gain " + std::to_string (c.gain) + ", " + std::to_string (rate) +
                                  " Hz, channel " + std::to_string (channel);

                for (const auto& probe : c.probes)
                    expectResponse (response, rate, probe.frequency, probe.expectedDb, what);
            }
        }
}

TEST (StereoFilter, TheQShapesThePeakAndShelfSkirts)
{
    // 1 kHz with a gain of 4 (+12.04 dB); the response an octave below and above, in dB, at
    // 44.1, 48, 96 and 192 kHz. DC, the corner and Nyquist do not depend on Q; these do.
    struct Case
    {
        int type;
        float q;
        // The first index is the rate, in the order of testRates; the second is 0 for 500 Hz and 1
        // for 2000 Hz. Reordering testRates would pair these numbers with the wrong rate.
        double atOctaves[4][2];
    };
    // With a Q of 2 a shelf overshoots on both sides of its corner: the low shelf reaches 15.31 dB
    // at 500 Hz, above its 12.04 dB plateau, and dips to -3.24 dB at 2000 Hz. At Q 0.7071 it stays
    // between 0 and 12.04 dB.
    const Case cases[] = {
        { StereoFilter::peak,
          0.5f,
          { { 7.4833, 7.4518 }, { 7.4850, 7.4584 }, { 7.4916, 7.4850 }, { 7.4932, 7.4916 } } },
        { StereoFilter::peak,
          4.0f,
          { { 0.4258, 0.4207 }, { 0.4261, 0.4218 }, { 0.4272, 0.4261 }, { 0.4274, 0.4272 } } },
        { StereoFilter::lowShelf,
          0.70710678f,
          { { 11.1435, 0.8855 }, { 11.1429, 0.8881 }, { 11.1403, 0.8983 }, { 11.1396, 0.9009 } } },
        { StereoFilter::lowShelf,
          2.0f,
          { { 15.3064, -3.2398 }, { 15.3077, -3.2451 }, { 15.3130, -3.2665 }, { 15.3143, -3.2718 } } },
        { StereoFilter::highShelf,
          0.70710678f,
          { { 0.8977, 11.1557 }, { 0.8983, 11.1531 }, { 0.9009, 11.1429 }, { 0.9016, 11.1403 } } },
        { StereoFilter::highShelf,
          2.0f,
          { { -3.2652, 15.2810 }, { -3.2665, 15.2863 }, { -3.2718, 15.3077 }, { -3.2731, 15.3130 } } },
    };

    for (size_t r = 0; r < std::size (testRates); ++r)
    {
        const auto rate = testRates[r];

        for (const auto& c : cases)
        {
            StereoFilter filter (c.type);
            filter.prepare (setupFor (rate));
            filter.setFrequency (1000, -1);
            filter.setQ (c.q, -1);
            filter.setGain (4, -1);

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto response = settledImpulseResponse (filter, rate, channel);
                const auto what = "type " + std::to_string (c.type) + ", Q " + std::to_string (c.q) + ", " +
                                  std::to_string (rate) + " Hz, channel " + std::to_string (channel);
                EXPECT_NEAR (responseDb (response, 500, rate), c.atOctaves[r][0], 0.005) << what;
                EXPECT_NEAR (responseDb (response, 2000, rate), c.atOctaves[r][1], 0.005) << what;
            }
        }

        // Each channel has its own Q.
        StereoFilter filter (StereoFilter::peak);
        filter.prepare (setupFor (rate));
        filter.setFrequency (1000, -1);
        // An octave below the centre, peaks of Q 0.5 and Q 4 differ widely, 7.48 against 0.43 dB
        // at 44.1 kHz, so a shared or swapped Q would show. The expected values come from the
        // first two entries of cases, which must therefore stay the peaks with these two Qs.
        filter.setQ (0.5f, 4.0f);
        filter.setGain (4, -1);
        EXPECT_NEAR (responseDb (settledImpulseResponse (filter, rate, 0), 500, rate),
                     cases[0].atOctaves[r][0], 0.005)
            << rate;
        EXPECT_NEAR (responseDb (settledImpulseResponse (filter, rate, 1), 500, rate),
                     cases[1].atOctaves[r][0], 0.005)
            << rate;
    }
}

TEST (StereoFilter, ChannelsAreTunedSeparately)
{
    for (const auto rate : testRates)
    {
        StereoFilter filter (StereoFilter::lowPass);
        filter.prepare (setupFor (rate));
        // The corners differ while Q is shared. Half power at 500 Hz on the left and at 2000 Hz on
        // the right fails if one channel's coefficients serve both.
        filter.setFrequency (500, 2000);
        filter.setQ (0.70710678f, -1);

        expectResponse (settledImpulseResponse (filter, rate, 0), rate, 500, -3.0103, "left");
        expectResponse (settledImpulseResponse (filter, rate, 1), rate, 2000, -3.0103, "right");
    }
}

TEST (StereoFilter, UnityGainBellsAndShelvesAreTransparent)
{
    for (const auto type :
         { StereoFilter::peak, StereoFilter::bandEq, StereoFilter::lowShelf, StereoFilter::highShelf })
        for (const auto rate : testRates)
        {
            StereoFilter filter (type);
            filter.prepare (setupFor (rate));
            filter.setFrequency (1000, 3000);
            filter.setQ (2, -1);
            // A gain of 1 leaves nothing to boost or cut, whatever the frequency and Q, so the
            // output must repeat the input. The filter arithmetic still rounds, hence a tolerance
            // of 1e-12 and not an exact comparison.
            filter.setGain (1, -1);
            settle (filter);

            juce::Random random (7);
            juce::AudioBuffer<double> block (2, 512), original;
            for (int round = 0; round < 8; ++round)
            {
                fillWithNoise (block, random);
                original.makeCopyOf (block);
                filter.process (block);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < block.getNumSamples(); ++i)
                        ASSERT_NEAR (block.getSample (c, i), original.getSample (c, i), 1.0e-12)
                            << "type " << type << ", " << rate << " Hz";
            }
        }
}

TEST (StereoFilter, FrequenciesAboveTheGuardStopThereAndSettle)
{
    for (const auto rate : testRates)
    {
        StereoFilter filter (StereoFilter::lowPass);
        filter.prepare (setupFor (rate));
        filter.setQ (0.70710678f, -1);
        // 0.6 x rate lies above Nyquist, and the filter holds it at 0.476 x rate: at 48 kHz, 28800
        // Hz becomes 22848 Hz.
        filter.setFrequency ((float) (0.6 * rate), -1);

        const auto response = settledImpulseResponse (filter, rate);
        const auto guard = (float) (0.476 * rate);

        EXPECT_EQ (filter.getFrequency (0), guard) << rate;
        EXPECT_EQ (filter.getFrequency (1), guard) << rate;
        // Being settled has to be judged against the held frequency. A filter held at 22848 Hz
        // would never arrive at a requested 28800 Hz.
        EXPECT_TRUE (filter.isSettled()) << "a guarded target must not keep redesigning, " << rate;
        expectResponse (response, rate, guard, -3.0103, "guarded low pass");
    }

    StereoFilter filter (StereoFilter::peak);
    filter.prepare (setupFor (48000));
    filter.setFrequency (30000, -1);
    settle (filter);
    EXPECT_EQ (filter.getFrequency (0), 22848.0f);
}

TEST (StereoFilter, ARampTakesTheSameBlocksWhateverTheirLength)
{
    const struct
    {
        double rate;
        // Number of the block after which the frequency first equals its target exactly. The
        // checks read the entry before it as well, so a ramp that is early fails like one that is
        // late: at 48 kHz entry 10, after block 11, is still below 1000 Hz and entry 11 is 1000
        // Hz.
        int blocksToLand;
    } cases[] = { { 44100, 11 }, { 48000, 12 }, { 96000, 11 }, { 192000, 11 } };

    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> trajectories;

        for (const auto blockSize : testBlockSizes)
        {
            StereoFilter filter (StereoFilter::lowPass);
            filter.prepare (setupFor (c.rate, blockSize));
            filter.setFrequency (1000, -1);

            std::vector<float> trajectory;
            juce::AudioBuffer<double> block (2, blockSize);
            // Must exceed the largest blocksToLand, 12, so that the comparison across block sizes
            // also covers blocks after the landing.
            for (int i = 0; i < 20; ++i)
            {
                block.clear();
                filter.process (block);
                trajectory.push_back (filter.getFrequency (0));
            }

            EXPECT_LT (trajectory[(size_t) c.blocksToLand - 2], 1000.0f)
                << c.rate << " Hz, block " << blockSize;
            EXPECT_EQ (trajectory[(size_t) c.blocksToLand - 1], 1000.0f)
                << c.rate << " Hz, block " << blockSize;
            trajectories.push_back (trajectory);
        }

        for (const auto& trajectory : trajectories)
            EXPECT_EQ (trajectory, trajectories.front()) << c.rate << " Hz";
    }
}

TEST (StereoFilter, ModulationRampsOverTwoTenthsOfASecondOfBlocks)
{
    StereoFilter filter (StereoFilter::peak);
    filter.prepare (setupFor (44100, 64));
    filter.setFrequency (1000, -1);
    settle (filter, 64);
    // A modulation scales the set value: 1000 x (1 + 0.1) = 1100 Hz. The negative right amount
    // means "follow the left" and not a downward shift, so the right channel ends at 1100 Hz too
    // and not at 900 Hz.
    filter.setFrequencyModulation (0.1f, -0.1f);

    juce::AudioBuffer<double> block (2, 64);
    // The ramp lands on block 2205, so 2204 blocks must leave it just short. It counts blocks and
    // not samples: 2205 blocks of 64 samples at 44.1 kHz last 3.2 s.
    for (int i = 0; i < 2204; ++i)
        filter.process (block);

    EXPECT_LT (filter.getFrequency (0), 1100.0f);
    filter.process (block);
    EXPECT_FLOAT_EQ (filter.getFrequency (0), 1100.0f);
    EXPECT_FLOAT_EQ (filter.getFrequency (1), 1100.0f);
    EXPECT_TRUE (filter.isSettled());
}

TEST (StereoFilter, RightValuesAtOrBelowZeroFollowTheLeft)
{
    StereoFilter filter (StereoFilter::peak);
    filter.prepare (setupFor (44100));

    // A left value has nothing to follow, so zero is raised to the lowest frequency, 5 Hz, and the
    // right channel follows that.
    filter.setFrequency (0, -1);
    settle (filter);
    EXPECT_EQ (filter.getFrequency (0), 5.0f);
    EXPECT_EQ (filter.getFrequency (1), 5.0f);

    filter.setFrequency (1000, 0);
    filter.setQ (2, 0.5f);
    settle (filter);
    EXPECT_EQ (filter.getFrequency (0), 1000.0f);
    EXPECT_EQ (filter.getFrequency (1), 1000.0f);
    EXPECT_EQ (filter.getQ (0), 2.0f);
    EXPECT_EQ (filter.getQ (1), 0.5f);

    // Without smoothing the modulation applies at the next block.
    filter.setSmoothing (false);
    // The gain was never set here, and a modulation of 0.1 takes it to 1.1. The negative right
    // amount follows the left again.
    filter.setGainModulation (0.1f, -0.1f);
    settle (filter);
    EXPECT_FLOAT_EQ (filter.getGain (0), 1.1f);
    EXPECT_FLOAT_EQ (filter.getGain (1), 1.1f);
}

TEST (StereoFilter, BandEqLimitsItsQAndGain)
{
    // Builds a new filter for each call, so no state carries over between the settings compared.
    // The second reading, at 1400 Hz, is there for Q: the level at the centre depends on the gain
    // alone, and a Q limit shows only beside it.
    const auto measureAtCentre = [] (float q, float gain)
    {
        StereoFilter filter (StereoFilter::bandEq);
        filter.prepare (setupFor (48000));
        filter.setFrequency (1000, -1);
        filter.setQ (q, -1);
        filter.setGain (gain, -1);
        const auto response = settledImpulseResponse (filter, 48000);
        return std::pair (responseDb (response, 1000, 48000), responseDb (response, 1400, 48000));
    };

    // Limited settings lead to the same arithmetic as the limit itself, so the pairs can be
    // compared exactly. The gain limits read 20 log10 (0.01) = -40 dB and 20 log10 (5) = 13.98 dB
    // at the centre.
    EXPECT_EQ (measureAtCentre (0.5f, 2), measureAtCentre (1, 2)) << "Q is limited to 1";
    EXPECT_EQ (measureAtCentre (9, 2), measureAtCentre (5, 2)) << "Q is limited to 5";
    EXPECT_NEAR (measureAtCentre (1, 0).first, -40.0, 0.01) << "gain is limited to 0.01";
    EXPECT_NEAR (measureAtCentre (1, 9).first, 13.9794, 0.01) << "gain is limited to 5";
}

TEST (StereoFilter, ABandEqAtTheTopOfItsRangeKeepsItsNyquistGain)
{
    for (const auto rate : testRates)
    {
        // Held at the band filter's highest frequency, Q 1 and gain 5: 13.8736 dB at Nyquist.
        StereoFilter filter (StereoFilter::bandEq);
        filter.prepare (setupFor (rate));
        // The request is above the range at any rate. The frequency it is held at is a fixed share
        // of the rate, which is why one Nyquist level serves for them all.
        filter.setFrequency ((float) (0.6 * rate), -1);
        filter.setQ (1, -1);
        filter.setGain (5, -1);

        for (int channel = 0; channel < 2; ++channel)
            expectResponse (settledImpulseResponse (filter, rate, channel), rate, nyquist, 13.8736,
                            "band EQ at the top");
    }
}

TEST (StereoFilter, QAndGainAtOrBelowZeroStayFinite)
{
    // Walking the types with ++ needs their constants to be consecutive integers, with these two
    // at the ends. A type added outside that range would be skipped by this loop and by the
    // similar ones below.
    for (int type = StereoFilter::firstOrderLowPass; type <= StereoFilter::highShelf; ++type)
        for (const auto value : { 0.0f, -2.0f })
        {
            StereoFilter filter (type);
            filter.prepare (setupFor (48000));
            filter.setFrequency (1000, -1);
            // The left value is raised to the minimum and the right, being at or below zero,
            // follows it. That is why Q can be read back from one channel and gain from the other.
            filter.setQ (value, value);
            filter.setGain (value, value);
            settle (filter);

            EXPECT_EQ (filter.getQ (0), StereoFilter::minimumQ) << type;
            EXPECT_EQ (filter.getGain (1), StereoFilter::minimumGain) << type;

            juce::Random random (3);
            juce::AudioBuffer<double> block (2, 512);
            for (int i = 0; i < 20; ++i)
            {
                fillWithNoise (block, random);
                filter.process (block);
                ASSERT_TRUE (allFinite (block)) << "type " << type << ", value " << value;
            }
        }
}

TEST (StereoFilter, AFrequencyModulatedToZeroKeepsTheLastDesign)
{
    StereoFilter filter (StereoFilter::lowPass);
    filter.prepare (setupFor (48000));
    filter.setFrequency (1000, -1);
    filter.setQ (0.70710678f, -1);
    settle (filter);

    // Smoothing has to be off: the modulation then takes 1000 Hz to 1000 x (1 - 1) = 0 in one
    // step, and the 1000 Hz design is the last one made. A ramp would pass through lower
    // frequencies and leave one of those behind. Setting the frequency itself to zero gives 5 Hz
    // instead.
    filter.setSmoothing (false);
    filter.setFrequencyModulation (-1.0f, -1.0f);
    const auto response = settledImpulseResponse (filter, 48000);

    EXPECT_EQ (filter.getFrequency (0), 1000.0f);
    expectResponse (response, 48000, 1000, -3.0103, "kept design");
}

TEST (StereoFilter, OnlyTheFirstTwoChannelsAreFiltered)
{
    StereoFilter filter (StereoFilter::highPass);
    filter.prepare (setupFor (48000, 512, 3));
    filter.setFrequency (2000, -1);
    settle (filter);

    juce::Random random (5);
    juce::AudioBuffer<double> block (3, 512), original;
    fillWithNoise (block, random);
    original.makeCopyOf (block);
    filter.process (block);

    // One sample is enough to show that a channel was filtered, while the third channel must match
    // at every sample.
    EXPECT_NE (block.getSample (0, 100), original.getSample (0, 100));
    EXPECT_NE (block.getSample (1, 100), original.getSample (1, 100));
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (block.getSample (2, i), original.getSample (2, i));
}

TEST (StereoFilter, BypassLeavesAudioAloneButRampsGoOn)
{
    StereoFilter filter (StereoFilter::lowPass);
    filter.prepare (setupFor (44100));
    filter.setBypassed (true);
    filter.setFrequency (1000, -1);

    juce::Random random (11);
    juce::AudioBuffer<double> block (2, 512), original;
    // 11 is the number of blocks a ramp takes at 44.1 kHz, so the frequency can equal its target
    // afterwards only if every bypassed block moved the ramp on.
    for (int i = 0; i < 11; ++i)
    {
        fillWithNoise (block, random);
        original.makeCopyOf (block);
        filter.process (block);

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 512; ++s)
                ASSERT_EQ (block.getSample (c, s), original.getSample (c, s));
    }

    EXPECT_EQ (filter.getFrequency (0), 1000.0f);
    EXPECT_TRUE (filter.isBypassed());
}

TEST (StereoFilter, ImpulseThenSilenceEndsInExactZeros)
{
    for (int type = StereoFilter::firstOrderLowPass; type <= StereoFilter::highShelf; ++type)
        for (const auto rate : testRates)
        {
            StereoFilter filter (type);
            filter.prepare (setupFor (rate));
            // A low frequency with a raised Q rings for long. The low pass decays at about pi x 20
            // / 2 = 31 per second, which leaves a factor near 1e-27 after the 2 s measured below:
            // tiny, yet not zero. Exact zeros therefore need the filter to drop its tail itself.
            filter.setFrequency (20, -1);
            filter.setQ (2, -1);
            filter.setGain (4, -1);
            settle (filter);

            const auto response =
                impulseResponse ([&] (auto& block) { filter.process (block); }, (int) (2 * rate), 512);

            for (size_t i = response.size() - 512; i < response.size(); ++i)
                ASSERT_EQ (response[i], 0.0) << "type " << type << ", " << rate << " Hz";
        }
}

TEST (StereoFilter, RandomValidSettingsNeverGiveNaN)
{
    juce::Random random (2024);

    for (int type = StereoFilter::firstOrderLowPass; type <= StereoFilter::highShelf; ++type)
        for (const auto rate : testRates)
        {
            StereoFilter filter (type);
            filter.prepare (setupFor (rate, 512));

            juce::AudioBuffer<double> block (2, 512);
            for (int round = 0; round < 200; ++round)
            {
                // Draws evenly by ratio and not by difference, so low frequencies come up as often
                // as high ones. With limits 0.1 and 10 a draw of 0.5 gives 0.1 x 100^0.5 = 1. The
                // lower limit must be above zero.
                const auto between = [&] (double low, double high)
                { return (float) (low * std::pow (high / low, random.nextDouble())); };

                filter.setFrequency (between (5, 0.6 * rate), between (5, 0.6 * rate));
                filter.setQ (between (0.1, 10), between (0.1, 10));
                filter.setGain (between (0.01, 8), between (0.01, 8));
                filter.setFrequencyModulation (random.nextFloat() - 0.5f, random.nextFloat() - 0.5f);
                filter.setQModulation (random.nextFloat() - 0.5f, random.nextFloat() - 0.5f);
                filter.setGainModulation (random.nextFloat() - 0.5f, random.nextFloat() - 0.5f);
                filter.setSmoothing (random.nextBool());

                // Lengths run from 1 to 512, never above the size given to prepare(). The last
                // argument lets the buffer keep its memory when it gets shorter.
                block.setSize (2, 1 + random.nextInt (512), false, false, true);
                fillWithNoise (block, random);
                filter.process (block);

                ASSERT_TRUE (allFinite (block)) << "type " << type << ", " << rate << " Hz, round " << round;
                // Catches a filter whose output grows without limit long before the samples stop
                // being finite.
                ASSERT_LT (block.getMagnitude (0, block.getNumSamples()), 1.0e4) << "type " << type;
            }
        }
}

TEST (StereoFilter, ProcessAndSettersAllocateNothing)
{
    for (int type = StereoFilter::firstOrderLowPass; type <= StereoFilter::highShelf; ++type)
    {
        StereoFilter filter (type);
        filter.prepare (setupFor (48000, 512));
        juce::AudioBuffer<double> block (2, 512);

        // Starts counting after the filter and the buffer have made their own allocations, so what
        // is counted comes from the loop.
        ScopedAllocationCounter allocations;
        for (int i = 0; i < 30; ++i)
        {
            // Changing the targets for every block keeps the ramps moving, so the coefficient
            // updates are measured too and not just the filtering.
            filter.setFrequency (500.0f + 50.0f * (float) i, -1);
            filter.setQ (0.5f + 0.1f * (float) i, -1);
            filter.setGain (0.5f + 0.05f * (float) i, -1);
            filter.setFrequencyModulation (0.01f * (float) i, -1);
            filter.updateCoefficients();
            filter.process (block);
        }
        EXPECT_EQ (allocations.getCount(), 0) << "type " << type;
    }
}
