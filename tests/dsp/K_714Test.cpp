/*
 * Drives an echo unit block by block and checks its dry/wet blend, output filters, delay limits,
 * glides, silence and the shortcut that skips an unheard wet path. Many tests use a small fixture
 * that sets the context's rate, builds the unit, prepares it and then processes copies of blocks.
 * Settings are judged either by the samples that come out or by what the getters report once a
 * block has run. The blend advances separately: skipBlend must be called for a block, or the blend
 * stays where it is.
 */
#include "dsp/K_714.h"
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// A unit prepared at a rate, as its owner does: the context's rate first.
struct Unit
{
    // The block size is the largest one announced to prepare, so a test should not run longer
    // blocks than it asked for here.
    Unit (double rate, int channels = 2, K_714::WetPath mode = K_714::WetPath::kept, int blockSize = 512)
    {
        context.setSampleRate (rate);
        unit = std::make_unique<K_714> (context);
        // Mode and echo level are given before prepare so that they are already in place when it
        // runs.
        unit->setWetPath (mode);
        // No saturator offset: silence in gives silence out.
        unit->setEchoLevel (0.0);
        unit->prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
    }

    // The settings the processor gives its second unit.
    void makeSecondUnit()
    {
        unit->setOffsetDelays (0.0f, 0.0f);
        unit->setFeedback (0.0);
        unit->setLowPassCutoff (21000.0);
        unit->setHighPassCutoff (1.0);
        unit->setLfoRate (0.0);
        unit->setLfoDepth (0.0);
        unit->setEchoLevel (0.0);
        unit->setDrive (0.0);
        unit->setInputGain (1.4125375f);
        unit->setOutputGain (1.0f);
        unit->setEchoSmootherTolerance (30.0);
        unit->setBlend (0.0);
    }

    // Works on a copy, so the caller can still compare the result with its input. Passing false
    // for advanceBlend processes the block without moving the blend. The copy allocates, which is
    // why the allocation test calls the unit directly.
    juce::AudioBuffer<double> run (const juce::AudioBuffer<double>& input, bool advanceBlend = true)
    {
        auto io = input;
        if (advanceBlend)
            unit->skipBlend (io.getNumSamples());
        unit->process (io);
        return io;
    }

    // Declared before the unit, so it is constructed first and destroyed last; the unit is built
    // from it.
    stk::DSPContext context;
    std::unique_ptr<K_714> unit;
};

// Samples lie in [-0.5, 0.5). The generator belongs to the caller and moves on with each sample,
// so successive blocks differ while a fixed seed repeats the whole sequence.
juce::AudioBuffer<double> noiseBlock (int channels, int length, juce::Random& random)
{
    juce::AudioBuffer<double> block (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            block.setSample (ch, i, random.nextDouble() - 0.5);
    return block;
}

juce::AudioBuffer<double> silentBlock (int channels, int length)
{
    juce::AudioBuffer<double> block (channels, length);
    block.clear();
    return block;
}

// Exact comparison without a tolerance. Buffers of different shape count as different, and so does
// a NaN, since it is unequal even to itself.
bool sameSamples (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}
} // namespace

TEST (K_714Test, BlendZeroIsTheDryInputAndBlendOneOnlyTheWet)
{
    for (const auto rule : { 1, 2 })
    {
        Unit zero (48000.0), one (48000.0);
        zero.unit->setMixingRule (rule);
        one.unit->setMixingRule (rule);
        zero.unit->setBlend (0.0);
        one.unit->setBlend (1.0);
        for (auto* u : { &zero, &one })
        {
            u->unit->setEchoTime (0.25);
            // 20 blocks of 512 are 10240 samples, about 213 ms at 48 kHz, which leaves the 10 ms
            // blend ramp far behind before the impulse arrives.
            for (int block = 0; block < 20; ++block)
                u->run (silentBlock (2, 512));
        }

        // The wet path is at least a millisecond late, so the impulse is dry signal alone.
        auto impulse = silentBlock (2, 512);
        impulse.setSample (0, 0, 1.0);
        impulse.setSample (1, 0, -0.5);

        EXPECT_TRUE (sameSamples (zero.run (impulse), impulse)) << "rule " << rule;

        const auto wet = one.run (impulse);
        // 40 samples stay inside the first millisecond, which is 48 samples at this rate, so any
        // non-zero value here would be leaked dry signal.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 40; ++i)
                ASSERT_EQ (wet.getSample (ch, i), 0.0) << "rule " << rule << ", sample " << i;
    }
}

TEST (K_714Test, TheBlendMovesOnlyAsFarAsSkipBlendTakesIt)
{
    Unit u (48000.0);
    EXPECT_EQ (u.unit->getCurrentBlend(), 1.0);
    u.unit->setBlend (0.0);

    // 10 blocks of 256 are 2560 samples, more than five full ramps, so a blend that moved with
    // process would have reached 0 by now.
    juce::Random random (2);
    for (int block = 0; block < 10; ++block)
        u.run (noiseBlock (2, 256, random), false);
    EXPECT_EQ (u.unit->getCurrentBlend(), 1.0) << "no skipBlend, no movement";

    // The ramp is 10 ms in single precision: 479 samples at 48 kHz.
    u.unit->skipBlend (240);
    EXPECT_NEAR (u.unit->getCurrentBlend(), 1.0 - 240.0 / 479.0, 1.0e-12);
    // Just 239 samples of the ramp are left, so this call runs far past its end and must stop
    // exactly on the target.
    u.unit->skipBlend (100000);
    EXPECT_EQ (u.unit->getCurrentBlend(), 0.0);
}

TEST (K_714Test, CutOffsGlideFrom100HertzAndStayInRange)
{
    {
        Unit u (48000.0);
        // Starting at 100 Hz, one block covers 0.1 * 44100 / 48000 = 0.091875 of the 20900 Hz to
        // go, which puts the applied cut-off at about 2020.19 Hz.
        u.unit->setLowPassCutoff (21000.0);
        u.run (silentBlock (2, 64));
        // A tenth of the way per block at 44.1 kHz.
        EXPECT_NEAR (u.unit->getAppliedLowPassCutoff(), 100.0 + 20900.0 * 0.1 * 44100.0 / 48000.0, 1.0e-6);
    }

    // Cut-offs are held between 1 Hz and 0.45 of the sample rate: 0.45 * 44100 = 19845 and 0.45 *
    // 22050 = 9922.5. At 96 kHz that ceiling is 43200 Hz, so a target of 30000 Hz passes
    // unchanged.
    const struct
    {
        double rate, lowPassTarget, highPassTarget, lowPass, highPass;
    } cases[] = {
        { 44100.0, 30000.0, 0.0, 19845.0, 1.0 },
        { 44100.0, 0.0, 30000.0, 1.0, 19845.0 },
        { 96000.0, 30000.0, 1.0, 30000.0, 1.0 },
        { 22050.0, 21000.0, 10.0, 9922.5, 10.0 },
    };

    for (const auto& c : cases)
    {
        Unit u (c.rate, 2, K_714::WetPath::kept, 16);
        u.unit->setLowPassCutoff (c.lowPassTarget);
        u.unit->setHighPassCutoff (c.highPassTarget);
        // 600 blocks give the glide time to finish. The exact comparisons below need it to land on
        // the target and not just close to it.
        for (int block = 0; block < 600; ++block)
            u.run (silentBlock (2, 16));

        EXPECT_EQ (u.unit->getAppliedLowPassCutoff(), c.lowPass) << c.rate << " Hz";
        EXPECT_EQ (u.unit->getAppliedHighPassCutoff(), c.highPass) << c.rate << " Hz";
    }
}

TEST (K_714Test, TheOutputFiltersShapeTheWetPath)
{
    // Wet only, short echo: a tone far above the low-pass is lost, one in the pass band is not.
    const auto levelOf = [] (double toneHz, double lowPassHz, double highPassHz)
    {
        Unit u (48000.0, 1);
        u.unit->setBlend (1.0);
        u.unit->setEchoTime (0.002);
        u.unit->setLowPassCutoff (lowPassHz);
        u.unit->setHighPassCutoff (highPassHz);
        u.unit->setInputGain (0.1f);

        auto level = 0.0;
        // One second of tone in 100 blocks. The sample index runs on across blocks, so the sine
        // has no jump at a block edge that would add other frequencies. The peak is taken from the
        // last 20 blocks alone, after the blend, the cut-offs and the echo have settled.
        for (int block = 0; block < 100; ++block)
        {
            juce::AudioBuffer<double> tone (1, 480);
            for (int i = 0; i < 480; ++i)
                tone.setSample (0, i, std::sin (6.283185307179586 * toneHz * (block * 480 + i) / 48000.0));
            const auto out = u.run (tone);
            if (block >= 80)
                level = std::max (level, out.getMagnitude (0, 0, 480));
        }
        return level;
    };

    const auto open = levelOf (400.0, 20000.0, 1.0);
    // The later bounds are fractions of this level, so it must first be shown that the tone gets
    // through at all.
    EXPECT_GT (open, 0.01);
    EXPECT_GT (levelOf (400.0, 4000.0, 40.0), open * 0.9);
    // Two poles: 26 dB per octave of distance.
    EXPECT_LT (levelOf (400.0, 20.0, 1.0), open * 0.01);
    // The mirrored case: 400 Hz lies a factor of 20 below this high-pass, just as it lay a factor
    // of 20 above the 20 Hz low-pass.
    EXPECT_LT (levelOf (400.0, 20000.0, 8000.0), open * 0.01);
}

TEST (K_714Test, OffsetsAreOneSampleToOneSecond)
{
    // Zero and negative times both end at one sample, 5 s is cut to one second (48000 samples),
    // and 0.25 s is within range at 0.25 * 48000 = 12000.
    const struct
    {
        float seconds;
        double samples;
    } cases[] = { { 0.0f, 1.0 }, { 5.0f, 48000.0 }, { 0.25f, 12000.0 }, { -1.0f, 1.0 } };

    for (const auto& c : cases)
    {
        Unit u (48000.0);
        u.unit->setOffsetDelays (c.seconds, c.seconds);
        u.run (silentBlock (2, 16));
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (u.unit->getOffsetLine (ch).getTargetDelay(), c.samples) << c.seconds << " s";
    }
}

TEST (K_714Test, AMonoBlockRunsOnlyTheLeftLines)
{
    Unit u (48000.0, 1);
    u.unit->setEchoTime (0.25);
    u.unit->setOffsetDelays (0.5f, 0.5f);
    juce::Random random (4);
    u.run (noiseBlock (1, 512, random));

    // The change of echo time needs a second block: the first time after prepare is taken at once,
    // and only a later one starts the glide that tells the two lines apart. The left line leaves
    // 0.25 s while the right one, which a mono block does not run, stays there.
    u.unit->setEchoTime (0.125);
    u.run (noiseBlock (1, 512, random));

    EXPECT_LT (u.unit->getEchoLine (0).getCurrentDelaySeconds(), 0.25);
    EXPECT_EQ (u.unit->getEchoLine (1).getCurrentDelaySeconds(), 0.25);
    EXPECT_GT (u.unit->getOffsetLine (0).getDelay(), 1.0);
    EXPECT_EQ (u.unit->getOffsetLine (1).getDelay(), 1.0) << "where prepare put it";
}

TEST (K_714Test, TheFirstEchoTimeAfterPrepareIsTakenAtOnceAndLaterOnesGlide)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        Unit u (rate);
        u.unit->setEchoTime (0.125);
        juce::Random random (5);
        u.run (noiseBlock (2, 64, random));
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (u.unit->getEchoLine (ch).getCurrentDelaySeconds(), 0.125) << rate;
            // The delay in samples goes through single precision, hence the casts. For 0.125 s it
            // is 5512.5 at 44.1 kHz, 6000 at 48 kHz and 12000 at 96 kHz.
            EXPECT_EQ (u.unit->getEchoLine (ch).getLine().getDelay(), (double) (float) (0.125 * rate))
                << rate;
        }

        u.unit->setEchoTime (0.25);
        u.run (noiseBlock (2, 64, random));
        // After one block of 64 samples the time must lie strictly between the old and new values:
        // it has started to move but has not jumped.
        const auto glided = u.unit->getEchoLine (0).getCurrentDelaySeconds();
        EXPECT_GT (glided, 0.125);
        EXPECT_LT (glided, 0.25);

        // Again after the next prepare.
        u.unit->prepare ({ rate, 512, 2 });
        u.unit->setEchoTime (0.0625);
        u.run (noiseBlock (2, 64, random));
        EXPECT_EQ (u.unit->getEchoLine (1).getCurrentDelaySeconds(), 0.0625) << rate;
    }
}

// A unit as built (echo level 1, feedback 0.8), then prepared and given its owner's settings:
// those must not glide in from the construction values, or the saturator's offset fades out
// through the echo line and silence comes back as a thump at the echo time.
TEST (K_714Test, SilenceStaysSilentFromTheFirstPrepare)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto feedback : { 0.0, 0.35 })
        {
            stk::DSPContext context;
            context.setSampleRate (rate);
            K_714 unit (context);
            unit.prepare ({ rate, 512, 2 });
            // These come after prepare on purpose, unlike in the fixture, which sets the echo
            // level beforehand. No blend is set either, so the output is the wet path alone.
            unit.setEchoLevel (0.0);
            unit.setFeedback (feedback);
            unit.setEchoTime (0.25);

            auto peak = 0.0;
            // Two seconds hold eight echo times of 0.25 s, so an offset that entered the echo line
            // would have come back several times.
            for (int done = 0; done < (int) (2.0 * rate); done += 512)
            {
                auto io = silentBlock (2, 512);
                unit.skipBlend (512);
                unit.process (io);
                peak = std::max ({ peak, io.getMagnitude (0, 0, 512), io.getMagnitude (1, 0, 512) });
            }
            EXPECT_LT (peak, 1.0e-6) << rate << " Hz, feedback " << feedback;
        }
}

TEST (K_714Test, TheFirstLevelAndFeedbackAfterPrepareAreTakenAtOnceAndLaterOnesGlide)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        stk::DSPContext context;
        context.setSampleRate (rate);
        K_714 unit (context);
        const auto run = [&unit]
        {
            auto io = silentBlock (2, 64);
            unit.skipBlend (64);
            unit.process (io);
        };

        unit.prepare ({ rate, 512, 2 });
        unit.setEchoLevel (0.0);
        unit.setFeedback (0.4);
        run();
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (unit.getEchoLine (ch).getCurrentLevel(), 0.0) << rate;
            // The line holds a quarter of the feedback given to the unit: 0.4 becomes 0.1 here,
            // and 0.8 becomes 0.2 further down.
            EXPECT_EQ (unit.getEchoLine (ch).getCurrentFeedback(), 0.1) << rate;
        }

        // One value now rises and the other falls, so the glide is checked in both directions.
        unit.setEchoLevel (1.0);
        unit.setFeedback (0.0);
        run();
        const auto& echo = unit.getEchoLine (0);
        EXPECT_GT (echo.getCurrentLevel(), 0.0);
        EXPECT_LT (echo.getCurrentLevel(), 1.0);
        EXPECT_GT (echo.getCurrentFeedback(), 0.0);
        EXPECT_LT (echo.getCurrentFeedback(), 0.1);

        // Again after the next prepare, with nothing processed before the settings arrive.
        unit.prepare ({ rate, 512, 2 });
        unit.setEchoLevel (0.5);
        unit.setFeedback (0.8);
        run();
        EXPECT_EQ (unit.getEchoLine (1).getCurrentLevel(), 0.5) << rate;
        EXPECT_EQ (unit.getEchoLine (1).getCurrentFeedback(), 0.2) << rate;
    }
}

// Offsets given before the first prepare fit the memory that prepare sizes: none warns.
TEST (K_714Test, AValidOffsetGivenBeforeTheFirstPrepareRaisesNoWarning)
{
    for (const auto rate : { 44100.0, 48000.0, 192000.0 })
        for (const auto seconds : { 0.086f, 0.5f, 1.0f, 5.0f })
        {
            stk::DSPContext context;
            context.setSampleRate (rate);
            K_714 unit (context);
            unit.setOffsetDelays (seconds, seconds);

            testing::internal::CaptureStderr();
            unit.prepare ({ rate, 512, 2 });
            auto io = silentBlock (2, 512);
            unit.skipBlend (512);
            unit.process (io);
            // Flushed while stderr is still being captured, so that a warning held in the context
            // would end up in the compared text.
            context.flushWarnings();
            const auto printed = testing::internal::GetCapturedStderr();

            EXPECT_EQ (printed, "") << rate << " Hz, " << seconds << " s";
            EXPECT_FALSE (context.hasPendingWarning());
        }
}

TEST (K_714Test, TheSecondUnitReturnsTheDryInputOnceSettled)
{
    for (const auto blockSize : { 64, 512 })
    {
        Unit u (48000.0, 2, K_714::WetPath::restartedAndSkippedWhenDry, blockSize);
        u.makeSecondUnit();

        juce::Random random (6);
        // About one second of noise: 750 blocks of 64, or 93 blocks of 512. The settings and the
        // blend have to settle before the output can equal the input exactly.
        for (int block = 0; block < 48000 / blockSize; ++block)
            u.run (noiseBlock (2, blockSize, random));

        for (int block = 0; block < 8; ++block)
        {
            const auto input = noiseBlock (2, blockSize, random);
            EXPECT_TRUE (sameSamples (u.run (input), input)) << blockSize;
            EXPECT_TRUE (u.unit->skippedLastBlock());
        }
    }
}

TEST (K_714Test, SkippingTheUnheardWetPathChangesNoSample)
{
    // The same session through a unit that always runs its wet path and one that skips it once
    // dry, re-prepared on the way: every sample must agree.
    // The processor leaves the echo time alone; a short one makes what was skipped audible if
    // the next prepare did not restart the path.
    for (const auto blockSize : { 7, 64, 512 })
        for (const auto echoTime : { 0.0, 0.01 })
        {
            // The two units differ in their wet path mode alone and get the same settings and the
            // same input, so any differing sample comes from the skipping.
            Unit reference (48000.0, 2, K_714::WetPath::restartedOnPrepare, blockSize);
            Unit fast (48000.0, 2, K_714::WetPath::restartedAndSkippedWhenDry, blockSize);
            juce::Random random (8);

            for (int session = 0; session < 3; ++session)
            {
                for (auto* u : { &reference, &fast })
                {
                    // The first session was already prepared by the constructor. Later ones
                    // prepare again after the fast unit has skipped blocks, which is where stale
                    // echo content would be heard.
                    if (session > 0)
                        u->unit->prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
                    u->makeSecondUnit();
                    if (echoTime > 0.0)
                        u->unit->setEchoTime (echoTime);
                }

                for (int block = 0; block < 24000 / blockSize; ++block)
                {
                    const auto input = noiseBlock (2, blockSize, random);
                    ASSERT_TRUE (sameSamples (reference.run (input), fast.run (input)))
                        << "session " << session << ", block " << block << " of " << blockSize;
                }
                // Without this the comparison could pass although the shortcut was never taken.
                EXPECT_TRUE (fast.unit->skippedLastBlock());
                EXPECT_FALSE (reference.unit->skippedLastBlock());
            }
        }
}

TEST (K_714Test, ProcessingAllocatesNothing)
{
    Unit u (48000.0);
    u.unit->setBlend (0.5);
    u.unit->setFeedback (0.7);
    u.unit->setDrive (0.5);
    juce::Random random (9);
    // The blocks are created, and one is run, before counting starts, so neither their memory nor
    // first-use work is counted.
    std::vector<juce::AudioBuffer<double>> blocks;
    for (const auto length : { 1, 7, 64, 512 })
        blocks.push_back (noiseBlock (2, length, random));
    u.run (blocks.back());

    k530test::ScopedAllocationCounter allocations;
    for (int round = 0; round < 4; ++round)
        for (auto& block : blocks)
        {
            // Cut-off and echo time change in each round, so the code that follows a moving
            // setting is counted as well.
            u.unit->setLowPassCutoff (2000.0 + round);
            u.unit->setEchoTime (0.1 + 0.01 * round);
            u.unit->skipBlend (block.getNumSamples());
            u.unit->process (block);
        }
    // Read into a variable first, so that nothing the test macro allocates can get into the count.
    const auto count = allocations.getCount();
    EXPECT_EQ (count, 0L);
}
