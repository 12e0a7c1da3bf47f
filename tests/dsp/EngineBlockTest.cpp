/*
 * Drives EngineBlock through numbered parameters and compares the drives, dynamics settings,
 * filter settings and output samples it ends up with to values worked out by hand. Most tests take
 * an engine from preparedEngine, flatten it with makeNeutral where a single stage is to be heard,
 * push a signal through run in blocks and measure the result with largest, rmsOf or sample by
 * sample. Drift and jitter are random but seeded, so the tests either replay the same draws with
 * juce::Random or widen their tolerance to the drift's range. The clock can be replaced by a
 * variable of the test, which makes timed behaviour follow the blocks and not real time.
 */
#include "dsp/EngineBlock.h"
#include "processor/ProcessWideSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Of the values checked at these rates only the compressor's own sampleRate may differ from one
// rate to the next; drives and ballistics factors must come out the same.
constexpr double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };

// Builds an engine with a known seed and, if given, a clock read through the pointer. The
// pointed-to variable must outlive the engine; a test advances time by writing to it between
// blocks. With a null pointer the engine keeps the clock it was built with.
std::unique_ptr<EngineBlock> preparedEngine (double rate, int block = 512, int channels = 2,
                                             juce::uint32* clock = nullptr)
{
    auto engine = std::make_unique<EngineBlock>();
    engine->setRandomSeed (42);
    if (clock != nullptr)
        engine->setClock ([clock] { return *clock; });
    // Seed and clock are in place before this. The drift test expects the first processed block to
    // take the first draw of seed 42, so reset and prepare must leave the generator at its seeded
    // state.
    engine->reset();
    engine->prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
    return engine;
}

double dbToGain (double db)
{
    // Works in double, for example -6 dB gives 0.50119. Tests with a tolerance of 1e-12 or tighter
    // form the gain with a float pow instead, since the two differ by far more than that.
    return std::pow (10.0, db / 20.0);
}

juce::AudioBuffer<double> sine (int channels, int length, double frequency, double rate, double amplitude)
{
    juce::AudioBuffer<double> buffer (channels, length);
    // Each channel is shifted by a further 0.7 radians, so channels that were swapped or mixed
    // would not match. The phase counts from sample 0 of the whole buffer and does not depend on
    // later block sizes.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (
                c, i,
                amplitude *
                    std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate + 0.7 * c));
    return buffer;
}

// Runs the engine over `input` in blocks of `block` samples and returns the output.
juce::AudioBuffer<double> run (EngineBlock& engine, const juce::AudioBuffer<double>& input, int block)
{
    juce::AudioBuffer<double> output;
    // The engine overwrites the buffer it is given, so it works on a copy and the caller can still
    // compare with its input.
    output.makeCopyOf (input);
    for (int start = 0; start < output.getNumSamples(); start += block)
    {
        // The view points into the output's own memory at the offset, so processing it fills the
        // output directly. The last view may be shorter: 4800 samples in blocks of 512 give nine
        // full blocks and one of 192.
        juce::AudioBuffer<double> view (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                        juce::jmin (block, output.getNumSamples() - start));
        engine.process (view);
    }
    return output;
}

// Every stage that shapes the signal switched off or to unity, so the engine passes its input:
// no trims, no limiter, no bands, a compressor at 1:1, no drive difference and a parallel stage
// whose unit is off and whose compensation is 0 dB.
void makeNeutral (EngineBlock& engine)
{
    engine.setParameter (4, 1.0f);
    engine.setParameter (55, 0.0f);
    engine.setParameter (21, 0.0f);
    engine.setParameter (37, 4.0f);
    // Switches for the four bands; 46 is the one for band D, which also shapes the detector key.
    for (const auto band : { 43, 44, 45, 46 })
        engine.setParameter (band, 0.0f);
    // At a ratio of 1 the level above the threshold is passed on unchanged, so no threshold needs
    // to be set here.
    engine.setParameter (8, 1.0f);
    // Makes the driven units' drives equal the base units' and the drive compensation exactly 1,
    // as SettingsFollowTheirEdgeCases checks.
    engine.setParameter (35, 0.0f);
    engine.setParameter (14, 1.0f);
    // With 14 at 1 the parallel stage's compensation is -0.3 dB at amount 0 and -0.475 dB at 25, a
    // slope of -0.007 dB per unit. It reaches 0 dB at -0.3 / 0.007 = -300 / 7, about -42.86, and a
    // negative amount also keeps the unit off. Changing 14 or 51 alone brings a gain back.
    engine.setParameter (51, -300.0f / 7.0f);
}

// Peak magnitude over all channels, starting at sample `from` so that a start-up transient can be
// left out. Gives 0 if no samples remain.
double largest (const juce::AudioBuffer<double>& buffer, int from = 0)
{
    auto peak = 0.0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = from; i < buffer.getNumSamples(); ++i)
            peak = std::max (peak, std::abs (buffer.getSample (c, i)));
    return peak;
}

// Root mean square of one channel from sample `from` on, which must be below the buffer's length
// because the sum is divided by the samples that remain. The ratio of two such values gives a gain
// that does not depend on phase shift.
double rmsOf (const juce::AudioBuffer<double>& buffer, int channel, int from)
{
    auto sum = 0.0;
    for (int i = from; i < buffer.getNumSamples(); ++i)
        sum += buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return std::sqrt (sum / (buffer.getNumSamples() - from));
}
} // namespace

//==============================================================================
TEST (EngineBlockTest, PreparationSetsTheDrivesCompensationAndCompressorOfTheDefaults)
{
    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        const auto engine = preparedEngine (rate);

        // These follow from a default amount of 25: 25 x 0.001 = 0.025 for the sine fold and 25 x
        // 0.0008 = 0.02 for the cubic. The driven units add 0.00077 to their base, giving 0.02577
        // and 0.02077.
        EXPECT_NEAR (engine->getUnit (EngineBlock::parallelSineFold).getDrive(), 0.025f, 1e-7f);
        EXPECT_NEAR (engine->getUnit (EngineBlock::parallelCubic).getDrive(), 0.02f, 1e-7f);
        EXPECT_NEAR (engine->getUnit (EngineBlock::cubicBase).getDrive(), 0.02f, 1e-7f);
        EXPECT_NEAR (engine->getUnit (EngineBlock::cubicDriven).getDrive(), 0.02077f, 1e-7f);
        EXPECT_NEAR (engine->getUnit (EngineBlock::sineFoldBase).getDrive(), 0.025f, 1e-7f);
        EXPECT_NEAR (engine->getUnit (EngineBlock::sineFoldDriven).getDrive(), 0.02577f, 1e-7f);
        // The compensation is a linear gain, not decibels: -0.00875 dB is about 0.99899.
        EXPECT_NEAR (engine->getDriveCompensation(), dbToGain (-0.00875), 1e-7);
        EXPECT_FALSE (engine->getUnit (EngineBlock::firstStageSineFold).isActive());
        EXPECT_FALSE (engine->getUnit (EngineBlock::secondStageCubic).isActive());

        const auto& c = engine->getCompressor();
        EXPECT_NEAR (c.ballistics.referenceFrequency, 388.0f, 1e-4f);
        EXPECT_NEAR (c.ballistics.attackFactor, 0.317025f, 1e-6f);
        EXPECT_NEAR (c.ballistics.releaseFactor, 1.4139f, 1e-6f);
        // Parameters are floats, so 4.11 widened to double is slightly off and needs a tolerance.
        // Values a float holds exactly, such as 6.0 and 0.0, are compared with EXPECT_EQ.
        EXPECT_NEAR (c.ratio, 4.11, 1e-6);
        EXPECT_NEAR (c.attackMs, 4.042, 1e-4);
        EXPECT_NEAR (c.releaseMs, 81.0, 1e-4);
        EXPECT_EQ (c.maxReductionDb, 6.0);
        EXPECT_NEAR (c.kneeDb, 0.04, 1e-7);
        EXPECT_EQ (c.thresholdDb, 0.0);
        EXPECT_TRUE (c.ballistics.autoRelease);
        EXPECT_FALSE (c.ballistics.autoAttack);
        EXPECT_TRUE (c.attackRetime);
        EXPECT_FALSE (c.releaseRetime);
        EXPECT_EQ (c.mode, MCompressor::compress);
        EXPECT_EQ (c.sampleRate, rate);
        EXPECT_EQ (engine->getLimiter (1).thresholdDb, 0.0);
        EXPECT_EQ (engine->getLimiter (1).releaseMs, 10.0);
        EXPECT_EQ (engine->getOversamplingFactorIndex(), 0);
    }
}

TEST (EngineBlockTest, SettingsFollowTheirEdgeCases)
{
    const auto engine = preparedEngine (48000.0);
    const auto drive = [&] (EngineBlock::Unit unit) { return engine->getUnit (unit).getDrive(); };

    // With no difference the driven drive must be the same float as the base, and the gain exactly
    // 1, so these are equalities and not near checks.
    engine->setParameter (35, 0.0f);
    EXPECT_EQ (drive (EngineBlock::cubicDriven), drive (EngineBlock::cubicBase));
    EXPECT_EQ (drive (EngineBlock::sineFoldDriven), drive (EngineBlock::sineFoldBase));
    EXPECT_EQ (engine->getDriveCompensation(), 1.0f);

    // 12 x 0.6 / 24 = 0.3; unit 2 at 6^-0.2 x 0.1 - 0.0408248.
    engine->setParameter (1, 12.0f);
    EXPECT_NEAR (drive (EngineBlock::secondStageSineFold), 0.3f, 1e-7f);
    EXPECT_NEAR (drive (EngineBlock::secondStageCubic), 0.0290579f, 1e-6f);
    engine->setParameter (1, -3.0f);
    EXPECT_EQ (engine->getParameter (1), -3.0f);
    EXPECT_NEAR (drive (EngineBlock::secondStageSineFold), 0.3f, 1e-7f) << "a negative value is only stored";
    EXPECT_NEAR (drive (EngineBlock::secondStageCubic), 0.0290579f, 1e-6f);

    engine->setParameter (2, 6.0f);
    // Parameter 2 gives the first stage at 6 the drive that parameter 1 gives the second stage at
    // 12.
    EXPECT_NEAR (drive (EngineBlock::firstStageSineFold), 0.3f, 1e-7f);

    // The cutoff belongs to the whole process and not to this engine, so it outlives the test. The
    // numbers select from a set that is not in rising order: 4 gives 20, 7 gives 3 and 2 gives 10.
    // The last call moves it off the tested values again.
    engine->setParameter (60, 4.0f);
    EXPECT_EQ (driveDcCutoffGlobal.load(), 20.0f);
    engine->setParameter (60, 7.0f);
    EXPECT_EQ (driveDcCutoffGlobal.load(), 3.0f);
    engine->setParameter (60, 2.0f);
    EXPECT_EQ (driveDcCutoffGlobal.load(), 10.0f);
    engine->setParameter (60, 0.0f);

    // Doubling the amount from 25 to 50 doubles the base drives to 0.05 and 0.04, while the
    // 0.00077 between base and driven is added afterwards and stays as it was.
    engine->setParameter (35, 0.0035f);
    engine->setParameter (51, 50.0f);
    EXPECT_NEAR (drive (EngineBlock::parallelSineFold), 0.05f, 1e-7f);
    EXPECT_NEAR (drive (EngineBlock::parallelCubic), 0.04f, 1e-7f);
    EXPECT_NEAR (drive (EngineBlock::cubicBase), 0.04f, 1e-7f);
    EXPECT_NEAR (drive (EngineBlock::cubicDriven), 0.04077f, 1e-7f);
    EXPECT_NEAR (drive (EngineBlock::sineFoldDriven), 0.05077f, 1e-7f);

    engine->setParameter (38, 1.0f);
    EXPECT_EQ (engine->getCompressor().mode, MCompressor::expand);
    engine->setParameter (38, 2.0f);
    EXPECT_EQ (engine->getCompressor().mode, MCompressor::compress);
    engine->setParameter (36, 200.0f);
    EXPECT_EQ (engine->getCompressor().ballistics.referenceFrequency, 1000.0f);

    // Numbers outside the range, and some inside it such as 29 and 41, belong to no setting. A
    // write to them is dropped and they read back as 0.
    for (const auto ignored : { -1, 29, 41, 64, 65, 1000 })
    {
        engine->setParameter (ignored, 5.0f);
        EXPECT_EQ (engine->getParameter (ignored), 0.0f) << ignored;
    }
    // A stray write of 5 that landed on the ratio would show here.
    EXPECT_NEAR (engine->getCompressor().ratio, 4.11, 1e-6);
}

// Lets the filters settle with an amount of 0.6, then changes the frequency alone. Q and gain must
// still be those of the stored 0.6, in every mode, so a frequency change may not fall back to a
// default amount.
TEST (EngineBlockTest, ABandFrequencyAloneReconfiguresTheBandFromItsStoredAmount)
{
    // A filter takes its settings when it runs: the band's mode picks which ones run.
    for (const auto mode : { 0.0f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (mode);
        const auto engine = preparedEngine (48000.0, 64);
        engine->setParameter (30, mode);
        engine->setParameter (15, 0.6f);
        juce::AudioBuffer<double> silence (2, 64);
        const auto runBlocks = [&]
        {
            for (int block = 0; block < 20; ++block)
            {
                // The engine writes its output into this buffer, so it is cleared again before
                // every block.
                silence.clear();
                engine->process (silence);
            }
        };
        // The filters have to run once with the amount before the frequency changes, because the
        // second peak takes its Q from the first peak as last designed.
        runBlocks();
        engine->setParameter (16, 1000.0f);
        runBlocks();

        struct Expected
        {
            EngineBlock::BandFilterKind kind;
            float q, gain;
            // False for a filter that the mode leaves out; its settings would still be those from
            // before the change, so it is skipped below.
            bool runs;
        };
        // Comes to 0.84945 + 0.576275 = 1.425725, and the second peak to twice that, 2.85145. The
        // tolerance of 0.16 % sits just above the 0.15 % the drift can add.
        const auto peakQ = 0.84945f + 1.15255f * 0.5f;
        constexpr auto drift = 0.0016f;
        // The second peak doubles the first peak's Q as designed before the change: the Q of the
        // same amount, 0.6, once the first peak has run.
        const Expected expected[] = { { EngineBlock::shelf, 0.907f, 1.6f, mode == 0.0f },
                                      { EngineBlock::bandPass, 0.4f, 1.0f, true },
                                      { EngineBlock::firstPeak, peakQ, 0.7f, mode == 2.0f },
                                      { EngineBlock::secondPeak, 2.0f * peakQ, 1.1f, mode == 2.0f } };

        for (const auto& e : expected)
        {
            if (! e.runs)
                continue;
            const auto& filter = engine->getBandFilter (0, e.kind);
            SCOPED_TRACE ((int) e.kind);
            // The drift moves every band filter by up to 0.15 %.
            EXPECT_NEAR (filter.getFrequency (0), 1000.0f, 1000.0f * drift);
            EXPECT_NEAR (filter.getFrequency (1), 1000.0f, 1000.0f * drift);
            EXPECT_NEAR (filter.getQ (0), e.q, e.q * drift);
            EXPECT_NEAR (filter.getGain (1), e.gain, e.gain * drift);
        }
        EXPECT_NEAR (engine->getBandFilter (1, EngineBlock::bandPass).getFrequency (0), 18230.0f,
                     18230.0f * drift)
            << "other bands keep theirs";
    }
}

// A setting made on another thread can be read back at once, but the compressor built from it
// changes only when the next block is processed.
TEST (EngineBlockTest, SettingsFromAnotherThreadWaitForTheNextBlock)
{
    const auto engine = preparedEngine (48000.0, 64);
    juce::AudioBuffer<double> silence (2, 64);
    silence.clear();
    // One block has to have run first, since the test is about an engine that is already
    // processing.
    engine->process (silence);

    std::thread other ([&] { engine->setParameter (8, 2.0f); });
    // Joining before the checks makes the store certain to have happened, so the unchanged ratio
    // shows waiting and not a race.
    other.join();
    EXPECT_EQ (engine->getParameter (8), 2.0f);
    EXPECT_NEAR (engine->getCompressor().ratio, 4.11, 1e-6) << "not while a block may run";

    engine->process (silence);
    EXPECT_EQ (engine->getCompressor().ratio, 2.0);
}

//==============================================================================
TEST (EngineBlockTest, GainReductionDrivesTheCompressorPair)
{
    const auto engine = preparedEngine (48000.0, 512);
    // A peak of 0.9 is almost 30 dB above this threshold, and the default ratio of 4.11 would ask
    // for some 20 dB of reduction. The 4 dB limit set next is therefore what decides the result.
    engine->setParameter (7, -30.0f);
    engine->setParameter (11, 4.0f);

    // Far above the threshold the reduction stands at its 4 dB floor: 0.75 x 4 and 1.25 x 4 %.
    const auto loud = run (*engine, sine (2, 4096, 1000.0, 48000.0, 0.9), 512);
    // The tolerances are 1 % of the expected drives, the most the jitter can move them.
    EXPECT_NEAR (engine->getUnit (EngineBlock::compressorCubic).getDrive(), 0.03f, 0.0003f);
    EXPECT_NEAR (engine->getUnit (EngineBlock::compressorSineFold).getDrive(), 0.05f, 0.0005f);
    EXPECT_TRUE (engine->getUnit (EngineBlock::compressorCubic).isActive());

    // This engine keeps the default threshold of 0 dB, and a peak of 0.01 is -40 dB, so nothing is
    // reduced.
    const auto quiet = preparedEngine (48000.0, 512);
    run (*quiet, sine (2, 4096, 1000.0, 48000.0, 0.01), 512);
    EXPECT_FALSE (quiet->getUnit (EngineBlock::compressorCubic).isActive()) << "no reduction, no drive";
    EXPECT_FALSE (quiet->getUnit (EngineBlock::compressorSineFold).isActive());
}

// The jitter on the pair's drives takes one draw per sample of every channel, whether the
// sample is reduced or not: after a block that starts silent and turns loud, the drives follow
// the last sample's reduction and the draw of the block's last sample.
TEST (EngineBlockTest, TheCompressorPairsJitterDrawsOncePerSample)
{
    constexpr int length = 1024;
    // Both leads leave a loud end, of 768 and 424 samples. If draws were skipped for unreduced
    // samples, the two cases would end on different draws and miss the one expected below.
    for (const auto silentLead : { 256, 600 })
    {
        // The block is as long as the input, so one process call takes it all and the drives left
        // behind are those of its last sample.
        const auto engine = preparedEngine (48000.0, length);
        engine->setParameter (7, -30.0f);
        engine->setParameter (11, 4.0f);

        auto input = sine (2, length, 1000.0, 48000.0, 0.9);
        for (int c = 0; c < 2; ++c)
            input.clear (c, 0, silentLead);
        run (*engine, input, length);

        juce::Random draws (42);
        auto u = 0.0f;
        // Replays 2 x 1024 = 2048 draws and keeps the last. Counting starts straight at the seed,
        // so the drift's draws may not come ahead of the jitter's in this sequence.
        for (int i = 0; i < 2 * length; ++i)
            u = draws.nextFloat();
        // Maps a draw from 0 to 1 onto a factor from 0.99 to 1.01: 0.5 gives 1 and 0.75 gives
        // 1.005.
        const auto jitter = 1.0f + (2.0f * std::min (u, 0.9999999f) - 1.0f) * 0.01f;
        // The reduction in positive decibels: a gain of 0.631 gives 4. The cap at 100 also turns
        // the infinite result of a zero gain into a usable number.
        const auto r = std::min (-20.0f * std::log10 (engine->getCompressor().getLastGain()), 100.0f);
        ASSERT_GT (r, 3.9f) << "the loud end is reduced to the floor";

        // At 4 dB this is 3 %, or 0.03, before jitter. The caps of 30 and 50 % are both reached at
        // 40 dB of reduction, far from this case.
        EXPECT_NEAR (engine->getUnit (EngineBlock::compressorCubic).getDrive(),
                     std::min (0.75f * r, 30.0f) * jitter / 100.0f, 1.0e-7f)
            << silentLead;
        EXPECT_NEAR (engine->getUnit (EngineBlock::compressorSineFold).getDrive(),
                     std::min (1.25f * r, 50.0f) * jitter / 100.0f, 1.0e-7f)
            << silentLead;
    }
}

TEST (EngineBlockTest, TheParallelStageCompensatesItsUnit)
{
    struct Case
    {
        float unitSelect, amount;
        double expectedGain;
    };
    // The cubic unit at 0.025 x 0.8 = 0.02 drive is, for small signals, 0.98 + 0.02 x 1.5^3 x 10^-0.2.
    const auto cubicSmallSignal = 0.98 + 0.02 * 3.375 * 0.63095737;
    // In the first case the unit's 1.02259 times the compensation's 0.94678 gives about 0.9682.
    // With an amount of 0 the unit is off and the compensation is left alone: +0.1 dB for one
    // unit, -0.3 dB for the cubic.
    const Case cases[] = { { 1.0f, 25.0f, cubicSmallSignal * dbToGain (-0.475) },
                           { 0.0f, 0.0f, dbToGain (0.1) },
                           { 1.0f, 0.0f, dbToGain (-0.3) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        const auto engine = preparedEngine (48000.0);
        makeNeutral (*engine);
        engine->setParameter (14, c.unitSelect);
        engine->setParameter (51, c.amount);

        // At 1.0e-4 the cubic term is far below the tolerance, so the unit acts as a plain gain
        // and an RMS ratio can measure it.
        const auto input = sine (2, 4800, 1000.0, 48000.0, 1.0e-4);
        const auto output = run (*engine, input, 512);
        // Starts 10 ms in; the 4320 samples left are 90 whole periods of 1000 Hz.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (rmsOf (output, ch, 480) / rmsOf (input, ch, 480), c.expectedGain, 2e-4);
    }
}

TEST (EngineBlockTest, TheDifferenceOutputIsTheDryMinusTheProcessed)
{
    const auto input = sine (2, 2048, 440.0, 48000.0, 0.5);

    const auto engine = preparedEngine (48000.0);
    makeNeutral (*engine);
    // An exact match of the peaks. The cases below rely on this, since only the output trim may
    // then separate dry from processed.
    EXPECT_EQ (largest (run (*engine, input, 512), 0), largest (input)) << "the neutral engine passes";

    for (const auto trimDb : { 0.0f, 6.0f })
    {
        const auto difference = preparedEngine (48000.0);
        makeNeutral (*difference);
        difference->setParameter (42, 1.0f);
        difference->setParameter (55, trimDb);
        const auto output = run (*difference, input, 512);
        // At 0 dB dry and processed cancel to silence. At 6 dB the processed signal is 1.99526
        // times the dry, so the difference is the input times -0.99526, inverted.
        const auto expected = 1.0 - (double) std::pow (10.0f, trimDb * 0.05f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (output.getSample (c, i), expected * input.getSample (c, i), 1e-12) << trimDb;
    }
}

// The final and the output trim both scale the output, with the output limiter in or out and the
// drive before or after the blend; below its threshold the limiter changes nothing.
TEST (EngineBlockTest, TheFinalAndOutputTrimsApplyWhereverTheLimiterAndDriveStand)
{
    const auto input = sine (2, 2048, 440.0, 48000.0, 0.5);
    for (const auto limiter : { 0.0f, 1.0f })
        for (const auto driveOnOutput : { 0.0f, 1.0f })
            for (const auto& [finalDb, outputDb] :
                 { std::pair { 0.0f, -6.0f }, { -4.0f, 3.0f }, { -4.0f, 0.0f } })
            {
                const auto engine = preparedEngine (48000.0);
                makeNeutral (*engine);
                engine->setParameter (48, limiter);
                engine->setParameter (59, driveOnOutput);
                engine->setParameter (21, finalDb);
                engine->setParameter (55, outputDb);
                const auto output = run (*engine, input, 512);

                // Each trim is turned into a float gain by itself and the product is taken in
                // double. Adding the decibels first would round differently and miss the 1e-12
                // tolerance.
                const auto gain =
                    (double) std::pow (10.0f, finalDb * 0.05f) * (double) std::pow (10.0f, outputDb * 0.05f);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < input.getNumSamples(); ++i)
                        ASSERT_NEAR (output.getSample (c, i), gain * input.getSample (c, i), 1e-12)
                            << limiter << ", " << driveOnOutput << ", " << finalDb << ", " << outputDb
                            << " at " << i;
            }
}

TEST (EngineBlockTest, TheDetectorOutputIsTheTrimmedKeyAloneAfterItsOwnStages)
{
    const auto input = sine (2, 24000, 440.0, 48000.0, 0.5);
    const auto engine = preparedEngine (48000.0);
    engine->setParameter (0, 0.0f);  // no detector high pass
    engine->setParameter (46, 0.0f); // no band D
    engine->setParameter (13, 1.0f);
    engine->setParameter (55, 6.0f); // the output trim acts before the detector replaces the output

    const auto output = run (*engine, input, 512);
    // The key carries a trim of -1.9 dB, a gain of about 0.8035. The 6 dB set above must not
    // appear in the result.
    const auto trim = (double) std::pow (10.0f, -1.9f * 0.05f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (c, i), trim * input.getSample (c, i), 1e-15);

    // Band D's high shelf shapes the key, and so this output.
    const auto shaped = preparedEngine (48000.0);
    shaped->setParameter (0, 0.0f);
    shaped->setParameter (13, 1.0f);
    shaped->setParameter (28, 100.0f);
    shaped->setParameter (27, 1.0f);
    const auto boosted = run (*shaped, input, 512);
    // The shelf's gain is 1 plus the amount, as in the band test where 0.6 gives 1.6, so 1 gives
    // 2. The tone at 440 Hz is well above the 100 Hz corner but not quite at the full boost, hence
    // the wide tolerance; measuring starts after 0.25 s.
    EXPECT_NEAR (rmsOf (boosted, 0, 12000) / rmsOf (input, 0, 12000), 2.0 * trim, 0.1);
}

TEST (EngineBlockTest, MidSideProcessesAndSolosAsItsModeSays)
{
    juce::AudioBuffer<double> input (2, 1024);
    juce::Random random (5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1024; ++i)
            input.setSample (c, i, random.nextDouble() - 0.5);

    struct Case
    {
        float mode, solo;
        int channels;
    };
    // Mode 1 with solo gives the mid and mode 2 the side; without solo both modes must decode back
    // to left and right. The last case asks for mid solo on a single channel.
    for (const auto c :
         { Case { 1, 1, 2 }, Case { 2, 1, 2 }, Case { 1, 0, 2 }, Case { 2, 0, 2 }, Case { 1, 1, 1 } })
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + juce::String (c.solo) + " " + juce::String (c.channels));
        const auto engine = preparedEngine (48000.0, 512, c.channels);
        makeNeutral (*engine);
        engine->setParameter (47, c.mode);
        engine->setParameter (50, c.solo);
        juce::AudioBuffer<double> in (c.channels, 1024);
        for (int ch = 0; ch < c.channels; ++ch)
            in.copyFrom (ch, 0, input, ch, 0, 1024);
        const auto out = run (*engine, in, 512);

        for (int i = 0; i < 1024; ++i)
        {
            const auto l = input.getSample (0, i), r = input.getSample (1, i);
            // The engine keeps mid and side in float, so the same rounding is done here to allow
            // exact comparison. For 0.3 and 0.1 they are 0.2 and 0.1, which decode to 0.3 and 0.1
            // but only to float precision.
            const auto m = (double) (float) ((l + r) * 0.5), s = (double) (float) ((l - r) * 0.5);

            if (c.channels == 1)
                ASSERT_EQ (out.getSample (0, i), l) << "a mono engine has no mid or side";
            else if (c.solo == 1.0f && c.mode == 1.0f)
            {
                ASSERT_EQ (out.getSample (0, i), m);
                ASSERT_EQ (out.getSample (1, i), m);
            }
            else if (c.solo == 1.0f)
            {
                // Side alone is what decoding gives with the mid at 0, so the right channel has
                // the opposite sign.
                ASSERT_EQ (out.getSample (0, i), s);
                ASSERT_EQ (out.getSample (1, i), -s);
            }
            else
            {
                ASSERT_EQ (out.getSample (0, i), m + s);
                ASSERT_EQ (out.getSample (1, i), m - s);
            }
        }
    }
}

//==============================================================================
TEST (EngineBlockTest, TheFirstBlockAppliesTheDriftAndTheSlowSetWaitsItsInterval)
{
    // The engine reads this variable through its clock, so advancing it below is what lets time
    // pass.
    juce::uint32 now = 100000;
    const auto engine = preparedEngine (48000.0, 480, 2, &now);
    // The drift multiplies the threshold, so it needs one other than the default 0 dB to be
    // visible.
    engine->setParameter (34, -6.0f);

    // The drift draws from the engine's generator, seeded as the test seeded it: each block a
    // slow-set value, then a filter-set value, in steps of 0.0001 from -0.01.
    juce::Random reference (42);
    // nextInt gives 0 to 199, which becomes -0.01 to 0.0099.
    const auto draw = [&reference] { return (float) (reference.nextInt (200) - 100) / 100.0f / 100.0f; };

    juce::AudioBuffer<double> silence (2, 480);
    silence.clear();
    engine->process (silence);
    const auto first = draw();
    // Discards the filter-set value, to keep the reference in step with the engine's two draws per
    // block.
    draw();
    // The slow set moves the threshold by half the draw: -0.01 gives 0.995 x -6 = -5.97. The drive
    // below moves by only 0.15 of it.
    EXPECT_NEAR (engine->getLimiter (1).thresholdDb, (0.5 * first + 1.0) * -6.0, 1e-6);
    EXPECT_NEAR (engine->getUnit (EngineBlock::parallelCubic).getDrive(), (0.15 * first + 1.0) * 25 * 0.0008,
                 1e-8);

    auto lastApplied = now;
    auto lastThreshold = engine->getLimiter (1).thresholdDb;
    auto applications = 0;

    for (int block = 0; block < 2000; ++block)
    {
        // 480 samples at 48 kHz last 10 ms, so the clock keeps pace with the audio and 2000 blocks
        // make 20 s.
        now += 10;
        silence.clear();
        engine->process (silence);
        const auto r = draw();
        draw();

        const auto threshold = engine->getLimiter (1).thresholdDb;
        // The block's own draw sets the interval it is tested against: -0.01 asks for 1200 ms, 0
        // for 1500 and 0.0099 for 1797. Low draws thus come due sooner, and the draw that comes
        // due is also the one applied.
        const auto due = (double) (now - lastApplied) >= (double) ((20.0f * r + 1.0f) * 1500.0f);
        // An application is seen only by its effect. A due draw equal to the one in force changes
        // nothing, which the other branch allows for.
        if (threshold != lastThreshold)
        {
            ++applications;
            EXPECT_TRUE (due) << "applied after " << (now - lastApplied) << " ms for " << r;
            EXPECT_NEAR (threshold, (0.5 * r + 1.0) * -6.0, 1e-6);
            EXPECT_LE (std::abs (threshold / -6.0 - 1.0), 0.005 + 1e-7);
            EXPECT_GE (now - lastApplied, 1200u);
            lastApplied = now;
            lastThreshold = threshold;
        }
        else
            EXPECT_FALSE (due && std::abs ((0.5 * r + 1.0) * -6.0 - threshold) > 1e-9)
                << "a due draw applies";
    }
    // 20 s at 1.2 to 1.8 s apart.
    EXPECT_GE (applications, 10);
    EXPECT_LE (applications, 17);
}

TEST (EngineBlockTest, DriftIsRepeatableFromItsSeedAndClock)
{
    const auto input = sine (2, 9600, 1000.0, 48000.0, 0.5);
    juce::uint32 now = 5000;
    const auto a = preparedEngine (48000.0, 480, 2, &now);
    // Both engines read the same standing clock and carry the same seed. The second runs after the
    // first has finished, so the exact match also shows that one run leaves nothing behind that
    // alters another.
    const auto b = preparedEngine (48000.0, 480, 2, &now);
    const auto outA = run (*a, input, 480);
    const auto outB = run (*b, input, 480);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (outA.getSample (c, i), outB.getSample (c, i));
}

//==============================================================================
TEST (EngineBlockTest, OversamplingFactorFollowsTheRateAndMode)
{
    struct Case
    {
        double rate;
        float on, mode;
        int factorIndex;
    };
    // The index is a power of two. Mode 1 is 2x at any of these rates, while mode 2 aims at 384
    // kHz from the 48 kHz family: 8 x 48, 4 x 96 or 2 x 192. Switched off, or in modes 0 and 3,
    // the index is 0.
    const Case cases[] = { { 44100.0, 1, 2, 3 }, { 48000.0, 1, 2, 3 },  { 88200.0, 1, 2, 2 },
                           { 96000.0, 1, 2, 2 }, { 192000.0, 1, 2, 1 }, { 176400.0, 1, 2, 1 },
                           { 44100.0, 1, 1, 1 }, { 192000.0, 1, 1, 1 }, { 48000.0, 0, 2, 0 },
                           { 48000.0, 1, 0, 0 }, { 48000.0, 1, 3, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " " + juce::String (c.on) + " " + juce::String (c.mode));
        const auto engine = preparedEngine (c.rate, 256);
        engine->setParameter (40, c.mode);
        engine->setParameter (39, c.on);
        EXPECT_EQ (engine->getOversamplingFactorIndex(), c.factorIndex);

        if (c.on == 0.0f)
            EXPECT_EQ (engine->getLatencyLineSamples (1) + engine->getLatencyLineSamples (2), 0);
        else if (c.mode == 0.0f)
        {
            EXPECT_EQ (engine->getLatencyLineSamples (1), 20);
            EXPECT_EQ (engine->getLatencyLineSamples (2), 20);
        }
        else if (c.mode == 1.0f || c.mode == 2.0f)
        {
            // A separate oversampler with the same filters supplies the expected delay. Integer
            // latency is off, so its latency can have a fraction, which the cast drops just as the
            // lines hold whole samples.
            juce::dsp::Oversampling<double> same (
                2, (size_t) c.factorIndex, juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true,
                false);
            same.initProcessing (256);
            EXPECT_EQ (engine->getLatencyLineSamples (1), (int) same.getLatencyInSamples());
            EXPECT_EQ (engine->getLatencyLineSamples (2), (int) same.getLatencyInSamples());
        }
    }

    // Another mode keeps the lines as they were.
    const auto engine = preparedEngine (48000.0, 256);
    engine->setParameter (40, 0.0f);
    engine->setParameter (39, 1.0f);
    engine->setParameter (40, 3.0f);
    EXPECT_EQ (engine->getLatencyLineSamples (1), 20);
}

TEST (EngineBlockTest, OversampledStagesStayAlignedWithTheDryPath)
{
    // At 2x the lines meet the filters' delay to a small fraction of a sample; at 4x and 8x and on the
    // resampler the whole samples the lines take leave up to a sample over, some 45 dB down at 100 Hz.
    struct Case
    {
        float mode;
        double rate, bound;
    };
    // The tight bound goes with 2x, which mode 2 also uses at 192 kHz; the other cases get the
    // wider one.
    for (const auto& c :
         { Case { 1.0f, 48000.0, 1.0e-3 }, Case { 1.0f, 96000.0, 1.0e-3 }, Case { 2.0f, 192000.0, 1.0e-3 },
           Case { 2.0f, 48000.0, 1.0e-2 }, Case { 2.0f, 96000.0, 1.0e-2 }, Case { 0.0f, 48000.0, 1.0e-2 } })
    {
        const auto mode = c.mode;
        const auto rate = c.rate;
        SCOPED_TRACE (juce::String (mode) + " " + juce::String (rate));
        const auto engine = preparedEngine (rate, 512);
        makeNeutral (*engine);
        engine->setParameter (40, mode);
        engine->setParameter (39, 1.0f);
        // Outputs dry minus processed. As the neutral engine changes nothing else, what is left
        // over comes from the two paths being out of step.
        engine->setParameter (42, 1.0f);

        const auto input = sine (2, (int) rate / 2, 100.0, rate, 0.5);
        const auto output = run (*engine, input, 512);
        // At 100 Hz and 48 kHz one sample of delay leaves 2 pi x 100 / 48000 = 0.0131 of the
        // amplitude, so 1.0e-2 allows about 0.76 of a sample and 1.0e-3 about 0.08. The first
        // quarter second is left out while the filters and lines fill.
        EXPECT_LT (largest (output, (int) rate / 4), 0.5 * c.bound);
    }
}
