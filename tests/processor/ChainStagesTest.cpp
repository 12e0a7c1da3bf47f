/*
 * Calls single stages of the processor's chain directly on blocks of double samples, without going
 * through processBlock. Most tests feed a 1 kHz tone from the helper and compare levels before and
 * after a stage; the limiter tests follow a readout across many blocks. The last two rebuild a
 * stage from plain buffer operations and compare the results, one exactly and one by error energy.
 * Stages keep state between calls, so the number and order of blocks matter.
 */
#include "dsp/K_726.h"
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
using ChainStagesTest = ProcessorTest;

// The phase starts at zero in each call. At 48 kHz a period is 48 samples, so blocks of 480 join
// without a jump, while blocks of 512 do not.
juce::AudioBuffer<double> tone (int length, double left, double right, double sampleRate = 48000.0)
{
    juce::AudioBuffer<double> buffer (2, length);
    for (int i = 0; i < length; ++i)
    {
        const auto x = std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate);
        buffer.setSample (0, i, left * x);
        buffer.setSample (1, i, right * x);
    }
    return buffer;
}

double rms (const juce::AudioBuffer<double>& buffer, int channel)
{
    return buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
}
} // namespace

TEST_F (ChainStagesTest, FilterModeBleedsEachSideIntoTheOtherFarBelowTheSignal)
{
    prepare (48000.0, 512);
    const struct
    {
        float mode;
        double levelDb;
    } cases[] = { { 3.0f, -89.9 }, { 4.0f, -91.9 } };

    for (const auto& c : cases)
    {
        processor->setInternalParameter (69, c.mode);
        // The right side starts silent, so whatever is found there afterwards has come from the
        // left.
        auto block = tone (512, 0.5, 0.0);
        const auto original = block;
        processor->processFilterModeStage (block);

        EXPECT_EQ (rms (block, 0), rms (original, 0)) << "the left side keeps its own signal";
        // About 3.2e-5 of the left level for -89.9 dB. No bleed at all would read as -100 dB, the
        // conversion's default floor, and fail the check.
        const auto bleedDb = juce::Decibels::gainToDecibels (rms (block, 1) / rms (original, 0));
        EXPECT_NEAR (bleedDb, c.levelDb, 1.5) << "mode " << c.mode;
    }
}

TEST_F (ChainStagesTest, OnAMonoLayoutTheStereoStagesChangeNothing)
{
    // Prepared for one channel, although the block below has two. Mode 3 is one that bleeds in the
    // stereo test, so it is the layout that must hold the stage back.
    prepare (48000.0, 512, 1);
    processor->setInternalParameter (69, 3.0f);

    auto block = tone (512, 0.5, 0.5);
    const auto original = block;
    processor->processFilterModeStage (block);
    processor->processMidSideStage (block);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (block.getSample (ch, i), original.getSample (ch, i));
}

TEST_F (ChainStagesTest, TheMidSideStageChangesTheBlockOnlyFarBelowItsLevel)
{
    prepare (48000.0, 512);

    for (const auto& [left, right] :
         { std::pair { 0.5, 0.5 }, std::pair { 0.8, -0.3 }, std::pair { 1.0, 0.0 } })
    {
        auto block = tone (512, left, right);
        const auto original = block;
        // The stage's state carries on through the rounds while the input is put back each time;
        // the last round is the one measured.
        for (int round = 0; round < 20; ++round)
        {
            block = original;
            processor->processMidSideStage (block);
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            auto difference = block;
            // Adding the original with a gain of -1 leaves just what the stage changed in this
            // channel.
            difference.addFrom (ch, 0, original, ch, 0, 512, -1.0);
            const auto changeDb =
                juce::Decibels::gainToDecibels (rms (difference, ch) / rms (original, 0), -400.0);
            EXPECT_LT (changeDb, -100.0) << left << "/" << right << ", channel " << ch;
        }
    }
}

TEST_F (ChainStagesTest, TheLimiterReadoutRisesAtOnceAndFallsOverTwoSeconds)
{
    // 480 samples are 10 ms at this rate, so 100 blocks make one second.
    prepare (48000.0, 480);
    processor->setInternalParameter (75, -12.0f);
    processor->setInternalParameter (76, 3.0f);

    for (int i = 0; i < 20; ++i)
    {
        auto loud = tone (480, 1.0, 1.0);
        processor->processBWLimiterStage (loud);
    }
    const auto peak = processor->getGainReduction();
    EXPECT_GT (peak, 6.0);

    // Quiet blocks: the readout falls linearly, by the peak over two seconds.
    auto quiet = tone (480, 0.001, 0.001);
    processor->processBWLimiterStage (quiet);
    const auto afterOne = processor->getGainReduction();
    for (int i = 0; i < 100; ++i)
    {
        quiet = tone (480, 0.001, 0.001);
        processor->processBWLimiterStage (quiet);
    }
    const auto afterOneSecond = processor->getGainReduction();

    EXPECT_LT (afterOne, peak);
    // After 101 quiet blocks, or 1.01 s, about half of a two-second fall is done. The tolerance of
    // 5 % of the peak equals ten blocks of falling.
    EXPECT_NEAR (afterOneSecond, peak / 2.0, peak * 0.05);

    // The fall starts once the limiter has let go, a block or two into the quiet.
    for (int i = 0; i < 105; ++i)
    {
        quiet = tone (480, 0.001, 0.001);
        processor->processBWLimiterStage (quiet);
    }
    // 206 quiet blocks have now passed, six more than the 200 the fall takes, which covers its
    // late start.
    EXPECT_NEAR (processor->getGainReduction(), 0.0, 0.01);
}

TEST_F (ChainStagesTest, TheLimiterReadoutOfSilenceIsZero)
{
    prepare (48000.0, 480);
    juce::AudioBuffer<double> silence (2, 480);
    silence.clear();
    processor->processBWLimiterStage (silence);
    EXPECT_EQ (processor->getGainReduction(), 0.0);
}

TEST_F (ChainStagesTest, TheToneAmountFollowsTheLowBias)
{
    prepare (48000.0, 512);
    processor->setInternalParameter (73, 20.0f);

    // With the switch off or the bias at 0 the amount stays at the 20 set above. Negative bias
    // raises it in a straight line: -5 gives 51.35, midway between 20 and the 82.7 at -10.
    // Positive bias lowers it, down to 0.001 at 10.
    const struct
    {
        float biasOn, bias, amount;
    } cases[] = { { 0.0f, 10.0f, 20.0f },
                  { 1.0f, 0.0f, 20.0f },
                  { 1.0f, 10.0f, 0.001f },
                  { 1.0f, -10.0f, 82.7f },
                  { 1.0f, -5.0f, 51.35f } };

    for (const auto& c : cases)
    {
        setParameter (ParamIDs::lowBiasOn, c.biasOn);
        setParameter (ParamIDs::lowBias, c.bias);
        // An amount of 20 gives an offset of -1 and 82.7 gives -4.135. It has to follow the
        // parameters at once, as no audio is processed here.
        EXPECT_NEAR (processor->toneSections[1]->getGainOffset(), -(c.amount * 5.0f / 100.0f), 1e-4f)
            << "switch " << c.biasOn << ", range " << c.bias;
    }

    // The switch is still on from the last case. The same rise of 62.7 would take 40 to 102.7, so
    // the upper limit applies and the offset stops at -5.
    processor->setInternalParameter (73, 40.0f);
    setParameter (ParamIDs::lowBias, -10.0f);
    EXPECT_NEAR (processor->toneSections[1]->getGainOffset(), -5.0f, 1e-4f) << "the amount stops at 100";
}

// The widener's one pass against the buffer operations it stands for: mid and side, the side
// through the widener's ramped gain, then mid + side and mid - side.
TEST_F (ChainStagesTest, TheWidenerStageEqualsItsBufferOperationsForEveryKindOfRamp)
{
    prepare (48000.0, 512);
    // Constant gain, a rise, a fall to silence, constant silence, and constant gain above one.
    const struct
    {
        float from, to;
    } ramps[] = { { 1.0f, 1.0f }, { 1.0f, 1.618f }, { 0.7f, 0.0f }, { 0.0f, 0.0f }, { 1.3f, 1.3f } };

    juce::Random random (7);
    // A single sample, a length that no vector width divides, and a full block, so that leftover
    // samples are covered as well.
    for (const auto length : { 1, 7, 512 })
        for (const auto& ramp : ramps)
        {
            juce::AudioBuffer<double> block (2, length);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    block.setSample (ch, i, random.nextDouble() - 0.5);

            juce::AudioBuffer<double> mid (2, length), side (2, length);
            for (int i = 0; i < length; ++i)
            {
                const auto l = block.getSample (0, i), r = block.getSample (1, i);
                for (int ch = 0; ch < 2; ++ch)
                {
                    // The mid passes through float and back while the side stays in double. The
                    // comparison below is exact, so the expected values need this same rounding.
                    mid.setSample (ch, i, (double) (float) ((l + r) * 0.5));
                    side.setSample (ch, i, (l - r) * 0.5);
                }
            }
            // The processor's own gain object is used for the expected values, so its ramp is
            // consumed here and has to be set up again before the stage runs; otherwise the stage
            // would begin at the end of the ramp.
            processor->widenerGain->setCurrentAndTargetGain (ramp.from);
            processor->widenerGain->setGain (ramp.to);
            processor->widenerGain->process (side);
            juce::AudioBuffer<double> expected (2, length);
            juce::FloatVectorOperations::add (expected.getWritePointer (0), mid.getReadPointer (0),
                                              side.getReadPointer (0), length);
            juce::FloatVectorOperations::subtract (expected.getWritePointer (1), mid.getReadPointer (0),
                                                   side.getReadPointer (0), length);

            processor->widenerGain->setCurrentAndTargetGain (ramp.from);
            processor->widenerGain->setGain (ramp.to);
            processor->processWidenerStage (block);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (block.getSample (ch, i), expected.getSample (ch, i))
                        << ramp.from << " -> " << ramp.to << ", length " << length << ", channel " << ch
                        << ", sample " << i;
        }
}

// The stage against its straightforward form, built here from the library's filter and our own
// drives: what the stage adds (the roundings of its mid and side, saturated) agrees with what
// that form adds to far below its own level.
TEST_F (ChainStagesTest, TheMidSideStageAddsWhatItsBufferOperationsAdd)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        prepare (rate, 512);
        // Filter and drives are built anew for each rate, since their state has to start out and
        // advance alongside that of the stage being compared.
        const juce::dsp::ProcessSpec setup { rate, 512, 2 };
        juce::dsp::StateVariableTPTFilter<double> lowCut;
        lowCut.prepare (setup);
        lowCut.setType (juce::dsp::StateVariableTPTFilterType::highpass);
        lowCut.setCutoffFrequency (38.52);
        lowCut.setResonance (0.55);
        K_726 drives[] = { K_726 (processor->stkContext), K_726 (processor->stkContext) };
        for (auto& drive : drives)
        {
            drive.prepare (setup);
            drive.setDcCutoff (3.0f);
            drive.setDrive (0.0f);
        }

        juce::Random random (11);
        auto errorEnergy = 0.0, addedEnergy = 0.0;
        for (int round = 0; round < 20; ++round)
        {
            // Loud bass on one side only, so the side holds what the low cut removes.
            juce::AudioBuffer<double> block (2, 512);
            for (int i = 0; i < 512; ++i)
            {
                // Counting on from round * 512 keeps the sine continuous across blocks. Its 20 Hz
                // lie below the 38.52 Hz cutoff, so the low cut has something to remove.
                const auto bass =
                    0.7 * std::sin (2.0 * juce::MathConstants<double>::pi * 20.0 * (round * 512 + i) / rate);
                block.setSample (0, i, bass + 0.1 * (random.nextDouble() - 0.5));
                block.setSample (1, i, 0.1 * (random.nextDouble() - 0.5));
            }

            // Powers of ten computed in float and then widened, so each factor carries float
            // rounding. at (-1.2f) is about 0.063 and at (1.2f) about 15.85, which cancel almost
            // completely.
            const auto at = [] (float exponent) { return (double) std::pow (10.0f, exponent); };
            juce::AudioBuffer<double> mid (2, 512), side (2, 512), difference (2, 512);
            for (int i = 0; i < 512; ++i)
            {
                const auto l = block.getSample (0, i) * at (-1.2f), r = block.getSample (1, i) * at (-1.2f);
                for (int ch = 0; ch < 2; ++ch)
                {
                    mid.setSample (ch, i, (double) (float) ((l + r) * 0.5));
                    side.setSample (ch, i, (l - r) * 0.5);
                }
            }
            juce::dsp::AudioBlock<double> sideBlock (side);
            lowCut.process (juce::dsp::ProcessContextReplacing<double> (sideBlock));
            for (int i = 0; i < 512; ++i)
            {
                const auto m = mid.getSample (0, i), s = side.getSample (0, i);
                // What the trip through mid and side did to each channel, scaled by about 2. In
                // the average below s drops out, since (m + s) + (m - s) is 2m, and both channels
                // receive the same difference.
                const auto dl = ((m + s) * at (1.2f) - block.getSample (0, i)) * at (0.3f);
                const auto dr = ((m - s) * at (1.2f) - block.getSample (1, i)) * at (0.3f);
                for (int ch = 0; ch < 2; ++ch)
                    difference.setSample (ch, i,
                                          (double) (float) ((dl + dr) * 0.5) *
                                              (double) (2.0f + std::pow (10.0f, -0.95f)));
            }
            // Each channel passes through both drives in series, and each drive keeps its state by
            // channel index.
            for (int ch = 0; ch < 2; ++ch)
                for (auto& drive : drives)
                    drive.processBlock (difference.getWritePointer (ch), 512, ch);
            // A factor of about -6.91, so the sign is turned as well.
            difference.applyGain ((double) ((std::pow (10.0f, 0.95f) - 2.0f) * -1.0f));

            // The stage overwrites its argument, while block is still needed as the input to
            // subtract.
            auto fast = block;
            processor->processMidSideStage (fast);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const auto added = difference.getSample (ch, i);
                    const auto error = fast.getSample (ch, i) - block.getSample (ch, i) - added;
                    errorEnergy += error * error;
                    addedEnergy += added * added;
                }
        }

        // Makes sure the reference added something at all, which also keeps the division below
        // from being by zero.
        ASSERT_GT (addedEnergy, 0.0);
        // These are energies, hence 10 times the logarithm: -160 dB is a ratio of 1e-16, or 1e-8
        // in amplitude, taken over all 20 rounds and both channels.
        EXPECT_LT (10.0 * std::log10 (errorEnergy / addedEnergy), -160.0) << rate << " Hz";
    }
}
