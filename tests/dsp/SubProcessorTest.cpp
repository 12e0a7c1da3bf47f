/*
 * Drives one band of a dynamic equaliser, whose peak filter gets a gain that moves with the level
 * of a separate key signal. Settings go in by parameter index, then tones, noise or silence are
 * run block by block, and the results are read as output level, as the band's own effective gain
 * or from its gain meter. The audio buffer is overwritten by processing, so the key and the
 * expected input are copied from it beforehand. Where the dynamics are idle, plain stereo filters
 * run alongside and must give the same output.
 */
#include "FilterMeasurement.h"
#include "common/AllocationCounter.h"

#include "dsp/StereoFilter.h"
#include "dsp/SubProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace dsptest;
using k530test::ScopedAllocationCounter;

namespace
{
// A band at 1 kHz that compresses 4:1 above -20 dB with equal attack and release, so a steady
// tone is detected at its RMS level: a full-scale sine (-3.01 dB) sits 16.99 dB over the
// threshold and earns a change of 16.99 x (1/4 - 1) = -12.74 dB.
constexpr double fullScaleSineChangeDb = -12.74;

struct Settings
{
    float on = 1.0f, frequency = 1000.0f, q = 1.0f, gainDb = 0.0f, direction = 1.0f;
    float thresholdDb = -20.0f, attackMs = 10.0f, releaseMs = 10.0f, ratio = 4.0f, kneeDb = 0.0f;
    float sideLowPass = 20000.0f, sideHighPass = 20.0f, listen = 0.0f;
};

void configure (SubProcessor& band, const Settings& s)
{
    // The position in this array is the parameter index, so the order has to match the one the
    // band uses: ratio is 8 and listen is 12, for example. The loop runs to numParameters, so a
    // new parameter needs an entry here or the loop reads past the end.
    const float values[] = { s.on,          s.frequency,    s.q,         s.gainDb, s.direction,
                             s.thresholdDb, s.attackMs,     s.releaseMs, s.ratio,  s.kneeDb,
                             s.sideLowPass, s.sideHighPass, s.listen };

    for (int i = 0; i < SubProcessor::numParameters; ++i)
        band.setParameter (i, values[i]);
}

// Fills a block with a sine per channel, continuing the phase from block to block.
struct Tone
{
    double frequency, sampleRate;
    double amplitudes[2] = { 1.0, 1.0 };
    long position = 0;

    void fill (juce::AudioBuffer<double>& block)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto phase =
                juce::MathConstants<double>::twoPi * frequency * (double) (position + i) / sampleRate;
            // Channels after the second take the right amplitude, which keeps the index inside the
            // array of two.
            for (int c = 0; c < block.getNumChannels(); ++c)
                block.setSample (c, i, amplitudes[juce::jmin (c, 1)] * std::sin (phase));
        }
        // Carries the phase on: after a block of 512 the next one starts at sample 512. Restarting
        // at zero would put a jump at block borders, which the detector would take for signal.
        position += block.getNumSamples();
    }
};

// Runs a tone through a prepared band, the key being a fresh copy of the input each block, for
// long enough that every ramp and detector has settled, and returns the
// output gain of each channel over the last 0.1 s, in dB.
struct Run
{
    double gainDb[2] = { 0.0, 0.0 };
};

// The tone is taken by value, so each run starts at the position the caller's tone has and leaves
// that tone unchanged. Measuring needs the audio energy before and after process(), since the
// buffer is overwritten in between.
Run runTone (SubProcessor& band, Tone tone, int blockSize, int numChannels = 2, int keyChannels = 2)
{
    juce::AudioBuffer<double> block (numChannels, blockSize), key (keyChannels, blockSize);
    // A band gain that moves every block restarts the filter's ramp each time, so the gain closes in
    // by a fixed fraction per block: give it 150 blocks.
    const auto total = juce::jmax ((long) tone.sampleRate, 150L * blockSize);
    // With blocks of 4096 at 48 kHz the total is 150 x 4096 = 614400 samples and measuring starts
    // at 609600. That may fall inside a block, so the loops below test each sample and not each
    // block.
    const auto measureFrom = total - (long) (0.1 * tone.sampleRate);
    double inEnergy[2] = {}, outEnergy[2] = {};

    for (long start = 0; start < total; start += blockSize)
    {
        tone.fill (block);
        // The key is refilled from the unprocessed audio. A key with more channels than the audio
        // repeats the last one, and a mono key takes the left channel.
        for (int c = 0; c < keyChannels; ++c)
            key.copyFrom (c, 0, block, juce::jmin (c, numChannels - 1), 0, blockSize);

        double blockIn[2] = {};
        for (int c = 0; c < juce::jmin (numChannels, 2); ++c)
            for (int i = 0; i < blockSize; ++i)
                if (start + i >= measureFrom)
                    blockIn[c] += block.getSample (c, i) * block.getSample (c, i);

        band.process (block, key);

        for (int c = 0; c < juce::jmin (numChannels, 2); ++c)
        {
            inEnergy[c] += blockIn[c];
            for (int i = 0; i < blockSize; ++i)
                if (start + i >= measureFrom)
                    outEnergy[c] += block.getSample (c, i) * block.getSample (c, i);
        }
    }

    Run run;
    // A silent input, or the second channel of a mono run, reads as 0 dB; dividing by its zero
    // energy would give no usable level.
    for (int c = 0; c < 2; ++c)
        run.gainDb[c] = inEnergy[c] > 0.0 ? 10.0 * std::log10 (outEnergy[c] / inEnergy[c]) : 0.0;
    return run;
}

void settle (SubProcessor& band, int numChannels = 2, int blockSize = 64)
{
    juce::AudioBuffer<double> silence (numChannels, blockSize), key (numChannels, blockSize);
    // Twelve blocks are the longest ramp, so 40 let the filters reach their targets. The block
    // size must not exceed the one the band was prepared for.
    for (int i = 0; i < 40; ++i)
    {
        silence.clear();
        key.clear();
        band.process (silence, key);
    }
}

struct RateAndBlock
{
    double rate;
    int blockSize;
};

// Every rate, and every block size at one rate or another.
const RateAndBlock someRatesAndBlocks[] = {
    { 44100.0, 1 }, { 44100.0, 512 }, { 48000.0, 7 }, { 48000.0, 4096 }, { 96000.0, 64 }, { 192000.0, 512 },
};
} // namespace

//==================================================================================================
TEST (SubProcessor, ABandThatIsOffPassesAudioBitForBit)
{
    for (const auto [rate, blockSize] : someRatesAndBlocks)
    {
        SubProcessor band;
        Settings settings;
        settings.on = 0.0f;
        // A gain that would be plain to hear if the band were on, so a band that ignores its
        // switch cannot pass the exact comparison.
        settings.gainDb = 9.0f;
        configure (band, settings);
        band.prepare (setupFor (rate, blockSize));

        juce::Random random (7);
        juce::AudioBuffer<double> block (2, blockSize), copy (2, blockSize), key (2, blockSize);

        for (int n = 0; n < 100; ++n)
        {
            // Loud enough to engage the gain computers.
            fillWithNoise (block, random, 1.0);
            copy.makeCopyOf (block);
            key.makeCopyOf (block);
            band.process (block, key);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (block.getSample (c, i), copy.getSample (c, i))
                        << rate << " Hz, block " << blockSize;
        }
    }
}

TEST (SubProcessor, RatioOneIsTheStaticPeakFilterOfTheSetGain)
{
    struct Case
    {
        float frequency, q, gainDb;
    };
    const Case cases[] = { { 1000.0f, 1.0f, 6.0f }, { 120.0f, 3.58f, -9.0f }, { 9210.0f, 0.56f, 2.5f } };

    for (const auto [rate, blockSize] : someRatesAndBlocks)
        for (const auto& c : cases)
        {
            SubProcessor band;
            Settings settings;
            settings.frequency = c.frequency;
            settings.q = c.q;
            settings.gainDb = c.gainDb;
            // With ratio 1 the change is the overshoot x (1/1 - 1) = 0. The threshold of -60 dB
            // makes sure the noise is over it, so the result comes from the ratio and not from a
            // detector that stays idle.
            settings.ratio = 1.0f;
            settings.thresholdDb = -60.0f;
            // Set before preparing: the settings must survive it.
            configure (band, settings);
            band.prepare (setupFor (rate, blockSize));

            StereoFilter reference (StereoFilter::peak);
            reference.prepare (setupFor (rate, blockSize));
            reference.setFrequency (c.frequency, -1.0f);
            reference.setQ (c.q, -1.0f);
            // The band takes its gain in decibels and the filter as a factor: 6 dB is about 1.995.
            reference.setGain (juce::Decibels::decibelsToGain (c.gainDb), -1.0f);

            juce::Random random (3);
            juce::AudioBuffer<double> block (2, blockSize), expected (2, blockSize), key (2, blockSize);
            auto worst = 0.0;

            // Comparison starts with the first block, so the band's filter has to ramp in step
            // with the reference and not just end at the same place. At least 30 blocks are run,
            // more than twice the length of the longest ramp.
            for (long done = 0; done < juce::jmax ((long) (rate / 4), 30L * blockSize); done += blockSize)
            {
                fillWithNoise (block, random, 1.0);
                expected.makeCopyOf (block);
                key.makeCopyOf (block);
                band.process (block, key);
                reference.process (expected);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        worst =
                            std::max (worst, std::abs (block.getSample (ch, i) - expected.getSample (ch, i)));
            }

            // A single-precision rounding of the gain at most; any dynamic change is far larger.
            EXPECT_LT (worst, 1e-5) << c.frequency << " Hz at " << rate << ", block " << blockSize;
            EXPECT_NEAR (band.getEffectiveGainDb (0), c.gainDb, 1e-4);
            EXPECT_NEAR (band.getEffectiveGainDb (1), c.gainDb, 1e-4);
        }
}

TEST (SubProcessor, ALoudToneInTheBandCutsOrBoostsByTheAveragedChange)
{
    struct Case
    {
        float direction, gainDb;
        double expectedDb;
    };
    // The change is added to the set gain in decibels: 3 - 12.74 = -9.74 dB with direction 1, and
    // -3 + 12.74 = 9.74 dB with direction 2.
    const Case cases[] = {
        { 1.0f, 0.0f, fullScaleSineChangeDb },         // direction 1 follows the reduction: a cut
        { 0.0f, 0.0f, -fullScaleSineChangeDb },        // any other direction turns it into a boost
        { 1.0f, 3.0f, 3.0 + fullScaleSineChangeDb },   // around the set gain
        { 2.0f, -3.0f, -3.0 - fullScaleSineChangeDb }, // and so does direction 2
    };

    for (const auto [rate, blockSize] : someRatesAndBlocks)
        for (const auto& c : cases)
        {
            SubProcessor band;
            Settings settings;
            settings.direction = c.direction;
            settings.gainDb = c.gainDb;
            configure (band, settings);
            band.prepare (setupFor (rate, blockSize));

            // The tone sits at the centre of the band, where the peak filter applies its whole
            // gain, so the level measured at the output and the gain the band reports can be held
            // to the same number.
            const auto run = runTone (band, { 1000.0, rate }, blockSize);
            const auto where = "direction " + std::to_string (c.direction) + " at " + std::to_string (rate) +
                               ", block " + std::to_string (blockSize);

            for (int ch = 0; ch < 2; ++ch)
            {
                EXPECT_NEAR (run.gainDb[ch], c.expectedDb, 0.3) << where;
                EXPECT_NEAR (band.getEffectiveGainDb (ch), c.expectedDb, 0.3) << where;
            }
        }
}

TEST (SubProcessor, AttackAndReleaseShapeTheSteadyChange)
{
    // A tone of a 64-sample period, full scale on the left and half on the right, into blocks
    // of whole periods: each block's averaged change is the same, and the band settles on the
    // set gain plus (direction 1) or minus that change, in dB, at 44.1, 48, 96 and 192 kHz.
    // A fast attack rides the peaks, a fast release follows the troughs.
    struct Case
    {
        float attackMs, releaseMs, ratio, thresholdDb, kneeDb, gainDb, direction;
        // The first index is the rate, in the order of testRates, and the second the channel. The
        // right tone is 6.02 dB lower; where both channels stay over the threshold, this shrinks
        // the change by 6.02 x (1 - 1/ratio): at ratio 4 by 4.52 dB, from -14.84 to -10.32, and at
        // ratio 2.5 by 3.61 dB, from 15.79 to 12.18.
        double expectedDb[4][2];
    };
    const Case cases[] = {
        { 1.0f,
          100.0f,
          4.0f,
          -20.0f,
          0.0f,
          0.0f,
          1.0f,
          { { -14.8359, -10.3205 },
            { -14.8358, -10.3204 },
            { -14.8371, -10.3216 },
            { -14.8372, -10.3217 } } },
        { 100.0f,
          1.0f,
          4.0f,
          -20.0f,
          0.0f,
          0.0f,
          1.0f,
          { { -5.1423, -0.6402 }, { -5.1518, -0.6385 }, { -5.1526, -0.6371 }, { -5.1282, -0.6128 } } },
        { 5.0f,
          40.0f,
          2.5f,
          -24.0f,
          6.0f,
          2.0f,
          0.0f,
          { { 15.7878, 12.1754 }, { 15.7880, 12.1756 }, { 15.7887, 12.1763 }, { 15.7863, 12.1739 } } },
    };

    for (size_t r = 0; r < std::size (testRates); ++r)
        for (const auto blockSize : { 64, 512 })
            for (const auto& c : cases)
            {
                const auto rate = testRates[r];
                SubProcessor band;
                Settings settings;
                settings.attackMs = c.attackMs;
                settings.releaseMs = c.releaseMs;
                settings.ratio = c.ratio;
                settings.thresholdDb = c.thresholdDb;
                settings.kneeDb = c.kneeDb;
                settings.gainDb = c.gainDb;
                settings.direction = c.direction;
                configure (band, settings);
                band.prepare (setupFor (rate, blockSize));

                // At 48 kHz this is 750 Hz. Blocks of 64 and 512 samples then hold 1 and 8 whole
                // periods. With a part of a period the averaged change would differ from block to
                // block and the band would not settle on one value.
                Tone tone { rate / 64.0, rate };
                tone.amplitudes[1] = 0.5;
                // The measured output level is left aside: the tone is not at the band's 1000 Hz
                // centre, so the output would show just part of the gain. The effective gain does
                // not depend on that.
                runTone (band, tone, blockSize);

                for (int ch = 0; ch < 2; ++ch)
                    EXPECT_NEAR (band.getEffectiveGainDb (ch), c.expectedDb[r][ch], 0.002)
                        << "attack " << c.attackMs << ", release " << c.releaseMs << " at " << rate
                        << ", block " << blockSize << ", channel " << ch;
            }
}

TEST (SubProcessor, TheSideChainBandDecidesWhatIsDetected)
{
    struct Case
    {
        double toneHz;
        float lowPass, highPass;
        bool detected;
    };
    // Tones outside the key band must fall under the -20 dB threshold. 5 kHz is a decade above the
    // 500 Hz low pass, which takes off 40 dB or more, so the detector sees about -43 dB or less
    // and the gain stays at 0 dB.
    const Case cases[] = {
        { 1000.0, 2000.0f, 500.0f, true },   // inside the key band
        { 100.0, 20000.0f, 2000.0f, false }, // below the key's high-pass
        { 5000.0, 500.0f, 20.0f, false },    // above the key's low-pass
        { 5000.0, 20000.0f, 2000.0f, true }, // above the key's high-pass
    };

    for (const auto [rate, blockSize] : someRatesAndBlocks)
        for (const auto& c : cases)
        {
            SubProcessor band;
            Settings settings;
            // The band moves along with the tone, so that a detected tone always shows at the
            // output. With the band left at 1000 Hz, a tone at 5 kHz would hardly change in level
            // whether it was detected or not.
            settings.frequency = (float) c.toneHz;
            settings.sideLowPass = c.lowPass;
            settings.sideHighPass = c.highPass;
            configure (band, settings);
            band.prepare (setupFor (rate, blockSize));

            const auto run = runTone (band, { c.toneHz, rate }, blockSize);

            if (c.detected)
                EXPECT_LT (run.gainDb[0], -10.0) << c.toneHz << " Hz at " << rate << ", block " << blockSize;
            else
                EXPECT_NEAR (run.gainDb[0], 0.0, 0.1)
                    << c.toneHz << " Hz at " << rate << ", block " << blockSize;
        }
}

TEST (SubProcessor, AMonoSideChainDrivesTheLeftGainOnly)
{
    for (const auto [rate, blockSize] : someRatesAndBlocks)
    {
        // The mono layout: one channel of audio, one of key.
        {
            SubProcessor band;
            configure (band, {});
            band.prepare (setupFor (rate, blockSize, 1));

            const auto run = runTone (band, { 1000.0, rate }, blockSize, 1, 1);
            EXPECT_NEAR (run.gainDb[0], fullScaleSineChangeDb, 0.3) << rate << ", block " << blockSize;
            EXPECT_NEAR (band.getGainMeterValue(), band.getEffectiveGainDb (0), 0.3);
        }

        // Two channels of audio keyed by one: the right channel stays at the set gain.
        {
            SubProcessor band;
            Settings settings;
            settings.gainDb = 3.0f;
            configure (band, settings);
            band.prepare (setupFor (rate, blockSize, 2));

            // The mono key is a copy of the left audio. The left channel gets 3 - 12.74 = -9.74
            // dB, while the right has a tone just as loud and still keeps its 3 dB, having no key
            // channel of its own.
            const auto run = runTone (band, { 1000.0, rate }, blockSize, 2, 1);
            EXPECT_NEAR (run.gainDb[0], 3.0 + fullScaleSineChangeDb, 0.3) << rate << ", block " << blockSize;
            EXPECT_NEAR (run.gainDb[1], 3.0, 0.01) << rate << ", block " << blockSize;
        }
    }
}

TEST (SubProcessor, TheGainMeterReadsTheBandsEffectiveGain)
{
    struct Case
    {
        float gainDb, ratio;
        double leftAmplitude, rightAmplitude;
        double expectedDb;
    };
    // A silent channel does not count towards the reading, but a quiet one does. An amplitude of
    // 0.01 is -43 dB RMS, under the threshold, so that channel is uncut and the reading is (-12.74
    // + 0) / 2 = -6.37 dB. With an amplitude of 0 it stays at -12.74 dB.
    const Case cases[] = {
        { 6.0f, 1.0f, 1.0, 1.0, 6.0 }, // static gain
        { -4.5f, 1.0f, 1.0, 0.0, -4.5 },
        { 0.0f, 4.0f, 1.0, 1.0, fullScaleSineChangeDb },        // both channels cut alike
        { 0.0f, 4.0f, 1.0, 0.0, fullScaleSineChangeDb },        // a silent right channel
        { 0.0f, 4.0f, 1.0, 0.01, fullScaleSineChangeDb / 2.0 }, // the right one uncut
        { 0.0f, 4.0f, 0.01, 1.0, fullScaleSineChangeDb / 2.0 }, // the left one uncut
    };

    for (auto rate : testRates)
        for (const auto& c : cases)
        {
            SubProcessor band;
            Settings settings;
            settings.gainDb = c.gainDb;
            settings.ratio = c.ratio;
            configure (band, settings);
            band.prepare (setupFor (rate, 512));

            Tone tone { 1000.0, rate };
            tone.amplitudes[0] = c.leftAmplitude;
            tone.amplitudes[1] = c.rightAmplitude;
            runTone (band, tone, 512);

            EXPECT_NEAR (band.getGainMeterValue(), c.expectedDb, 0.3)
                << "gain " << c.gainDb << ", amplitudes " << c.leftAmplitude << " / " << c.rightAmplitude
                << " at " << rate;

            // The reading was well away from zero, so the exact zero comes from the reset.
            band.resetGainMeter();
            EXPECT_EQ (band.getGainMeterValue(), 0.0);
        }
}

TEST (SubProcessor, SideChainListenOutputsTheFilteredKey)
{
    for (const auto [rate, blockSize] : someRatesAndBlocks)
    {
        SubProcessor band;
        Settings settings;
        // A set gain of 12 dB must not be heard: listening replaces the band's output with the
        // filtered key.
        settings.gainDb = 12.0f;
        settings.sideHighPass = 1000.0f;
        settings.listen = 1.0f;
        configure (band, settings);
        band.prepare (setupFor (rate, blockSize));

        StereoFilter lowPass (StereoFilter::lowPass), highPass (StereoFilter::highPass);
        for (auto* f : { &lowPass, &highPass })
        {
            f->prepare (setupFor (rate, blockSize));
            // Has to be this value and not 0.70710678: the comparison is exact, and the slightly
            // different Q would give other coefficients.
            f->setQ (0.707f, -1.0f);
        }
        lowPass.setFrequency (20000.0f, -1.0f);
        highPass.setFrequency (1000.0f, -1.0f);

        juce::Random random (11);
        juce::AudioBuffer<double> block (2, blockSize), key (2, blockSize), expected (2, blockSize);

        for (int n = 0; n < 60; ++n)
        {
            fillWithNoise (block, random);
            key.makeCopyOf (block);
            expected.makeCopyOf (block);
            band.process (block, key);
            // Low pass first, then high pass, as in the band. The other order has the same
            // response on paper but rounds differently, which the exact comparison would notice.
            lowPass.process (expected);
            highPass.process (expected);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (block.getSample (c, i), expected.getSample (c, i))
                        << rate << ", block " << blockSize;
        }
    }
}

TEST (SubProcessor, EachParameterIndexReachesItsTarget)
{
    using Check = std::function<void (const SubProcessor&)>;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    const auto bothDynamics = [] (std::function<double (const MDynamics&)> field, double expected)
    {
        // Captures by value, since the returned check runs long after the arguments of this call
        // are gone.
        return [=] (const SubProcessor& band)
        {
            EXPECT_DOUBLE_EQ (field (band.getDynamics (0)), expected);
            EXPECT_DOUBLE_EQ (field (band.getDynamics (1)), expected);
        };
    };
    const auto bothChannels =
        [] (float (StereoFilter::*getter) (int) const noexcept, bool bandFilter, bool low, float expected)
    {
        // With bandFilter set the low flag has no effect; otherwise it picks the side chain's low
        // pass or high pass.
        return [=] (const SubProcessor& band)
        {
            const auto& f = bandFilter ? band.getBandFilter()
                            : low      ? band.getSideLowPass()
                                       : band.getSideHighPass();
            EXPECT_FLOAT_EQ ((f.*getter) (0), expected);
            EXPECT_FLOAT_EQ ((f.*getter) (1), expected);
        };
    };

    struct Case
    {
        int index;
        float value;
        // What getParameter() must return afterwards. For an ignored value this is the number
        // stored before, and for an unknown index it is 0.
        float storedValue;
        Check check;
    };

    // Expected values such as 61.8f and 1.2f stay floats on purpose. Settings arrive as floats and
    // are compared as doubles, and 61.8f widened to double is not the same number as 61.8. In the
    // ignored cases the stored number and the one in use may differ, as in a band that has had no
    // settings: frequency reads 20 while the filter is at 100 Hz, and ratio reads 0 while the
    // dynamics use 1.
    const Case cases[] = {
        { 0, 0.0f, 0.0f, [] (const SubProcessor& b) { EXPECT_TRUE (b.getBandFilter().isBypassed()); } },
        { 0, 0.5f, 0.5f, [] (const SubProcessor& b) { EXPECT_FALSE (b.getBandFilter().isBypassed()); } },
        { 1, 2500.0f, 2500.0f, bothChannels (&StereoFilter::getFrequency, true, false, 2500.0f) },
        { 2, 2.5f, 2.5f, bothChannels (&StereoFilter::getQ, true, false, 2.5f) },
        { 3, -6.0f, -6.0f,
          [] (const SubProcessor& b)
          {
              EXPECT_NEAR (b.getEffectiveGainDb (0), -6.0, 1e-4);
              EXPECT_NEAR (b.getEffectiveGainDb (1), -6.0, 1e-4);
          } },
        { 4, 1.0f, 1.0f, bothDynamics ([] (const MDynamics& d) { return d.mode; }, 0.0) },
        { 5, -30.0f, -30.0f, bothDynamics ([] (const MDynamics& d) { return d.thresholdDb; }, -30.0) },
        { 6, 61.8f, 61.8f,
          bothDynamics ([] (const MDynamics& d) { return d.detector.ballistics.attackMs; }, 61.8f) },
        { 7, 20.0f, 20.0f,
          bothDynamics ([] (const MDynamics& d) { return d.detector.ballistics.releaseMs; }, 20.0) },
        { 8, 1.2f, 1.2f, bothDynamics ([] (const MDynamics& d) { return d.ratio; }, 1.2f) },
        { 9, 0.9f, 0.9f, bothDynamics ([] (const MDynamics& d) { return d.kneeDb; }, 0.9f) },
        { 10, 3000.0f, 3000.0f, bothChannels (&StereoFilter::getFrequency, false, true, 3000.0f) },
        { 11, 300.0f, 300.0f, bothChannels (&StereoFilter::getFrequency, false, false, 300.0f) },
        { 12, 1.0f, 1.0f, [] (const SubProcessor&) {} },
        // Ignored: unknown indices, non-finite values, a ratio without a law.
        { 13, 5.0f, 0.0f, [] (const SubProcessor&) {} },
        { -1, 5.0f, 0.0f, [] (const SubProcessor&) {} },
        { 1, nan, 20.0f, bothChannels (&StereoFilter::getFrequency, true, false, 100.0f) },
        { 5, inf, 0.0f, bothDynamics ([] (const MDynamics& d) { return d.thresholdDb; }, 0.0) },
        { 8, 0.0f, 0.0f, bothDynamics ([] (const MDynamics& d) { return d.ratio; }, 1.0) },
        { 8, -2.0f, 0.0f, bothDynamics ([] (const MDynamics& d) { return d.ratio; }, 1.0) },
    };

    for (auto rate : testRates)
        for (const auto& c : cases)
        {
            SubProcessor band;
            band.prepare (setupFor (rate, 64));
            band.setParameter (c.index, c.value);
            // Filter getters report the ramping value, so a check made straight after
            // setParameter() would still see the old one.
            settle (band);

            EXPECT_FLOAT_EQ (band.getParameter (c.index), c.storedValue) << "index " << c.index;
            SCOPED_TRACE ("index " + std::to_string (c.index) + " value " + std::to_string (c.value));
            c.check (band);
        }
}

TEST (SubProcessor, BadKeySamplesLeaveTheBandAtItsSetGain)
{
    SubProcessor band;
    Settings settings;
    settings.gainDb = 4.0f;
    configure (band, settings);
    band.prepare (setupFor (48000.0, 64));

    juce::Random random (5);
    juce::AudioBuffer<double> block (2, 64), key (2, 64);

    for (int n = 0; n < 100; ++n)
    {
        // Noise this quiet stays under the -20 dB threshold, so the gain should not move at all.
        // Any departure from 4 dB must come from the bad samples, which hit the left key with a
        // NaN and the right with an infinity in every block.
        fillWithNoise (block, random, 0.01);
        key.makeCopyOf (block);
        key.setSample (0, 3, std::numeric_limits<double>::quiet_NaN());
        key.setSample (1, 5, std::numeric_limits<double>::infinity());
        band.process (block, key);
        // Stops at the first bad block; a NaN that entered the filter's state would spoil the
        // blocks after it as well.
        ASSERT_TRUE (allFinite (block));
    }

    EXPECT_NEAR (band.getEffectiveGainDb (0), 4.0, 1e-4);
    EXPECT_NEAR (band.getEffectiveGainDb (1), 4.0, 1e-4);
}

TEST (SubProcessor, ProcessAndSetParameterNeverAllocate)
{
    for (auto numChannels : { 1, 2 })
        for (auto blockSize : testBlockSizes)
        {
            SubProcessor band;
            band.prepare (setupFor (48000.0, blockSize, numChannels));

            juce::AudioBuffer<double> block (numChannels, blockSize), key (numChannels, blockSize);
            Tone tone { 1000.0, 48000.0 };

            // Created after prepare() and the buffers, whose allocations are allowed.
            ScopedAllocationCounter counter;

            for (int n = 0; n < 20; ++n)
            {
                // As many settings per block as the processor may send.
                for (int i = 0; i < 65; ++i)
                    band.setParameter (i % SubProcessor::numParameters,
                                       i % 13 == 12 ? (float) (n % 2) : 1.0f + (float) n);

                tone.fill (block);
                // The second argument lets the key reuse its memory, so that this copy does not
                // add to the count.
                key.makeCopyOf (block, true);
                band.process (block, key);
            }

            EXPECT_EQ (counter.getCount(), 0) << numChannels << " channels, block " << blockSize;
        }
}

TEST (SubProcessor, TheGainMeterHoldsForItsTimeInShortHostBlocks)
{
    // Prepared for 4096 samples, run in blocks of 1 ms: the 10 ms hold lasts ten blocks.
    for (auto numChannels : { 1, 2 })
    {
        SubProcessor band;
        Settings settings;
        settings.gainDb = 6.0f;
        settings.ratio = 1.0f;
        configure (band, settings);
        // The hold has to be counted in the samples that are really run. 10 ms at 48 kHz are 480
        // samples, or ten blocks of 48, whereas a single block of the prepared 4096 samples would
        // already last 85 ms.
        band.prepare (setupFor (48000.0, 4096, numChannels));

        juce::AudioBuffer<double> block (numChannels, 48), key (numChannels, 48);
        const auto run = [&]
        {
            block.clear();
            key.clear();
            band.process (block, key);
        };

        // Runs until the ramp has brought the band to its 6 dB, with a limit of 100 blocks so that
        // a band that never gets there fails the check below and does not hang.
        for (int i = 0; i < 100 && std::abs (band.getEffectiveGainDb (0) - 6.0f) > 1e-4f; ++i)
            run();
        ASSERT_NEAR (band.getEffectiveGainDb (0), 6.0f, 1e-4f);

        // This block's meter reading is the new extreme; the band then falls back to 0 dB.
        band.setParameter (SubProcessor::gainParameter, 0.0f);
        run();
        const auto held = band.getGainMeterValue();
        ASSERT_NEAR (held, 6.0, 1e-4);

        // Counts the blocks after the one that set the reading, up to the first that shows another
        // value. The limit of 100 ends the loop if the meter never lets go.
        auto heldBlocks = 0;
        for (; heldBlocks < 100; ++heldBlocks)
        {
            run();
            if (band.getGainMeterValue() != held)
                break;
        }
        EXPECT_EQ (heldBlocks, 10) << numChannels << " channels";
    }
}
