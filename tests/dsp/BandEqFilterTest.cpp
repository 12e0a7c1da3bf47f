/*
 * Measures a bell filter through its impulse response and compares it with gains worked out
 * beforehand. Most cases follow one path: prepare for a rate, set the three parameters, update the
 * coefficients, run an impulse through and read the level in dB at chosen frequencies. Others look
 * at the coefficients or at single samples, for input the filter must refuse and for its state
 * under bypass. The tables are tied to the order of the shared list of test rates.
 */
#include "FilterMeasurement.h"

#include "dsp/BandEqFilter.h"

#include <gtest/gtest.h>

using namespace dsptest;

namespace
{
// The update comes last so that the design is worked out from the three new values together.
void configure (BandEqFilter& filter, double frequency, double bandwidth, double gain)
{
    filter.setFrequency (frequency);
    filter.setBandwidth (bandwidth);
    filter.setGain (gain);
    filter.updateCoefficients();
}

// Records half a second of channel 0, for instance 22050 samples at 44.1 kHz. The state is reset
// first, so ringing from earlier use does not add to the response.
std::vector<double> responseOf (BandEqFilter& filter, double sampleRate)
{
    filter.resetState (0.0);
    std::vector<double> response;
    for (int i = 0; i < (int) sampleRate / 2; ++i)
        response.push_back (filter.processSample (0, i == 0 ? 1.0 : 0.0));
    return response;
}

// One NaN or infinity is enough to fail, since it would spread through the recursive state into
// later samples.
bool allCoefficientsFinite (const BandEqFilter& filter)
{
    for (auto value : filter.getCoefficients())
        if (! std::isfinite (value))
            return false;
    return true;
}
} // namespace

TEST (BandEqFilter, UnityGainIsTheIdentity)
{
    // The highest frequency tried, rate / 2.2, is about 0.4545 of the rate, close under the
    // filter's upper limit.
    for (const auto rate : testRates)
        for (const auto frequency : { 30.0, 1000.0, rate / 2.2 })
            for (const auto bandwidth : { 0.2, 1.0 })
            {
                BandEqFilter filter;
                filter.prepare (setupFor (rate, 512, 1));
                configure (filter, frequency, bandwidth, 1.0);

                juce::Random random (1);
                for (int i = 0; i < 1000; ++i)
                {
                    const auto x = random.nextDouble() - 0.5;
                    // Equality is exact: at a gain of 1 the input must come back bit for bit, with
                    // no rounding left over from the recursion.
                    ASSERT_EQ (filter.processSample (0, x), x) << rate << " Hz, f " << frequency;
                }
            }
}

TEST (BandEqFilter, PeaksAtItsGainAndReturnsToUnityAtDC)
{
    // Boosts and cuts both occur: a gain of 5 is about +14 dB, a gain of 0.01 is -40 dB.
    const struct
    {
        double frequency, bandwidth, gain;
    } cases[] = { { 1000, 1, 2 }, { 1000, 0.2, 0.01 }, { 100, 0.5, 5 }, { 5000, 1, 0.5 } };

    for (const auto rate : testRates)
        for (const auto& c : cases)
        {
            BandEqFilter filter;
            filter.prepare (setupFor (rate, 512, 1));
            configure (filter, c.frequency, c.bandwidth, c.gain);
            const auto response = responseOf (filter, rate);

            EXPECT_NEAR (responseDb (response, c.frequency, rate), toDecibels (c.gain), 0.01)
                << rate << " Hz, f " << c.frequency;
            EXPECT_NEAR (responseDb (response, 0, rate), 0.0, 0.01) << rate << " Hz, f " << c.frequency;
        }
}

TEST (BandEqFilter, ABoostAtTheTopKeepsItsGainAtNyquist)
{
    for (const auto rate : testRates)
    {
        BandEqFilter filter;
        filter.prepare (setupFor (rate, 512, 1));
        configure (filter, filter.getHighestFrequency(), 1, 5);
        const auto response = responseOf (filter, rate);

        // The analogue bell's own gain there, sqrt of its Nyquist term: the same at every rate,
        // since the top of the range is a fixed fraction of it.
        const auto atNyquist = responseDb (response, rate / 2, rate);
        // A gain of 5 is 13.979 dB, so Nyquist lies only about 0.1 dB below the peak. A design
        // that falls to 0 dB at Nyquist would fail here.
        EXPECT_NEAR (atNyquist, 13.8736, 0.005) << rate;
        EXPECT_NEAR (responseDb (response, filter.getHighestFrequency(), rate), toDecibels (5), 0.01) << rate;
    }
}

TEST (BandEqFilter, TheBandEdgesSitAtThePeakDecibelsOverRootTwo)
{
    // The band is bandwidth x frequency wide between the points where the response is the peak
    // gain in dB divided by root 2. Lower edges at 44.1, 48, 96 and 192 kHz.
    const struct
    {
        double frequency, bandwidth, gain, edgeDb;
        double lowerEdges[4];
    } cases[] = {
        { 1000, 1, 2, 4.2572, { 617.7363, 617.7829, 617.9714, 618.0183 } },
        { 5000, 1, 4, 8.5144, { 3049.6977, 3056.4658, 3082.1985, 3088.2048 } },
        { 1000, 0.5, 0.25, -8.5144, { 780.6958, 780.7084, 780.7594, 780.7722 } },
        { 200, 0.2, 5, 9.8849, { 180.9974, 180.9974, 180.9975, 180.9975 } },
    };

    // The index picks both the rate and its column in the table, so testRates must keep four
    // entries in the order 44.1, 48, 96 and 192 kHz. A fifth rate would read past the arrays.
    for (size_t r = 0; r < std::size (testRates); ++r)
        for (const auto& c : cases)
        {
            const auto rate = testRates[r];
            BandEqFilter filter;
            filter.prepare (setupFor (rate, 512, 1));
            configure (filter, c.frequency, c.bandwidth, c.gain);
            const auto response = responseOf (filter, rate);
            // Only the lower edge is tabled, as the width gives the other: at 44.1 kHz the first
            // case has edges at 617.7363 and 1617.7363 Hz.
            const auto lower = c.lowerEdges[r], upper = lower + c.bandwidth * c.frequency;

            EXPECT_NEAR (responseDb (response, lower, rate), c.edgeDb, 0.005)
                << rate << " Hz, f " << c.frequency;
            EXPECT_NEAR (responseDb (response, upper, rate), c.edgeDb, 0.005)
                << rate << " Hz, f " << c.frequency;
        }
}

TEST (BandEqFilter, SkirtsAndNyquistFollowTheAnaloguePrototype)
{
    // The response an octave below and above the centre, and at Nyquist, in dB, at 44.1, 48,
    // 96 and 192 kHz: the Nyquist gain comes from the analogue bell, not 0 dB.
    const struct
    {
        double frequency, bandwidth, gain;
        double expected[4][3];
    } cases[] = {
        { 1000,
          1,
          2,
          { { 3.1631, 3.1559, 0.0334 },
            { 3.1626, 3.1565, 0.0282 },
            { 3.1604, 3.1589, 0.0071 },
            { 3.1599, 3.1595, 0.0018 } } },
        { 5000,
          1,
          4,
          { { 6.6990, 6.3544, 1.9474 },
            { 6.6721, 6.3839, 1.6810 },
            { 6.5688, 6.4998, 0.4659 },
            { 6.5445, 6.5275, 0.1200 } } },
        { 10000,
          0.4,
          3,
          { { 1.8780, 1.4295, 1.2982 },
            { 1.8371, 1.3818, 1.0528 },
            { 1.7015, 1.5643, 0.2229 },
            { 1.6746, 1.6403, 0.0534 } } },
    };

    for (size_t r = 0; r < std::size (testRates); ++r)
        for (const auto& c : cases)
        {
            const auto rate = testRates[r];
            BandEqFilter filter;
            filter.prepare (setupFor (rate, 512, 1));
            configure (filter, c.frequency, c.bandwidth, c.gain);
            const auto response = responseOf (filter, rate);
            const double probes[] = { c.frequency / 2, 2 * c.frequency, rate / 2 };

            for (size_t p = 0; p < 3; ++p)
                EXPECT_NEAR (responseDb (response, probes[p], rate), c.expected[r][p], 0.005)
                    << rate << " Hz, f " << c.frequency << ", probe " << probes[p];
        }
}

TEST (BandEqFilter, LimitsFollowTheSampleRate)
{
    BandEqFilter filter;
    // Before prepare there is no rate to derive limits from, so fixed ones hold.
    EXPECT_EQ (filter.getLowestFrequency(), 20.0);
    EXPECT_EQ (filter.getHighestFrequency(), 20000.0);

    filter.prepare (setupFor (96000, 512, 2));
    EXPECT_DOUBLE_EQ (filter.getLowestFrequency(), 3.90625);
    // This is about 0.4706 of the rate, below the Nyquist frequency of 48000 Hz.
    EXPECT_NEAR (filter.getHighestFrequency(), 45176.47, 0.01);
}

TEST (BandEqFilter, GainAndBandwidthAtOrBelowZeroStayFinite)
{
    // Usable values are mixed in, so that a bad gain and a bad bandwidth are each tried alone as
    // well as together.
    for (const auto rate : testRates)
        for (const auto gain : { 0.0, -1.0, 2.0 })
            for (const auto bandwidth : { 0.0, -1.0, 0.5 })
            {
                BandEqFilter filter;
                filter.prepare (setupFor (rate, 512, 1));
                configure (filter, 1000, bandwidth, gain);
                EXPECT_TRUE (allCoefficientsFinite (filter)) << gain << ", " << bandwidth;

                // Finite coefficients are not enough: an unstable set could still make the output
                // grow to infinity, so the output is checked too.
                for (auto value : responseOf (filter, rate))
                    ASSERT_TRUE (std::isfinite (value)) << gain << ", " << bandwidth;
            }
}

TEST (BandEqFilter, AFrequencyOutsideTheBandKeepsThePreviousDesign)
{
    for (const auto rate : testRates)
        for (const auto frequency : { 0.0, -100.0, rate / 2, rate, std::nan ("") })
        {
            BandEqFilter filter;
            filter.prepare (setupFor (rate, 512, 1));
            configure (filter, 1000, 1, 2);
            const auto before = filter.getCoefficients();

            // Bandwidth and gain stay as they were, so a difference in the coefficients could only
            // come from the frequency.
            configure (filter, frequency, 1, 2);
            EXPECT_EQ (filter.getCoefficients(), before) << rate << " Hz, f " << frequency;
        }
}

TEST (BandEqFilter, ImpulseThenSilenceEndsInExactZeros)
{
    for (const auto rate : testRates)
    {
        BandEqFilter filter;
        filter.prepare (setupFor (rate, 512, 2));
        // A low, narrow band rings for long, which makes this a hard case for the tail.
        configure (filter, 20, 0.5, 4);

        const auto response = impulseResponse (
            [&] (auto& block)
            {
                juce::dsp::AudioBlock<double> audio (block);
                filter.process (juce::dsp::ProcessContextReplacing<double> (audio));
            },
            (int) (2 * rate), 512);

        // A recursive tail shrinks by a ratio per sample and would still be a tiny non-zero number
        // after two seconds. Exact zeros in the last 512 samples therefore need more than plain
        // decay.
        for (size_t i = response.size() - 512; i < response.size(); ++i)
            ASSERT_EQ (response[i], 0.0) << rate;
    }
}

TEST (BandEqFilter, ABypassedContextLeavesTheStateAlone)
{
    // Leaves a filter in the middle of its ringing, one block after an impulse. Two filters
    // treated alike hold the same state, so the second shows what the first should do next.
    const auto ringingFilter = [] (BandEqFilter& filter)
    {
        filter.prepare (setupFor (48000, 64, 1));
        configure (filter, 1000, 1, 2);
        juce::AudioBuffer<double> block (1, 64);
        block.clear();
        block.setSample (0, 0, 1.0);
        juce::dsp::AudioBlock<double> audio (block);
        filter.process (juce::dsp::ProcessContextReplacing<double> (audio));
    };

    BandEqFilter bypassedFilter, reference;
    ringingFilter (bypassedFilter);
    ringingFilter (reference);

    juce::AudioBuffer<double> block (1, 64);
    block.clear();
    // This sample would change the filter's state if the bypassed call processed it.
    block.setSample (0, 3, 0.5);
    juce::dsp::AudioBlock<double> audio (block);
    juce::dsp::ProcessContextReplacing<double> bypassed (audio);
    bypassed.isBypassed = true;
    bypassedFilter.process (bypassed);

    EXPECT_EQ (block.getSample (0, 3), 0.5);
    // The ringing must not leak into the bypassed block either.
    EXPECT_EQ (block.getSample (0, 4), 0.0);
    const auto ringing = reference.processSample (0, 0.0);
    // Guards the comparison below, which two silent filters would pass without proving anything.
    EXPECT_NE (ringing, 0.0);
    EXPECT_EQ (bypassedFilter.processSample (0, 0.0), ringing);
}
