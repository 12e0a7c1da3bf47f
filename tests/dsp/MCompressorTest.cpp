/*
 * Checks a compressor/expander through its several entries: one sample with a separate detector
 * value, a run of samples, a block that is its own detector, and two stages in series over one
 * block. Some tests let the envelope settle and compare the gain with the static law; others
 * demand that two entries agree bit for bit. Envelopes, last gain, re-timed attack and release and
 * the random generator all live in the compressor, so compared instances must start from the same
 * settings and seed and see the same samples. Most helpers therefore take the compressor by
 * reference and leave its state advanced.
 */
#include "dsp/MCompressor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// A gain of 0 gives minus infinity, so this is meant for gains above zero.
double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

double fromDb (double db)
{
    return std::pow (10.0, db / 20.0);
}

// The tests fill this by position: mode, threshold, ratio, knee, largest reduction, attack,
// release. Trailing members left out keep these defaults, so a new member belongs at the end.
struct Setting
{
    int mode = MCompressor::compress;
    double thresholdDb = 0.0, ratio = 1.0, kneeDb = 0.0, maxReductionDb = 50.0;
    double attackMs = 1.0, releaseMs = 100.0;
};

MCompressor compressor (const Setting& s, double rate = 48000.0, int channels = 2)
{
    MCompressor c;
    // The settings and the seed are assigned before prepare so that it starts from them. The fixed
    // seed makes re-timing draws repeat from run to run and gives separate instances the same
    // sequence.
    c.mode = s.mode;
    c.thresholdDb = s.thresholdDb;
    c.ratio = s.ratio;
    c.kneeDb = s.kneeDb;
    c.maxReductionDb = s.maxReductionDb;
    c.attackMs = s.attackMs;
    c.releaseMs = s.releaseMs;
    c.setRandomSeed (1);
    c.prepare ({ rate, 512, (juce::uint32) channels });
    return c;
}

// The gain of a unit sample once the envelope has settled on a detector at levelDb.
double settledGain (MCompressor& c, double levelDb, bool& floored, double seconds = 0.5)
{
    // The sample is 1.0, so the returned output is the gain itself. Half a second is 24000 samples
    // at 48 kHz, five times the default release of 100 ms. The envelope is not reset first, so a
    // compressor used before starts from its old state.
    auto gain = 0.0;
    const auto samples = (int) (seconds * c.sampleRate);
    for (int i = 0; i < samples; ++i)
        gain = c.processSample (0, fromDb (levelDb), 1.0, floored);
    return gain;
}

double settledGain (MCompressor& c, double levelDb)
{
    bool floored = false;
    return settledGain (c, levelDb, floored);
}

// Settles the block entry on a constant and returns the last gain it applied.
double settledBlockGain (MCompressor& c, double value, int blockSize = 512, double seconds = 0.5)
{
    // The value must not be zero, since the result is divided by it. Here the signal is its own
    // detector.
    juce::AudioBuffer<double> buffer (c.getNumChannels(), blockSize);
    auto out = 0.0;
    for (int done = 0; done < (int) (seconds * c.sampleRate); done += blockSize)
    {
        // Processing is in place, so the constant has to be written again for each block;
        // otherwise the next block would compress its own output.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, blockSize);
        juce::dsp::AudioBlock<double> block (buffer);
        c.process (juce::dsp::ProcessContextReplacing<double> (block));
        out = buffer.getSample (0, blockSize - 1);
    }
    return out / value;
}
} // namespace

TEST (MCompressor, GainTable)
{
    struct Case
    {
        Setting setting;
        double levelDb, gainDb;
    };
    const auto expand = MCompressor::expand;

    // The gain follows the distance from the threshold times (1 - 1 / ratio): 10 dB over at 4:1
    // gives 10 * 0.75 = 7.5 dB, and 10 dB under at 2:1 gives 5 dB. The 10 dB knee spans -25 to -15
    // dB, and at its end 5 * 0.75 = 3.75 dB.
    const Case cases[] = {
        { { 0, -20.0, 4.0 }, -10.0, -7.5 }, // 10 dB over at 4:1
        { { 0, -20.0, 4.0 }, -30.0, 0.0 },  // below the threshold
        { { 0, -20.0, 1.0 }, -10.0, 0.0 },  // ratio 1
        { { 0, -40.0, 1.0 }, 0.0, 0.0 },
        { { expand, -20.0, 2.0 }, -30.0, -5.0 },   // 10 dB under, expanding 2:1
        { { expand, -20.0, 2.0 }, -10.0, 0.0 },    // above the threshold
        { { 0, -20.0, 4.0, 10.0 }, -25.0, 0.0 },   // the knee's start
        { { 0, -20.0, 4.0, 10.0 }, -15.0, -3.75 }, // the knee's end meets the ratio
    };

    for (auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto& c : cases)
        {
            auto comp = compressor (c.setting, rate);
            EXPECT_NEAR (toDb (settledGain (comp, c.levelDb)), c.gainDb, 2e-3)
                << "mode " << c.setting.mode << " threshold " << c.setting.thresholdDb << " ratio "
                << c.setting.ratio << " level " << c.levelDb << " at " << rate;
            EXPECT_NEAR (toDb (comp.getLastGain()), c.gainDb, 2e-3);
        }
}

TEST (MCompressor, TheFloorLimitsTheReduction)
{
    struct Case
    {
        double maxReductionDb, gainDb;
        bool floored;
    };
    // 0 dB into -80 dB at 4:1 asks for 60 dB.
    for (const auto& c :
         { Case { 50.0, -50.0, true }, Case { 6.0, -6.0, true }, Case { 70.0, -60.0, false } })
    {
        // The flag reports that the limit cut the reduction short. With 70 dB allowed, the 60 dB
        // asked for fit, so it stays false.
        auto comp = compressor ({ 0, -80.0, 4.0, 0.0, c.maxReductionDb });
        bool floored = false;
        EXPECT_NEAR (toDb (settledGain (comp, 0.0, floored)), c.gainDb, 2e-3) << c.maxReductionDb;
        EXPECT_EQ (floored, c.floored) << c.maxReductionDb;
    }
}

TEST (MCompressor, TheKneeIsContinuous)
{
    for (auto mode : { MCompressor::compress, MCompressor::expand })
        for (auto knee : { 0.5, 6.0, 12.0 })
        {
            // Instant times: each call shows the static law.
            auto comp = compressor ({ mode, -24.0, 3.0, knee, 200.0, 0.0, 0.0 });
            bool floored = false;
            auto previous = toDb (comp.processSample (0, fromDb (-50.0), 1.0, floored));
            // Away from the knee a 3:1 ratio changes the gain by 2/3 of the level step, about
            // 0.0067 dB per 0.01 dB. A jump at either edge of the knee would exceed the bound of
            // one level step. The 200 dB reduction limit keeps the floor out of the picture.
            for (auto level = -50.0; level <= 0.0; level += 0.01)
            {
                const auto g = toDb (comp.processSample (0, fromDb (level), 1.0, floored));
                EXPECT_LE (std::abs (g - previous), 0.01 + 1e-3)
                    << "mode " << mode << " knee " << knee << " at " << level;
                previous = g;
            }
        }
}

TEST (MCompressor, AKneeSqueezedByItsTopEndFallsBackToTheRatio)
{
    // Threshold 1 dB with a 2 dB knee: the knee would run from 0 dB to 0 dB.
    auto comp = compressor ({ 0, 1.0, 4.0, 2.0, 50.0, 0.0, 0.0 });
    bool floored = false;
    // With no knee left, 1.5 dB is 0.5 dB over the threshold and the plain ratio applies: 0.5 *
    // 0.75 = 0.375 dB.
    const auto g = comp.processSample (0, fromDb (1.5), 1.0, floored);
    EXPECT_NEAR (toDb (g), -0.375, 1e-3);
}

TEST (MCompressor, ThresholdsAtOrBelowMinus200DbStayFinite)
{
    for (auto thresholdDb : { -199.0, -200.0, -250.0, -1.0e6 })
        for (auto ratio : { 1.0, 4.0, 1000.0 })
            for (auto knee : { 0.0, 500.0 })
            {
                auto comp = compressor ({ 0, thresholdDb, ratio, knee });
                bool floored = false;

                // Silence in the detector: unity, whatever the sample.
                for (int i = 0; i < 100; ++i)
                    EXPECT_EQ (comp.processSample (1, 0.0, 0.5, floored), 0.5) << thresholdDb;

                const auto g = settledGain (comp, -40.0, floored, 0.05);
                EXPECT_TRUE (std::isfinite (g)) << thresholdDb << " ratio " << ratio << " knee " << knee;
                // The largest reduction is left at its default of 50 dB, so the gain must stay
                // between that floor and unity.
                EXPECT_GE (g, fromDb (-50.0) - 1e-9);
                EXPECT_LE (g, 1.0);

                auto block = compressor ({ 0, thresholdDb, ratio });
                // 1.0e-300 is -6000 dB, far below even a threshold of -199 dB, which therefore
                // leaves it alone. From -200 dB down, a ratio above 1 is expected to give exactly
                // zero. A ratio of 1 gives unity at any threshold.
                EXPECT_EQ (settledBlockGain (block, 1.0e-300, 64, 0.01),
                           ratio > 1.0 && thresholdDb <= -200.0 ? 0.0 : 1.0);
                auto silent = compressor ({ 0, thresholdDb, ratio });
                juce::AudioBuffer<double> zeros (2, 64);
                zeros.clear();
                juce::dsp::AudioBlock<double> zeroBlock (zeros);
                silent.process (juce::dsp::ProcessContextReplacing<double> (zeroBlock));
                EXPECT_EQ (zeros.getMagnitude (0, 64), 0.0);
                // A silent block must also leave the reported gain at unity, not at zero or a NaN.
                EXPECT_EQ (silent.getLastGain(), 1.0f);
            }
}

TEST (MCompressor, BlockEntryAppliesThePlainLaw)
{
    for (auto rate : { 44100.0, 96000.0 })
        for (auto blockSize : { 1, 7, 64, 512, 4096 })
        {
            auto comp = compressor ({ 0, -20.0, 4.0 }, rate);
            EXPECT_NEAR (toDb (settledBlockGain (comp, fromDb (-10.0), blockSize)), -7.5, 2e-3) << blockSize;
            // A fresh compressor, so no envelope from the louder signal carries over into the
            // level below the threshold.
            auto quiet = compressor ({ 0, -20.0, 4.0 }, rate);
            EXPECT_NEAR (settledBlockGain (quiet, fromDb (-30.0), blockSize), 1.0, 1e-12) << blockSize;
        }
}

TEST (MCompressor, BlockEntryResultsDoNotDependOnTheBlockSize)
{
    std::vector<double> reference;
    // The first size, 4096, fills the reference that the others are compared with. The signal is
    // built anew for each size because it is processed in place.
    for (auto blockSize : { 4096, 1, 7, 64, 512 })
    {
        auto comp = compressor ({ 0, -12.0, 4.0, 0.0, 50.0, 2.0, 50.0 });
        juce::AudioBuffer<double> signal (2, 8192);
        for (int i = 0; i < 8192; ++i)
            for (int ch = 0; ch < 2; ++ch)
                signal.setSample (ch, i, std::sin (0.01 * i) * (i < 4000 ? 1.0 : 0.1));

        for (int start = 0; start < 8192; start += blockSize)
        {
            // The last piece may be shorter: blocks of 7 cover 8190 samples and leave 2.
            const auto n = std::min (blockSize, 8192 - start);
            juce::dsp::AudioBlock<double> block (signal);
            auto sub = block.getSubBlock ((size_t) start, (size_t) n);
            comp.process (juce::dsp::ProcessContextReplacing<double> (sub));
        }

        if (reference.empty())
            reference.assign (signal.getReadPointer (1), signal.getReadPointer (1) + 8192);
        else
            for (int i = 0; i < 8192; ++i)
                ASSERT_EQ (signal.getSample (1, i), reference[(size_t) i]) << blockSize << " at " << i;
    }
}

// Two stages taken in series over a block give exactly what the first's block and then the
// second's give: every sample, envelope and last gain, over blocks around the inner piece size,
// for one to three channels and either level type.
TEST (MCompressor, StagesInSeriesMatchOneBlockAfterTheOther)
{
    for (const auto channels : { 1, 2, 3 })
        for (const auto blockSize : { 1, 7, 63, 64, 65, 200, 512 })
            for (const auto rmsFirst : { false, true })
            {
                // Both calls give pairs with equal settings and seeds. The two stages get opposite
                // level types, and update has to follow the change because the compressors were
                // already prepared.
                const auto make = [&]
                {
                    std::array<MCompressor, 2> pair {
                        compressor ({ 0, -9.0, 4.0, 0.0, 50.0, 2.0, 200.0 }, 48000.0, channels),
                        compressor ({ 0, -14.0, 1000.0, 0.0, 50.0, 0.001, 10.0 }, 48000.0, channels)
                    };
                    pair[0].ballistics.levelType =
                        rmsFirst ? MBallisticsFilter::rmsLevel : MBallisticsFilter::peakLevel;
                    pair[1].ballistics.levelType =
                        rmsFirst ? MBallisticsFilter::peakLevel : MBallisticsFilter::rmsLevel;
                    for (auto& c : pair)
                        c.update();
                    return pair;
                };
                auto apart = make(), together = make();

                juce::Random random (7);
                // Several blocks in a row, so state carried wrongly from one block to the next
                // also shows.
                for (int b = 0; b < 4; ++b)
                {
                    juce::AudioBuffer<double> signal (channels, blockSize);
                    for (int ch = 0; ch < channels; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            signal.setSample (
                                ch, i, (random.nextDouble() - 0.5) * 3.0 * (1.0 + std::sin (0.05 * i + ch)));
                    auto copy = signal;

                    // An AudioBlock refers to the buffer's memory and does not copy it, so the
                    // results land in signal and copy.
                    juce::dsp::AudioBlock<double> a (signal), t (copy);
                    apart[0].process (juce::dsp::ProcessContextReplacing<double> (a));
                    apart[1].process (juce::dsp::ProcessContextReplacing<double> (a));
                    MCompressor::processInSeries (together[0], together[1],
                                                  juce::dsp::ProcessContextReplacing<double> (t));

                    for (int ch = 0; ch < channels; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            ASSERT_EQ (copy.getSample (ch, i), signal.getSample (ch, i))
                                << channels << " channels, block " << blockSize << ", " << b << ", " << ch
                                << " at " << i;
                    // Gains and envelopes are compared too, since a difference there might not
                    // reach the samples until a later block.
                    for (int s = 0; s < 2; ++s)
                    {
                        ASSERT_EQ (together[(size_t) s].getLastGain(), apart[(size_t) s].getLastGain()) << s;
                        for (int ch = 0; ch < channels; ++ch)
                            ASSERT_EQ (together[(size_t) s].getEnvelope (ch),
                                       apart[(size_t) s].getEnvelope (ch))
                                << s << ", " << ch;
                    }
                }
            }
}

TEST (MCompressor, BypassedBlocksAndUnpreparedChannelsPassUnchanged)
{
    // Prepared for one channel but given a buffer of two, so the second has no envelope of its own
    // and must pass untouched.
    auto comp = compressor ({ 0, -40.0, 10.0 }, 48000.0, 1);
    juce::AudioBuffer<double> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.9, 64);

    juce::dsp::AudioBlock<double> block (buffer);
    juce::dsp::ProcessContextReplacing<double> context (block);
    context.isBypassed = true;
    comp.process (context);
    EXPECT_EQ (buffer.getSample (0, 63), 0.9);

    context.isBypassed = false;
    comp.process (context);
    EXPECT_LT (buffer.getSample (0, 63), 0.9);
    EXPECT_EQ (buffer.getSample (1, 63), 0.9);

    // Starts as true to prove that the call writes the flag even on a channel it does not process.
    bool floored = true;
    EXPECT_EQ (comp.processSample (1, 1.0, 0.7, floored), 0.7);
    EXPECT_FALSE (floored);
}

TEST (MCompressor, PrepareAndResetClearTheEnvelopes)
{
    auto comp = compressor ({ 0, -20.0, 4.0 });
    settledGain (comp, 0.0);
    // Makes sure there is something to clear; otherwise the zero checks below would prove nothing.
    ASSERT_GT (comp.getEnvelope (0), 0.5);

    comp.reset();
    EXPECT_EQ (comp.getEnvelope (0), 0.0);

    settledGain (comp, 0.0);
    // A new rate and block size are passed, and the old envelope must not survive the change.
    comp.prepare ({ 96000.0, 64, 2 });
    EXPECT_EQ (comp.getEnvelope (0), 0.0);
}

//==================================================================================================
namespace
{
// Moves the detector between two levels, `cycles` times, long enough for the envelope to cross
// whole decibels both ways.
void crossLevels (MCompressor& c, double lowDb, double highDb, int cycles)
{
    // Each level is held for 8000 samples, about 167 ms at 48 kHz, and a cycle ends on the low
    // one. The flag is required by the call and not used afterwards.
    bool floored = false;
    for (int k = 0; k < cycles; ++k)
        for (auto db : { highDb, lowDb })
            for (int i = 0; i < 8000; ++i)
                c.processSample (0, fromDb (db), 0.1, floored);
}

MCompressor retiming (juce::int64 seed)
{
    auto c = compressor ({ 0, -20.0, 2.0, 0.0, 50.0, 5.0, 100.0 });
    c.attackRetime = true;
    c.releaseRetime = true;
    // Replaces the seed that the helper above set, so the caller decides which sequence of draws
    // is used.
    c.setRandomSeed (seed);
    return c;
}
} // namespace

TEST (MCompressor, ReTimingStaysWithinItsBounds)
{
    // A single draw may happen to be close to zero, so the proof that re-timing shortens anything
    // is gathered over all 40 seeds.
    auto releaseShortened = false, attackShortened = false;

    for (juce::int64 seed = 1; seed <= 40; ++seed)
    {
        auto c = retiming (seed);
        for (int k = 0; k < 5; ++k)
        {
            crossLevels (c, -45.0, -39.0, 1);
            // The release may lose less than a tenth and the attack less than a hundredth of its
            // base time. The bounds are checked after each of five cycles, so cuts must not add
            // up: repeated 5 % cuts, for instance, would take 100 ms below 90 by the third.
            EXPECT_GT (c.ballistics.releaseMs, 90.0);
            EXPECT_LE (c.ballistics.releaseMs, 100.0);
            EXPECT_GT (c.ballistics.attackMs, 5.0 * 0.99);
            EXPECT_LE (c.ballistics.attackMs, 5.0);
            releaseShortened |= c.ballistics.releaseMs < 99.0;
            attackShortened |= c.ballistics.attackMs < 5.0 * 0.999;
        }
        // The base times stay for the next update.
        EXPECT_EQ (c.releaseMs, 100.0);
        EXPECT_EQ (c.attackMs, 5.0);
        // The shortened times exist in the ballistics alone, and update copies the base times over
        // them.
        c.update();
        EXPECT_EQ (c.ballistics.releaseMs, 100.0);
    }

    EXPECT_TRUE (releaseShortened);
    EXPECT_TRUE (attackShortened);
}

TEST (MCompressor, LowLevelsAndAutomaticTimesAreNeverReTimed)
{
    auto low = retiming (3);
    // The same settings and the same number of cycles, but the detector never rises above -61 dB,
    // so the times must stay untouched.
    crossLevels (low, -75.0, -61.0, 5);
    EXPECT_EQ (low.ballistics.releaseMs, 100.0);
    EXPECT_EQ (low.ballistics.attackMs, 5.0);

    auto automatic = retiming (3);
    // Set on the ballistics directly. The levels of -40 and -30 dB lie well above those of the
    // first half, so it is the automatic times that keep re-timing off here.
    automatic.ballistics.autoAttack = true;
    automatic.ballistics.autoRelease = true;
    crossLevels (automatic, -40.0, -30.0, 5);
    EXPECT_EQ (automatic.ballistics.releaseMs, 100.0);
    EXPECT_EQ (automatic.ballistics.attackMs, 5.0);
}

TEST (MCompressor, ReTimingDrawsFromItsOwnGenerator)
{
    auto& system = juce::Random::getSystemRandom();

    auto a = retiming (77);
    auto b = retiming (77);

    // The seed of juce::Random changes with each draw, so an equal seed afterwards shows that
    // nothing was drawn from the shared generator.
    const auto systemSeed = system.getSeed();
    crossLevels (a, -45.0, -39.0, 3);
    EXPECT_EQ (system.getSeed(), systemSeed);

    system.nextInt(); // other users of the process-wide generator change nothing here
    crossLevels (b, -45.0, -39.0, 3);

    EXPECT_EQ (a.ballistics.releaseMs, b.ballistics.releaseMs);
    EXPECT_EQ (a.ballistics.attackMs, b.ballistics.attackMs);
    // Shows that draws took place; two compressors that never re-timed would agree as well.
    EXPECT_LT (a.ballistics.releaseMs, 100.0);
}

TEST (MCompressor, RandomPercentIsAFractionOfItsMaximum)
{
    juce::Random random (5);
    auto highest = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        // The maximum is in percent and the result a fraction: 10 gives values from 0 up to but
        // not including 0.1.
        const auto r = randomPercent (10.0, random);
        ASSERT_GE (r, 0.0);
        ASSERT_LT (r, 0.1);
        highest = std::max (highest, r);
    }
    // Over 20000 draws the top hundredth of the range is practically certain to be hit, and the
    // fixed seed makes the outcome repeatable.
    EXPECT_GT (highest, 0.099);
    EXPECT_EQ (randomPercent (0.0, random), 0.0);
}

TEST (MCompressor, ARatioAtOrBelowZeroLeavesTheGainAtUnity)
{
    // NaN compares false with everything, so a check written as ratio <= 0 would let it through;
    // it belongs with the ratios that leave the gain alone. Negative zero matters because its
    // reciprocal is minus infinity.
    for (const auto ratio : { 0.0, -0.0, -1.0, -1.0e-300, std::nan ("") })
        for (const auto mode : { MCompressor::compress, MCompressor::expand })
            for (const auto levelDb : { -40.0, -10.0, 6.0 }) // below and above a -20 dB threshold
            {
                auto comp = compressor ({ mode, -20.0, ratio, 0.0, 200.0, 0.0, 0.0 });
                // Exact equality with 1.0: the sample must come through unscaled, not just within
                // rounding.
                EXPECT_EQ (settledGain (comp, levelDb), 1.0)
                    << "ratio " << ratio << ", mode " << mode << ", level " << levelDb;
                EXPECT_EQ (comp.getLastGain(), 1.0f);

                auto knee = compressor ({ mode, -20.0, ratio, 12.0 });
                EXPECT_EQ (settledGain (knee, levelDb), 1.0) << "with a knee, ratio " << ratio;

                auto block = compressor ({ mode, -20.0, ratio });
                EXPECT_EQ (settledBlockGain (block, fromDb (levelDb), 64, 0.01), 1.0)
                    << "block entry, ratio " << ratio << ", level " << levelDb;
            }
}

// The block entry's gains and samples are those of the sample entry, bit for bit, over levels
// that sweep through the threshold, the knee and the floor, with re-timing on.
TEST (MCompressor, SampleRunsOverABlockMatchTheSampleEntry)
{
    struct Case
    {
        Setting setting;
        int levelType;
    };
    // The third row allows 6 dB at 20:1, so loud stretches run into the floor. The last allows no
    // reduction at all, and the expanding one reaches its floor at the quiet end.
    const Case cases[] = {
        { { MCompressor::compress, -20.0, 4.0, 0.0, 50.0, 1.0, 100.0 }, MBallisticsFilter::peakLevel },
        { { MCompressor::compress, -20.0, 4.0, 12.0, 50.0, 1.0, 100.0 }, MBallisticsFilter::rmsLevel },
        { { MCompressor::compress, -30.0, 20.0, 6.0, 6.0, 0.1, 30.0 }, MBallisticsFilter::peakLevel },
        { { MCompressor::expand, -40.0, 3.0, 0.0, 20.0, 1.0, 50.0 }, MBallisticsFilter::peakLevel },
        { { MCompressor::compress, -10.0, 2.0, 0.0, 0.0, 1.0, 100.0 }, MBallisticsFilter::peakLevel },
    };

    for (const auto& t : cases)
    {
        auto bySample = compressor (t.setting), byBlock = compressor (t.setting);
        for (auto* c : { &bySample, &byBlock })
        {
            c->ballistics.levelType = t.levelType;
            // Re-timing makes the result depend on the order of random draws too, so both entries
            // must draw at the same samples and equally often.
            c->attackRetime = c->releaseRetime = true;
            c->update();
        }

        constexpr int n = 48000;
        std::vector<double> detector (n), expected (n), samples (n);
        std::vector<float> expectedGains (n), gains (n);
        juce::Random random (5);
        for (int i = 0; i < n; ++i)
        {
            // A level gliding from -80 dB to +6 dB and back three times, each sample a little apart.
            const auto db =
                -80.0 + 86.0 * std::abs (std::sin (3.0 * juce::MathConstants<double>::pi * i / n));
            // The factor lies between 0.5 and 1.5, so neighbouring levels differ by up to about
            // 9.5 dB.
            detector[i] = fromDb (db) * (0.5 + random.nextDouble());
            samples[i] = random.nextDouble() - 0.5;
        }

        for (int i = 0; i < n; ++i)
        {
            bool floored = false;
            // The inputs are only read here, because the run below overwrites samples in place and
            // needs them unprocessed.
            expected[i] = bySample.processSample (1, detector[i], samples[i], floored);
            expectedGains[i] = bySample.getLastGain();
        }

        // 160 runs of 300 samples, so the envelope and the random state must also carry over
        // between calls.
        for (int start = 0; start < n; start += 300)
            byBlock.processSamples (1, detector.data() + start, samples.data() + start, gains.data() + start,
                                    300);

        auto mismatches = 0;
        // Mismatches are counted and reported once, so a failure gives one message instead of up
        // to 48000.
        for (int i = 0; i < n; ++i)
            mismatches += (expected[i] != samples[i] || expectedGains[i] != gains[i]) ? 1 : 0;
        EXPECT_EQ (mismatches, 0) << "threshold " << t.setting.thresholdDb;
        // Matching samples do not prove matching state, so the envelope and the re-timed times are
        // compared as well.
        EXPECT_EQ (bySample.getEnvelope (1), byBlock.getEnvelope (1));
        EXPECT_EQ (bySample.ballistics.releaseMs, byBlock.ballistics.releaseMs);
        EXPECT_EQ (bySample.ballistics.attackMs, byBlock.ballistics.attackMs);
        // The re-timing ran.
        EXPECT_TRUE (bySample.ballistics.releaseMs < t.setting.releaseMs ||
                     bySample.ballistics.attackMs < t.setting.attackMs);
    }
}

//==================================================================================================
namespace
{
// A level sweep from -60 dB to +600 dB and back with every entry: each sample and last gain.
std::vector<double> loudSweepThroughEveryEntry (const Setting& s, int levelType)
{
    // The checksum test hashes this function's results in order, so its seed, length, levels and
    // the sequence in which entries are appended are all part of that fixed value. Each call
    // returns 16448 numbers.
    constexpr int n = 2048;
    std::vector<double> detector (n), results;
    juce::Random random (11);
    for (int i = 0; i < n; ++i)
        detector[i] = fromDb (-60.0 + 660.0 * std::abs (std::sin (juce::MathConstants<double>::pi * i / n))) *
                      (0.5 + random.nextDouble());

    // Five separate compressors with the same settings and seed, so no entry inherits the envelope
    // or random state of another.
    auto bySample = compressor (s), byRun = compressor (s), byBlock = compressor (s), first = compressor (s),
         second = compressor (s);
    for (auto* c : { &bySample, &byRun, &byBlock, &first, &second })
    {
        c->ballistics.levelType = levelType;
        c->attackRetime = c->releaseRetime = true;
        c->update();
    }

    for (int i = 0; i < n; ++i)
    {
        bool floored = false;
        results.push_back (bySample.processSample (0, detector[i], 0.5, floored));
        results.push_back ((double) bySample.getLastGain());
    }

    std::vector<double> samples (n, 0.25);
    std::vector<float> gains (n);
    // One call over the full length, on the second channel; the samples are overwritten with the
    // result.
    byRun.processSamples (1, detector.data(), samples.data(), gains.data(), n);
    results.insert (results.end(), samples.begin(), samples.end());
    results.insert (results.end(), gains.begin(), gains.end());

    // The block entries have no separate detector, so the loud sweep itself is the signal, with
    // the second channel inverted and scaled to 0.7. Both buffers start out equal.
    juce::AudioBuffer<double> block (2, n), series (2, n);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            block.setSample (ch, i, (ch == 0 ? 1.0 : -0.7) * detector[(size_t) i]);
    series.makeCopyOf (block);
    for (int start = 0; start < n; start += 64)
    {
        // The temporary AudioBlock may go away at once, since the sub-block points into the buffer
        // and not into it.
        auto sub = juce::dsp::AudioBlock<double> (block).getSubBlock ((size_t) start, 64);
        byBlock.process (juce::dsp::ProcessContextReplacing<double> (sub));
        auto subSeries = juce::dsp::AudioBlock<double> (series).getSubBlock ((size_t) start, 64);
        MCompressor::processInSeries (first, second, juce::dsp::ProcessContextReplacing<double> (subSeries));
        results.push_back ((double) byBlock.getLastGain());
        results.push_back ((double) second.getLastGain());
    }
    for (const auto* buffer : { &block, &series })
        for (int ch = 0; ch < 2; ++ch)
            results.insert (results.end(), buffer->getReadPointer (ch), buffer->getReadPointer (ch) + n);

    return results;
}
} // namespace

// A ratio between 0 and 1 raises the gain above the threshold (below it when expanding): however
// loud the level, every entry gives finite samples and gains.
TEST (MCompressor, ARatioBelowOneNeverGivesANonFiniteOutput)
{
    // The gain exponent grows with 1 / ratio - 1, which is 1 for 0.5, 99 for 0.01 and about 1e300
    // for the last, so without a bound the power would overflow at loud levels.
    for (const auto ratio : { 0.5, 0.01, 1.0e-300 })
        for (const auto mode : { MCompressor::compress, MCompressor::expand })
            for (const auto levelType : { MBallisticsFilter::peakLevel, MBallisticsFilter::rmsLevel })
            {
                const auto results =
                    loudSweepThroughEveryEntry ({ mode, -20.0, ratio, 0.0, 50.0, 1.0, 20.0 }, levelType);
                auto nonFinite = 0;
                for (const auto x : results)
                    nonFinite += std::isfinite (x) ? 0 : 1;
                EXPECT_EQ (nonFinite, 0)
                    << "ratio " << ratio << ", mode " << mode << ", level type " << levelType;
            }

    // The loudest samples there are, each its own key.
    for (const auto x : { 1.0e300, std::numeric_limits<double>::max() })
    {
        // With a 0 dB threshold and a ratio of 0.5 the plain law makes the gain equal to the
        // level, and 1.0e300 * 1.0e300 lies beyond the range of a double. The gain must therefore
        // be bounded with the sample in mind.
        auto comp = compressor ({ MCompressor::compress, 0.0, 0.5, 0.0, 50.0, 0.0, 1.0 });
        bool floored = false;
        EXPECT_TRUE (std::isfinite (comp.processSample (0, x, x, floored))) << x;
        EXPECT_TRUE (std::isfinite (comp.getLastGain())) << x;
        // The same compressor goes on into the block entry, so its envelope is already at the
        // extreme level when the first block arrives.
        EXPECT_TRUE (std::isfinite (settledBlockGain (comp, x, 64, 0.01))) << x;
        EXPECT_TRUE (std::isfinite (comp.getLastGain())) << x;
    }
}

// Ratios of 1 and above give what they gave before ratios below 1 were bounded, bit for bit: a
// checksum of every entry's samples and gains over loud sweeps, taken from that earlier code.
TEST (MCompressor, RatiosOfOneAndAboveKeepTheirResultsBitForBit)
{
    // Start value for 64-bit FNV-1a, which xors in a byte and then multiplies. Unsigned arithmetic
    // wraps, so the overflow is well defined. One hash runs through all 48 sweeps, which makes the
    // order of these loops part of the result.
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto ratio : { 1.0, 1.5, 4.0, 1000.0, 1.0e300, std::numeric_limits<double>::infinity() })
        for (const auto mode : { MCompressor::compress, MCompressor::expand })
            for (const auto knee : { 0.0, 12.0 })
                for (const auto levelType : { MBallisticsFilter::peakLevel, MBallisticsFilter::rmsLevel })
                    for (const auto x : loudSweepThroughEveryEntry (
                             { mode, -20.0, ratio, knee, 50.0, 1.0, 20.0 }, levelType))
                    {
                        std::uint64_t bits;
                        // The bit pattern is hashed and not the value, so 0.0 and -0.0 count as
                        // different. Copying with memcpy avoids reading a double through a pointer
                        // to another type.
                        std::memcpy (&bits, &x, sizeof (bits));
                        for (int byte = 0; byte < 8; ++byte)
                            hash = (hash ^ ((bits >> (8 * byte)) & 0xff)) * 1099511628211ull;
                    }

    // One changed bit in any sample or gain is enough to alter this number, and it does not tell
    // which case moved. The sweeps use std::sin and std::pow, so the last bits delivered by the
    // math library count too.
    EXPECT_EQ (hash, 14329450625960166365ull);
}
