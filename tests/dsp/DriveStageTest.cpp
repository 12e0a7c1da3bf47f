/*
 * Exercises a single drive stage, K_726, through its cubic curve, its sine fold and the block
 * forms of both. The input is scaled by the drive, shaped, and added to the remaining share of the
 * dry signal; a fold on channel 0 or 1 first loses its offset in a DC blocker. Two kinds of state
 * link the calls: a blocker for each of those channels, and one drive ramp that moves on with each
 * value, whatever its channel. The drive jumps before preparation and ramps after it, so a test
 * that needs a steady drive sets it first and prepares second.
 */
#include "dsp/DriveStagePair.h"
#include "dsp/K_726.h"
#include "processor/ProcessWideSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double sampleRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

juce::dsp::ProcessSpec setupFor (double rate)
{
    return { rate, 512, 2 };
}

// Takes x by value because process() works in place. A call also moves the unit's ramp and blocker
// on, so the order of calls counts.
double processed (K_726& unit, double x, int channel = 0)
{
    unit.process (x, channel);
    return x;
}

// The cut-off of channel 0's DC blocker, from how fast the sine fold's offset dies away.
double measureDcCutoff (K_726& unit, double rate)
{
    // The unit stays in the sine fold at full drive afterwards, so a test measures a unit as its
    // last use of it.
    unit.setMode (1);
    unit.setDrive (1.0f);
    // Channel 2 has no blocker: running it lets any drive ramp finish without touching ours.
    for (int i = 0; i < 200000; ++i)
        processed (unit, 0.5, 2);

    // At 192 kHz the ramp takes 115200 steps, well inside the 200000 above. From here on input and
    // drive are constant, and the blocker alone changes the output.
    const auto first = processed (unit, 0.5);
    auto later = first;
    for (int i = 0; i < 1000; ++i)
        later = processed (unit, 0.5);

    // The output shrinks by the same factor at each sample, so the thousandth root of the ratio is
    // that factor. For 3 Hz at 48 kHz it is about 0.999607, the ratio is about 0.675, and the
    // formula below gives 3 back.
    const auto pole = std::pow (later / first, 1.0 / 1000.0);
    return -std::log (pole) * rate / twoPi;
}

// The DC cut-off lives in a process-wide variable that several tests change, so it is reset on
// both sides of each test.
class DriveStage : public testing::Test
{
protected:
    void SetUp() override { resetProcessWideSettings(); }
    void TearDown() override { resetProcessWideSettings(); }

    stk::DSPContext context;
};
} // namespace

TEST_F (DriveStage, DrivesOnlyAboveTheThreshold)
{
    // The threshold itself, 0.0001, still counts as off. Drives above 1 end at 1; negative ones
    // and NaN end at 0.
    const struct
    {
        float x;
        bool active;
        float drive;
    } cases[] = {
        { 0.0001f, false, 0.0f }, { 0.00011f, true, 0.00011f },
        { 0.5f, true, 0.5f },     { 1.0f, true, 1.0f },
        { 5.0f, true, 1.0f },     { 0.0f, false, 0.0f },
        { -2.0f, false, 0.0f },   { std::numeric_limits<float>::quiet_NaN(), false, 0.0f },
    };

    for (const auto& c : cases)
    {
        // A new, unprepared unit for each case: its drive jumps, so the first sample already shows
        // the effect.
        K_726 unit (context);
        unit.setDrive (c.x);

        EXPECT_EQ (unit.isActive(), c.active) << c.x;
        EXPECT_EQ (unit.getDrive(), c.drive) << c.x;
        const auto out = processed (unit, 0.5);
        if (c.active)
        {
            EXPECT_NE (out, 0.5) << c.x;
        }
        else
        {
            EXPECT_EQ (out, 0.5) << c.x;
        }
    }
}

TEST_F (DriveStage, CubicCurveSoftClipsToItsGain)
{
    K_726 unit (context);
    // Inputs are limited to the range from -1 to 1 before they are shaped, so 2 gives the value of
    // 1 and -7 that of -1. The limit is a fixed point of each pass, 1.5 - 0.5 = 1, which leaves
    // just the gain.
    const struct
    {
        double x, expected;
    } cases[] = {
        { 0.0, 0.0 },
        { 1.0, cubicCurveGainGlobal },
        { -1.0, -cubicCurveGainGlobal },
        { 2.0, unit.cubicCurve (1.0, 0) },
        { -7.0, unit.cubicCurve (-1.0, 0) },
        { 1e30, cubicCurveGainGlobal },
    };
    for (const auto& c : cases)
        EXPECT_EQ (unit.cubicCurve (c.x, 0), c.expected) << c.x;

    EXPECT_FLOAT_EQ (cubicCurveGainGlobal, std::pow (10.0f, -0.2f));
    // Three passes of 1.5 c - 0.5 c^3 have a small-signal slope of 1.5^3.
    EXPECT_NEAR (unit.cubicCurve (1e-4, 0) / 1e-4, 3.375 * cubicCurveGainGlobal, 1e-4);

    // Walks the whole range in steps of 0.001: the curve must not fall as x rises, with 1e-7
    // allowed for rounding, and must be odd, so that -x gives the negated value.
    auto previous = unit.cubicCurve (-1.0, 0);
    for (int i = -999; i <= 1000; ++i)
    {
        const auto x = i / 1000.0;
        const auto y = unit.cubicCurve (x, 0);
        ASSERT_GE (y, previous - 1e-7) << x;
        ASSERT_FLOAT_EQ ((float) y, (float) -unit.cubicCurve (-x, 0)) << x;
        previous = y;
    }
}

TEST_F (DriveStage, SineFoldCurveValues)
{
    // Three passes of sin, each adding a power of itself and taking 0.1 off, then +4 dB, in
    // single precision. Channel 2 has no blocker.
    const struct
    {
        // Silence maps to -0.41, and the two signs are shaped unlike: 1 gives 2.74 but -1 gives
        // -0.55. That is the offset which the blockers of channels 0 and 1 have to take out.
        double x, expected;
    } cases[] = {
        { 0.0, -0.410555035 },   { 0.1, -0.301128656 },     { 0.25, -0.079921782 }, { 0.5, 0.429878205 },
        { 1.0, 2.74269915 },     { 1.5707963, 2.99707794 }, { 2.0, 2.97417068 },    { 3.0, -0.24627763 },
        { -0.25, -0.543032289 }, { -0.5, -0.55342406 },     { -1.0, -0.551967084 }, { -2.0, -0.554174125 },
        { 10.0, -0.55227071 },
    };

    // The second unit takes the same inputs through process(). At full drive no dry signal is
    // left, so both ways must give the table's values.
    K_726 unit (context), driven (context);
    driven.setMode (1);
    driven.setDrive (1.0f);
    for (const auto& c : cases)
    {
        EXPECT_NEAR (unit.sineFoldCurve (c.x, 2), c.expected, 1e-6) << c.x;
        EXPECT_NEAR (processed (driven, c.x, 2), c.expected, 1e-6) << c.x;
    }
}

TEST_F (DriveStage, SineFoldBlockerValues)
{
    // Channel 0's blocker starts at the fold's output for silence: unprepared its coefficient is
    // 1 and the offset stays removed exactly; prepared at 48 kHz it follows at 3 Hz.
    const double inputs[] = { 0.5, 0.5, -1.0, 0.25, 2.0 };
    // The first value worked out: the fold gives 0.429878 for 0.5 and -0.410555 for silence, and
    // the difference is 0.840433.
    const double unprepared[] = { 0.84043318, 0.84043318, -0.14141205, 0.330633253, 3.38472581 };
    // The first value is the one above times about 0.999607, the factor by which a 3 Hz blocker
    // decays per sample at 48 kHz.
    const double prepared[] = { 0.840103209, 0.839773417, -0.142016083, 0.329899639, 3.38266325 };

    context.setSampleRate (48000.0);
    K_726 fresh (context), ready (context);
    for (auto* unit : { &fresh, &ready })
    {
        unit->setMode (1);
        unit->setDrive (1.0f);
    }
    // Driven before the preparation, so no ramp stands between the curve and the output.
    ready.prepare (setupFor (48000.0));

    for (size_t i = 0; i < std::size (inputs); ++i)
    {
        EXPECT_NEAR (processed (fresh, inputs[i], 0), unprepared[i], 1e-6) << i;
        EXPECT_NEAR (processed (ready, inputs[i], 1), prepared[i], 1e-6) << i;
    }
}

TEST_F (DriveStage, FullDriveGivesExactlyTheCurve)
{
    // The twin works out the expected fold apart from the unit under test. On channel 2 there is
    // no blocker state that the two would have to keep in step.
    K_726 cubicUnit (context), foldUnit (context), twin (context);
    cubicUnit.setDrive (1.0f);
    foldUnit.setDrive (1.0f);
    foldUnit.setMode (1);

    juce::Random random (7);
    for (int i = 0; i < 1000; ++i)
    {
        const auto x = random.nextDouble() * 4.0 - 2.0;
        EXPECT_EQ (processed (cubicUnit, x), cubicUnit.cubicCurve (x, 0));
        EXPECT_EQ (processed (foldUnit, x, 2), twin.sineFoldCurve (x, 2));
    }
}

TEST_F (DriveStage, SineFoldBlocksMatchTheSampleBySampleCurve)
{
    // Whole blocks take the fold's own sine, four or two lanes at a time, and the library's for
    // the rest; the two sines differ in the last bit at most. Arguments past the own sine's
    // range, NaN aside, must come out as the per-sample form gives them.
    const double special[] = { 7.0e4, -1.0e9, 3.0e38, -1.0e300, 65535.9, -65536.5 };
    // Two channels make 1026, 14 and 2 values: 256 groups of four and a pair, three groups and a
    // pair, and a pair alone.
    for (const auto length : { 513, 7, 1 })
    {
        context.setSampleRate (48000.0);
        K_726 block (context), single (context);
        for (auto* unit : { &block, &single })
        {
            unit->setMode (1);
            unit->setDrive (1.0f);
            // Preparing after the drive is set makes it steady from the first value on.
            unit->prepare (setupFor (48000.0));
        }

        juce::Random random (3);
        std::vector<double> left ((size_t) length), right ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            left[(size_t) i] = random.nextDouble() * 8.0 - 4.0;
            // The special values open the right channel, so a length of 1 meets just the first of
            // them.
            right[(size_t) i] = i < (int) std::size (special) ? special[i] : random.nextDouble() * 2.0 - 1.0;
        }
        // One more in the left channel, deep inside the block and among ordinary neighbours.
        if (length > 300)
            left[300] = special[1];

        auto expectedLeft = left, expectedRight = right;
        for (int i = 0; i < length; ++i)
        {
            single.process (expectedLeft[(size_t) i], 0);
            single.process (expectedRight[(size_t) i], 1);
        }
        block.processInterleaved (left.data(), right.data(), length);

        for (int i = 0; i < length; ++i)
        {
            ASSERT_NEAR (left[(size_t) i], expectedLeft[(size_t) i], 2.0e-5) << length << " " << i;
            ASSERT_NEAR (right[(size_t) i], expectedRight[(size_t) i], 2.0e-5) << length << " " << i;
        }
    }
}

TEST_F (DriveStage, SineFoldBlocksFollowARunningRampSampleBySample)
{
    // At 1 kHz the ramp takes 600 steps: one block of two channels runs through its end, each
    // sample at its own step, as the per-sample form takes them.
    context.setSampleRate (1000.0);
    K_726 block (context), single (context);
    for (auto* unit : { &block, &single })
    {
        unit->setMode (1);
        // Preparing at 0.2 fixes where the ramp starts; the change to 0.9 after it sets the ramp
        // going.
        unit->setDrive (0.2f);
        unit->prepare (setupFor (1000.0));
        unit->setDrive (0.9f);
    }

    constexpr int length = 513;
    juce::Random random (21);
    std::vector<double> left (length), right (length);
    for (int i = 0; i < length; ++i)
    {
        left[(size_t) i] = random.nextDouble() * 3.0 - 1.5;
        right[(size_t) i] = random.nextDouble() * 3.0 - 1.5;
    }

    auto expectedLeft = left, expectedRight = right;
    for (int i = 0; i < length; ++i)
    {
        // Left before right at each sample, as the ramp moves on with each value: left takes the
        // odd steps and right the even ones, and step 600, the last, falls on the right value of
        // sample 299.
        single.process (expectedLeft[(size_t) i], 0);
        single.process (expectedRight[(size_t) i], 1);
    }
    block.processInterleaved (left.data(), right.data(), length);

    for (int i = 0; i < length; ++i)
    {
        ASSERT_NEAR (left[(size_t) i], expectedLeft[(size_t) i], 2.0e-5) << i;
        ASSERT_NEAR (right[(size_t) i], expectedRight[(size_t) i], 2.0e-5) << i;
    }
}

TEST_F (DriveStage, SineFoldBlocksGiveTheSameInPiecesOfWholeGroups)
{
    // Pieces of an even length hold whole groups of four values, so that the folds take the
    // same form however many groups a call holds: one long block and pieces agree exactly.
    constexpr int length = 1000;
    // A piece of n samples holds 2n values, so 46 makes 23 groups of four. The list adds up to 414
    // and repeats; the final piece is cut down to 114, which is even as well.
    const int pieces[] = { 2, 4, 46, 6, 128, 8, 24, 2, 130, 64 };

    context.setSampleRate (48000.0);
    K_726 whole (context), pieced (context);
    for (auto* unit : { &whole, &pieced })
    {
        unit->setMode (1);
        unit->setDrive (0.3f);
        unit->prepare (setupFor (48000.0));
        // The ramp to 1 takes 28800 steps at 48 kHz, far more than the 2000 values here. Each cut
        // therefore falls inside it, and the next piece has to take up the ramp as well as the
        // blockers where the last one stopped.
        unit->setDrive (1.0f);
    }

    juce::Random random (9);
    std::vector<double> left (length), right (length);
    for (int i = 0; i < length; ++i)
    {
        left[(size_t) i] = random.nextDouble() * 8.0 - 4.0;
        right[(size_t) i] = random.nextDouble() * 2.0 - 1.0;
    }

    auto pieceLeft = left, pieceRight = right;
    whole.processInterleaved (left.data(), right.data(), length);
    for (int start = 0, p = 0; start < length; ++p)
    {
        const auto n = std::min (pieces[p % (int) std::size (pieces)], length - start);
        pieced.processInterleaved (pieceLeft.data() + start, pieceRight.data() + start, n);
        start += n;
    }

    for (int i = 0; i < length; ++i)
    {
        ASSERT_EQ (pieceLeft[(size_t) i], left[(size_t) i]) << i;
        ASSERT_EQ (pieceRight[(size_t) i], right[(size_t) i]) << i;
    }
}

TEST_F (DriveStage, SineFoldInTurnsMatchesEachChannelAlone)
{
    // At a steady drive two channels taken in turns meet the same drive, folds and blockers as
    // each channel run alone; with lengths of whole groups of four the folds agree exactly.
    context.setSampleRate (44100.0);
    K_726 stereo (context), mono (context);
    for (auto* unit : { &stereo, &mono })
    {
        unit->setMode (1);
        // A steady drive is what makes the two orders comparable. During a ramp, a channel run
        // alone would take the steps that go to its neighbour when they alternate.
        unit->setDrive (0.7f);
        unit->prepare (setupFor (44100.0));
    }

    juce::Random random (13);
    for (const auto length : { 512, 36, 200 })
    {
        std::vector<double> left ((size_t) length), right ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            left[(size_t) i] = random.nextDouble() * 5.0 - 2.5;
            // Stays between 0.2 and 1, so this channel's blocker gets a one-sided signal, unlike
            // the left one's.
            right[(size_t) i] = 0.4 * std::sin (0.01 * i) + 0.6;
        }

        auto aloneLeft = left, aloneRight = right;
        stereo.processInterleaved (left.data(), right.data(), length);
        // One unit runs both channels, one after the other, so a match also shows that neither
        // disturbs the other's blocker. The blockers carry on into the next length.
        mono.processBlock (aloneLeft.data(), length, 0);
        mono.processBlock (aloneRight.data(), length, 1);

        for (int i = 0; i < length; ++i)
        {
            ASSERT_EQ (left[(size_t) i], aloneLeft[(size_t) i]) << length << " " << i;
            ASSERT_EQ (right[(size_t) i], aloneRight[(size_t) i]) << length << " " << i;
        }
    }
}

TEST_F (DriveStage, CubicBlocksMatchTheSampleBySampleCurveExactly)
{
    // At 1 kHz the ramp ends inside the second block; at 48 kHz it runs through all of them.
    const double special[] = { 1.0e40, -3.0e39, std::numeric_limits<double>::infinity(), 1.0e-30, -0.0 };
    for (const auto rate : { 1000.0, 48000.0 })
        for (const auto numChannels : { 1, 2 })
            for (const auto length : { 513, 23, 1 })
            {
                context.setSampleRate (rate);
                K_726 block (context), single (context);
                for (auto* unit : { &block, &single })
                {
                    unit->setDrive (0.25f);
                    unit->prepare (setupFor (rate));
                }

                juce::Random random (5);
                for (int round = 0; round < 3; ++round)
                {
                    // A steady drive first, then a ramp towards a new one.
                    if (round == 1)
                        for (auto* unit : { &block, &single })
                            unit->setDrive (0.9f);

                    std::vector<double> samples[2];
                    for (auto& channel : samples)
                        for (int i = 0; i < length; ++i)
                            channel.push_back (random.nextDouble() * 6.0 - 3.0);
                    // Written backwards from the end of the right channel: a length of 23 takes
                    // all five, a length of 1 just 1.0e40. A run with one channel does not read
                    // them.
                    for (size_t i = 0; i < std::size (special) && (int) i < length; ++i)
                        samples[1][(size_t) length - 1 - i] = special[i];

                    auto expected = samples[0], expectedRight = samples[1];
                    for (int i = 0; i < length; ++i)
                    {
                        single.process (expected[(size_t) i], 0);
                        // With one channel the right one must be skipped here too, or this unit's
                        // ramp would run ahead of the block's.
                        if (numChannels == 2)
                            single.process (expectedRight[(size_t) i], 1);
                    }

                    if (numChannels == 2)
                        block.processInterleaved (samples[0].data(), samples[1].data(), length);
                    else
                        block.processBlock (samples[0].data(), length, 0);

                    for (int i = 0; i < length; ++i)
                    {
                        ASSERT_EQ (samples[0][(size_t) i], expected[(size_t) i])
                            << rate << " Hz, " << numChannels << " channels, " << length << ", round "
                            << round << ", sample " << i;
                        if (numChannels == 2)
                        {
                            // Below full drive an infinite input leaves an infinite dry share,
                            // which equals itself; a NaN on either side would fail.
                            ASSERT_EQ (samples[1][(size_t) i], expectedRight[(size_t) i])
                                << rate << " Hz, " << length << ", round " << round << ", sample " << i;
                        }
                    }
                }
            }
}

TEST_F (DriveStage, ModeSelectsTheCurveAndKeepsItForOtherValues)
{
    K_726 unit (context), twin (context);
    unit.setDrive (1.0f);

    unit.setMode (1);
    EXPECT_EQ (processed (unit, 0.3, 2), twin.sineFoldCurve (0.3, 2));
    // The value 7 is stored and reported but selects no curve, so the fold chosen before stays in
    // use.
    unit.setMode (7);
    EXPECT_EQ (unit.getMode(), 7);
    EXPECT_EQ (processed (unit, 0.3, 2), twin.sineFoldCurve (0.3, 2));
    unit.setMode (0);
    EXPECT_EQ (processed (unit, 0.3, 2), twin.cubicCurve (0.3, 2));
}

TEST_F (DriveStage, DriveRampsOverSixTenthsOfASecondOncePrepared)
{
    for (const auto rate : sampleRates)
    {
        context.setSampleRate (rate);
        K_726 unit (context);
        unit.prepare (setupFor (rate));
        // Set after the preparation, so the drive climbs from 0 instead of jumping.
        unit.setDrive (1.0f);

        const auto rampLength = (int) std::floor (rate * 0.6);
        const auto full = unit.cubicCurve (0.5, 0);
        auto firstFull = -1;
        // Runs for twice the ramp's length, so that the second half can show the output staying
        // exactly on the curve once it has got there.
        for (int i = 0; i < 2 * rampLength; ++i)
        {
            const auto out = processed (unit, 0.5);
            if (out == full && firstFull < 0)
                firstFull = i;
            if (firstFull >= 0)
            {
                ASSERT_EQ (out, full) << rate << " Hz, sample " << i;
            }
        }

        // The index counts from 0: at 48 kHz it is 28799, which makes the 28800th value the first
        // one at full drive.
        EXPECT_EQ (firstFull + 1, rampLength) << rate;
    }
}

TEST_F (DriveStage, DriveJumpsBeforePreparation)
{
    K_726 unit (context);
    // Without a prepare() call there is no ramp, and the very first value has full drive. Other
    // tests here rely on this to read the curves directly.
    unit.setDrive (1.0f);
    EXPECT_EQ (processed (unit, 0.5), unit.cubicCurve (0.5, 0));
}

TEST_F (DriveStage, BypassCutsInAtOnceAndTheRampResumesWhereItStopped)
{
    K_726 unit (context);
    unit.prepare (setupFor (44100.0));
    unit.setDrive (1.0f);
    for (int i = 0; i < 1000; ++i)
        processed (unit, 0.5);
    // At this point 1001 of the 26460 steps at 44.1 kHz are done: the drive is near 0.038 and the
    // output near 0.521.
    const auto midRamp = processed (unit, 0.5);

    unit.setDrive (0.0f);
    EXPECT_EQ (processed (unit, 0.5), 0.5);

    unit.setDrive (1.0f);
    // A ramp begun again from 0 would give about 0.500 here, far outside the tolerance below,
    // while a single further step moves the output by only about 2e-5.
    const auto resumed = processed (unit, 0.5);
    EXPECT_NE (resumed, unit.cubicCurve (0.5, 0));
    EXPECT_NEAR (resumed, midRamp, 1e-4);
}

TEST_F (DriveStage, SineFoldBlockersStartSettledAndRemoveTheOffset)
{
    context.setSampleRate (48000.0);
    K_726 unit (context), twin (context);
    unit.setMode (1);
    unit.setDrive (1.0f);
    unit.prepare (setupFor (48000.0));

    // Each blocker starts from the fold's output for silence, not from 0, so the first silent
    // sample shows no jump of 0.41.
    for (int channel : { 0, 1 })
        EXPECT_NEAR (processed (unit, 0.0, channel), 0.0, 1e-6) << channel;

    // At 48 kHz, 100000 samples are about 39 time constants of a 3 Hz blocker, so what is left of
    // the offset lies far below the tolerance.
    for (int i = 0; i < 100000; ++i)
        for (int channel : { 0, 1, 2 })
            processed (unit, 0.4, channel);

    EXPECT_NEAR (processed (unit, 0.4, 0), 0.0, 1e-6);
    EXPECT_NEAR (processed (unit, 0.4, 1), 0.0, 1e-6);
    // The same input on channel 2 keeps its offset, which shows that the zeros above come from the
    // blockers and not from the fold.
    const auto unblocked = processed (unit, 0.4, 2);
    EXPECT_EQ (unblocked, twin.sineFoldCurve (0.4, 2));
    EXPECT_GT (std::abs (unblocked), 0.1);
}

TEST_F (DriveStage, PreparationTakesTheProcessWideDcCutoff)
{
    for (const auto rate : sampleRates)
    {
        // The previous rate left 15 Hz in the shared variable, and each rate has to begin at the
        // default of 3 Hz.
        resetProcessWideSettings();
        context.setSampleRate (rate);

        K_726 atLoad (context);
        atLoad.prepare (setupFor (rate));
        // The tolerance is a thousandth of the expected cut-off, here and in the two measurements
        // below.
        EXPECT_NEAR (measureDcCutoff (atLoad, rate), 3.0, 3e-3) << rate;

        // Another plug-in instance, with a context of its own, retunes the process-wide value.
        stk::DSPContext otherInstance;
        otherInstance.setSampleRate (rate);
        K_726 elsewhere (otherInstance);
        elsewhere.setDcCutoff (20.0f);
        EXPECT_EQ (driveDcCutoffGlobal.load(), 20.0f);

        // Prepared after the change, this unit takes up 20 Hz although the change was made through
        // another context.
        K_726 later (context);
        later.prepare (setupFor (rate));
        EXPECT_NEAR (measureDcCutoff (later, rate), 20.0, 2e-2) << rate;

        // Once set up and prepared, a pair has put its own 15 Hz into the shared variable, and the
        // stage prepared next picks that up.
        DriveStagePair pair (otherInstance, 15.0);
        pair.prepare (setupFor (rate));
        EXPECT_EQ (driveDcCutoffGlobal.load(), 15.0f);

        K_726 afterPair (context);
        afterPair.prepare (setupFor (rate));
        EXPECT_NEAR (measureDcCutoff (afterPair, rate), 15.0, 1.5e-2) << rate;
    }
}

TEST_F (DriveStage, DcCutoffRetunesAPreparedStage)
{
    context.setSampleRate (96000.0);
    K_726 unit (context);
    unit.prepare (setupFor (96000.0));
    // No second prepare() follows, so the change has to reach blockers that are already set up.
    unit.setDcCutoff (10.0f);
    EXPECT_NEAR (measureDcCutoff (unit, 96000.0), 10.0, 1e-2);
}

TEST_F (DriveStage, UnusableDcCutoffsAreIgnored)
{
    K_726 unit (context);
    // Negative, NaN and infinite values must leave the shared 3 Hz as it was, for the preparation
    // after the loop reads it from there.
    for (const auto hz : { -5.0f, std::numeric_limits<float>::quiet_NaN(), HUGE_VALF })
    {
        unit.setDcCutoff (hz);
        EXPECT_EQ (driveDcCutoffGlobal.load(), 3.0f) << hz;
    }
    unit.prepare (setupFor (44100.0));
    EXPECT_NEAR (measureDcCutoff (unit, 44100.0), 3.0, 3e-3);
}

TEST_F (DriveStage, StaysFiniteUnderRandomUse)
{
    juce::Random random (726);
    for (const auto rate : sampleRates)
    {
        context.setSampleRate (rate);
        K_726 unit (context);

        for (int step = 0; step < 20000; ++step)
        {
            // Four of the forty values change something, so about every tenth step does, with the
            // ramp and the blockers in whatever state they have reached.
            switch (random.nextInt (40))
            {
                case 0:
                    // From -0.5 to 2.5, which takes in bypass, partial drive and values limited to
                    // 1.
                    unit.setDrive (random.nextFloat() * 3.0f - 0.5f);
                    break;
                case 1:
                    // A mode of 2 selects no curve and so keeps the one in use.
                    unit.setMode (random.nextInt (3));
                    break;
                case 2:
                    // From -10 to 29990 Hz: the negative ones are ignored, and the highest lie
                    // above half of the three lower sample rates.
                    unit.setDcCutoff (random.nextFloat() * 30000.0f - 10.0f);
                    break;
                case 3:
                    unit.prepare (setupFor (rate));
                    break;
                default:
                    break;
            }

            // The exponents run from -310 to 300, that is from subnormal doubles to sizes far
            // beyond single precision.
            const auto scale = std::pow (10.0, random.nextInt ({ -310, 301 }));
            const auto x = (random.nextDouble() * 2.0 - 1.0) * scale;
            // Channels 2 and 3 lie beyond the two that the unit is prepared for.
            const auto out = processed (unit, x, random.nextInt (4));
            ASSERT_TRUE (std::isfinite (out)) << "input " << x << " at " << rate;
        }
    }
}

// Each sample at its own drive gives what the curve and the blend give it alone; undriven
// samples pass exactly and leave the blocker where it was.
TEST_F (DriveStage, BlendsWithPerSampleDrivesMatchTheCurveSampleBySample)
{
    context.setSampleRate (48000.0);
    for (const auto length : { 301, 2, 1 })
    {
        // The fold needs a twin because its curve moves a blocker on: the expected values must not
        // disturb the unit under test. The cubic curve keeps no such state, so one unit serves for
        // both.
        K_726 cubicUnit (context), foldUnit (context), foldTwin (context);
        for (auto* unit : { &cubicUnit, &foldUnit, &foldTwin })
            unit->prepare (setupFor (48000.0));

        juce::Random random (11);
        std::vector<double> samples ((size_t) length), drives ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            samples[(size_t) i] = random.nextDouble() * 6.0 - 3.0;
            // Every third sample undriven and now and then a run of twenty, the others anywhere
            // up to full drive.
            const auto undriven = i % 3 == 1 || (i / 20) % 4 == 3;
            // Rounded to single precision first, so that reading the drive back as a float below
            // loses nothing and the exact comparison can hold.
            drives[(size_t) i] = undriven ? 0.0 : (double) (float) (0.001 + 0.999 * random.nextDouble());
        }

        auto cubic = samples, fold = samples;
        cubicUnit.blendCubicWithDrives (cubic.data(), drives.data(), length);
        foldUnit.blendSineFoldWithDrives (fold.data(), drives.data(), length, 1);

        for (int i = 0; i < length; ++i)
        {
            const auto x = samples[(size_t) i];
            const auto d = (float) drives[(size_t) i];
            if (d == 0.0f)
            {
                ASSERT_EQ (cubic[(size_t) i], x);
                ASSERT_EQ (fold[(size_t) i], x);
                // The twin is not run for an undriven sample. Its blocker would otherwise move on
                // while that of the unit under test stands still, and the later expected values
                // would drift away.
                continue;
            }
            // The curve gets the scaled input and the rest of the dry signal is added: with a
            // drive of 0.25 and x = 2 the curve gets 0.5, and 1.5 is added to its output.
            const auto in = (double) (float) (d * x);
            ASSERT_EQ (cubic[(size_t) i], cubicUnit.cubicCurve (in, 1) + (1.0f - d) * x) << i;
            ASSERT_NEAR (fold[(size_t) i], foldTwin.sineFoldCurve (in, 1) + (1.0f - d) * x, 2.0e-5) << i;
        }
    }
}
