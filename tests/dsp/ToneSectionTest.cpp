/*
 * Checks ToneSection end to end: settings go in, update derives the filter targets, and process
 * runs blocks until the filters have reached them. A main bell takes its gain and Q from the
 * amount and the curve index, a companion joins it only while cutting, and a low filter keeps one
 * fixed setting in the worked cases. Expected values are worked out from the table ends, so a
 * change to the tables or to the interpolation must be repeated here. The companion is derived
 * from where the main bell already stands, which is why most tests settle in two rounds.
 */
#include "common/AllocationCounter.h"
#include "FilterMeasurement.h"

#include "dsp/ToneSection.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dsptest;
using k530test::ScopedAllocationCounter;

namespace
{
// Feeds silence so that the filter ramps advance. The block is cleared on each pass because
// process works in place and would otherwise filter its own output again.
void runBlocks (ToneSection& section, int count, int blockSize = 512)
{
    juce::AudioBuffer<double> block (2, blockSize);
    for (int i = 0; i < count; ++i)
    {
        block.clear();
        section.process (block);
    }
}

// Filled by position in the tests: {-12, 1, 0.17f, 0.5f} is amount -12 on curve 1, with 0.17 added
// to the Q and 0.5 dB added to the main gain.
struct Fields
{
    float amount, curveIndex, qOffset, gainOffset;
};

void apply (ToneSection& section, const Fields& fields, float baseFrequency = 1000)
{
    section.setBaseFrequency (baseFrequency);
    section.setAmount (fields.amount);
    section.setCurveIndex (fields.curveIndex);
    section.setQOffset (fields.qOffset);
    section.setGainOffset (fields.gainOffset);
}

// Updates, lets the ramps land, and updates again so that the companion follows the main bell.
void updateAndSettle (ToneSection& section)
{
    // The second argument of -1 leaves channel 1 at the same values as channel 0; it does not
    // scale by 1 + -1 = 0. Forty blocks of 512 give the ramps 20480 samples, about 0.43 s at 48
    // kHz.
    section.update (0, -1);
    runBlocks (section, 40);
    section.update (0, -1);
    runBlocks (section, 40);
}

double mainGainDb (const ToneSection& section, int channel = 0)
{
    return toDecibels (section.getMainFilter().getGain (channel));
}
} // namespace

TEST (ToneSection, WorkedSettings)
{
    // The companion's gain rises by this much at full cut, and otherwise by the share the main
    // gain has of -8.95881 dB: -8.45881 dB gives 1 + 0.2 * 0.9442 = 1.1888.
    const auto rise = 1.2f - 1.0f;
    const struct
    {
        Fields fields;
        // The Q moves between two table ends by (|amount| / 12) to the power 5.6, and the offset
        // is added last. Amount 6 on curve 1 gives 0.85 + 2.245 * 0.0206 + 0.17 = 1.0663, so the Q
        // stays near its low end until the amount is close to 12.
        double mainDb, mainQ, companionGain;
    } cases[] = {
        {{0, 1, 0.17f, 0}, 0.0, 1.3745 + 0.17, 0.0},
        {{-12, 1, 0.17f, 0}, -8.95881, 3.239 + 0.17, 1.2},
        {{-12, 1, 0.17f, 0.5f}, -8.45881, 3.239 + 0.17, 1.0 + (-8.45881 * rise) / -8.95881},
        {{6, 1, 0.17f, 0}, 3.12977, 0.85 + (3.095 - 0.85) * std::pow (0.5, 5.6) + 0.17, 0.0},
        {{6, 1, 0.17f, -1}, 2.12977, 0.85 + (3.095 - 0.85) * std::pow (0.5, 5.6) + 0.17, 0.0},
        {{-6, 0, 0, 0},
         -1.47984,
         0.84945 + (2.002 - 0.84945) * std::pow (0.5, 5.6),
         1.0 + (-1.47984 * rise) / -8.95881},
        {{12, 2, 0.17f, 0}, 8.88714, 5.001 + 0.17, 0.0},
        {{-3.5f, 2, 0, 0},
         -0.650445,
         2.224 + (5.241 - 2.224) * std::pow (3.5 / 12, 5.6),
         1.0 + (-0.650445 * rise) / -8.95881},
    };

    for (const auto rate : testRates)
        for (const auto& c : cases)
        {
            ToneSection section;
            section.prepare (setupFor (rate));
            apply (section, c.fields);
            updateAndSettle (section);

            const auto& main = section.getMainFilter();
            const auto& companion = section.getCompanionFilter();
            const auto what =
                "amount " + std::to_string (c.fields.amount) + ", " + std::to_string (rate) + " Hz";

            EXPECT_EQ (section.isBoosting(), c.fields.amount > 0) << what;
            for (int channel = 0; channel < 2; ++channel)
            {
                EXPECT_NEAR (mainGainDb (section, channel), c.mainDb, 1.0e-4) << what;
                EXPECT_NEAR (main.getQ (channel), c.mainQ, 1.0e-5) << what;
                EXPECT_EQ (main.getFrequency (channel), 1000.0f) << what;
                // The companion only moves while it runs, which is while cutting.
                if (c.fields.amount < 0)
                {
                    EXPECT_EQ (companion.getFrequency (channel), 1000.0f) << what;
                    EXPECT_EQ (companion.getQ (channel), 2.0f * main.getQ (channel)) << what;
                    EXPECT_NEAR (companion.getGain (channel), c.companionGain, 1.0e-6) << what;
                }
            }

            const auto& low = section.getLowFilter();
            // These values hold for every row and rate, so none of the fields may reach the low
            // filter.
            EXPECT_EQ (low.getFrequency (1), 11.2f);
            EXPECT_EQ (low.getQ (1), 0.51f);
            EXPECT_NEAR (toDecibels (low.getGain (1)), 0.07, 1.0e-4);
        }
}

TEST (ToneSection, SpreadsScaleEachChannel)
{
    ToneSection section;
    section.prepare (setupFor (48000));
    apply (section, {6, 1, 0.17f, 0});
    section.setFrequencyOffset (200);
    section.update (0.5f, 0.25f);
    runBlocks (section, 40);

    const auto& main = section.getMainFilter();
    // The offset is added before the spread scales: 1000 + 200 = 1200 Hz, then 1800 Hz on channel
    // 0 and 1500 Hz on channel 1. Gain and Q are compared as ratios, 1.2 in both cases, and the
    // gain is scaled as a linear factor, not in decibels.
    EXPECT_EQ (main.getFrequency (0), 1.5f * 1200.0f);
    EXPECT_EQ (main.getFrequency (1), 1.25f * 1200.0f);
    EXPECT_NEAR (main.getGain (0) / main.getGain (1), 1.5 / 1.25, 1.0e-6);
    EXPECT_NEAR (main.getQ (0) / main.getQ (1), 1.5 / 1.25, 1.0e-6);
}

TEST (ToneSection, TheCompanionRunsOnlyWhileCutting)
{
    for (const auto rate : testRates)
    {
        ToneSection section;
        section.prepare (setupFor (rate));
        const auto responseAtCentre = [&]
        {
            const auto response =
                impulseResponse ([&] (auto& block) { section.process (block); }, (int) rate, 512);
            return responseDb (response, 1000, rate);
        };

        apply (section, {-12, 1, 0.17f, 0});
        updateAndSettle (section);
        // At the shared centre the two bells add up in decibels: -8.96 plus about 1.58 for a gain
        // of 1.2 makes about -7.38 dB.
        EXPECT_NEAR (responseAtCentre(), -8.95881 + toDecibels (1.2), 0.01) << rate;

        // The companion keeps its 1.2 from the cut, but a boost leaves it out.
        section.setAmount (6);
        updateAndSettle (section);
        EXPECT_NEAR (section.getCompanionFilter().getGain (0), 1.2, 1.0e-6);
        EXPECT_NEAR (responseAtCentre(), 3.12977, 0.01) << rate;

        section.setAmount (0);
        updateAndSettle (section);
        EXPECT_NEAR (responseAtCentre(), 0.0, 0.01) << rate;
    }
}

TEST (ToneSection, AmountsAndCurvesBeyondTheTablesUseTheirEnds)
{
    // Amounts stop at 12 either way and curve indices at 0 and 2, so 20 gives the gain of 12. NaN
    // counts as 0 for both, which selects the cut side's lowest Q on curve 0, 0.84945.
    const struct
    {
        float amount, curveIndex;
        double mainDb, mainQ;
    } cases[] = {
        {20, 1, 8.88714, 3.095 + 0.17},
        {-30, 1, -8.95881, 3.239 + 0.17},
        {12, 3, 8.88714, 5.001 + 0.17},
        {12, -1, 8.88714, 1.913 + 0.17},
        {std::nanf (""), std::nanf (""), 0.0, 0.84945 + 0.17},
    };

    for (const auto& c : cases)
    {
        ToneSection section;
        section.prepare (setupFor (48000));
        apply (section, {c.amount, c.curveIndex, 0.17f, 0});
        updateAndSettle (section);

        EXPECT_NEAR (mainGainDb (section), c.mainDb, 1.0e-4) << c.amount << ", " << c.curveIndex;
        EXPECT_NEAR (section.getMainFilter().getQ (0), c.mainQ, 1.0e-5) << c.amount << ", " << c.curveIndex;

        juce::Random random (9);
        juce::AudioBuffer<double> block (2, 512);
        fillWithNoise (block, random);
        section.process (block);
        EXPECT_TRUE (allFinite (block));
    }
}

TEST (ToneSection, UpdateAndProcessAllocateNothing)
{
    ToneSection section;
    section.prepare (setupFor (48000));
    juce::AudioBuffer<double> block (2, 512);

    // Counting starts after prepare and after the buffer is built, since both may allocate.
    ScopedAllocationCounter allocations;
    for (int i = 0; i < 30; ++i)
    {
        // The amount climbs from -12 to 12 and jumps back to -12 at i = 25, so the count covers
        // the change from cut to boost and the largest jump back.
        section.setAmount ((float) (i % 25) - 12.0f);
        section.update (0, -1);
        section.process (block);
    }
    EXPECT_EQ (allocations.getCount(), 0);
}
