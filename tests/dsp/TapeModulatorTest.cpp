/*
 * Checks a delay line that reads between samples, and a modulator that drives two such lines with
 * a sine LFO, by feeding them impulses, noise and constants and comparing the output with worked
 * values. Settings on the modulator are plain members: prepare and updateRates turn the wow and
 * flutter percentages into depth and rate, update passes changes on, and reset makes ramped values
 * jump to their targets. Where a test needs a fixed delay it therefore sets depth after prepare,
 * then calls update and reset in that order. Audio is processed in place, so the helpers keep the
 * input apart from the output. Tests that compare for exact equality rely on the same order of
 * float rounding as the code under test.
 */
#include "FilterMeasurement.h"
#include "common/AllocationCounter.h"

#include "dsp/TapeModulator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dsptest;
using k530test::ScopedAllocationCounter;

namespace
{
// The line holds 0.2 seconds. Smoothing of zero is the fastest glide, not an instant one: the
// delay still covers a thousandth of the remaining way per sample, so tests that need the delay at
// once also call snapToTarget.
ModDelayLine preparedLine (double sampleRate = 44100.0)
{
    ModDelayLine line;
    line.prepare (setupFor (sampleRate), 0.2);
    line.setSmoothing (0.0f);
    return line;
}

// A modulator standing still at its centre delay.
void prepareAtRest (TapeModulator& modulator, double sampleRate, int blockSize = 512, int channels = 2)
{
    // prepare works out depth from the wow setting, so a zero written before it would be lost.
    // reset comes last so that the delay and the mixer start at their new values instead of
    // gliding there.
    modulator.prepare (setupFor (sampleRate, blockSize, channels));
    modulator.depth = 0.0;
    modulator.update();
    modulator.reset();
}

// Fills input with seeded noise, runs it through the modulator block by block and returns the
// first channel. The same seed gives the same noise, so two calls with equal length can be
// compared sample by sample even when block size or channel count differs. Whatever input held
// before is overwritten.
std::vector<double> processNoise (ModDelay& modulator, std::vector<double>& input, int length, int blockSize,
                                  int channels = 2, int seed = 5)
{
    juce::Random random (seed);
    input.resize ((size_t) length);
    for (auto& x : input)
        x = random.nextDouble() - 0.5;

    std::vector<double> output;
    juce::AudioBuffer<double> block (channels, blockSize);
    for (int start = 0; start < length; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, length - start);
        // The last block may be shorter: 20000 samples in blocks of 512 leave 32. The final
        // argument keeps the storage already allocated when the buffer shrinks.
        block.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, input[(size_t) (start + i)]);
        modulator.process (block);
        for (int i = 0; i < n; ++i)
            output.push_back (block.getSample (0, i));
    }
    return output;
}

// The delay between two signals from the centroid of their cross-correlation's main peak.
double delayByCrossCorrelation (const std::vector<double>& input, const std::vector<double>& output,
                                int maximumLag)
{
    std::vector<double> r ((size_t) maximumLag + 1, 0.0);
    // Starting i at lag keeps the unsigned index i - lag from wrapping below zero.
    for (int lag = 0; lag <= maximumLag; ++lag)
        for (size_t i = (size_t) lag; i < output.size(); ++i)
            r[(size_t) lag] += output[i] * input[i - (size_t) lag];

    // White noise correlates with itself at one lag, so a fractional delay shows up as two
    // neighbouring lags weighted by the interpolation. For 48.51 samples lag 48 gets about 0.49
    // and lag 49 about 0.51, and their centroid is 48.51. The threshold drops chance correlation
    // elsewhere, but also a neighbour below a fifth of the peak, so a fraction such as 0.1 would
    // be read as a whole delay.
    const auto peak = *std::max_element (r.begin(), r.end());
    double weighted = 0.0, total = 0.0;
    for (int lag = 0; lag <= maximumLag; ++lag)
        if (r[(size_t) lag] > 0.2 * peak)
        {
            weighted += lag * r[(size_t) lag];
            total += r[(size_t) lag];
        }
    return weighted / total;
}
} // namespace

TEST (ModDelayLine, ADelayOfZeroReturnsTheSampleJustWritten)
{
    auto line = preparedLine();
    line.setDelayMs (0.0f);
    line.snapToTarget();
    // These values are exact in binary and must come back unchanged, which holds only if the
    // sample is written before the line is read.
    for (const auto x : { 0.25, -0.5, 0.125 })
    {
        auto sample = x;
        line.processSample (sample);
        EXPECT_EQ (sample, x);
    }
}

TEST (ModDelayLine, WholeAndFractionalDelaysInterpolateBetweenNeighbours)
{
    // 1 ms at 44.1 kHz is 44.1 samples: 0.9 of x[n - 44] and 0.1 of x[n - 45].
    auto line = preparedLine();
    line.setDelayMs (1.0f);
    line.snapToTarget();
    std::vector<double> out;
    for (int i = 0; i < 100; ++i)
    {
        auto x = i == 0 ? 1.0 : 0.0;
        line.processSample (x);
        out.push_back (x);
    }
    // The tolerance covers 44.1 held as a float. The samples on either side must be exactly zero,
    // since interpolation reads two points and no more.
    EXPECT_NEAR (out[44], 0.9, 1e-5);
    EXPECT_NEAR (out[45], 0.1, 1e-5);
    EXPECT_EQ (out[43], 0.0);
    EXPECT_EQ (out[46], 0.0);
}

TEST (ModDelayLine, DelaysAreClampedToWhatTheBufferHolds)
{
    for (const auto rate : testRates)
    {
        auto line = preparedLine (rate);
        // The capacity is a whole number of samples, so it is truncated before going back to
        // milliseconds. At 44.1 kHz that is 8820 samples, or 200 ms.
        const auto longest = (float) (((int) (rate * 0.2)) * 1000.0 / rate);
        EXPECT_EQ (line.getMaximumDelayMs(), longest);

        line.setDelayMs (-3.0f);
        EXPECT_EQ (line.getDelayMs(), 0.0f);
        EXPECT_EQ (line.getTargetSamples(), 0.0f);
        line.setDelayMs (500.0f);
        EXPECT_EQ (line.getDelayMs(), longest);
        // Milliseconds become samples in float arithmetic, so the target can miss the whole number
        // slightly.
        EXPECT_NEAR (line.getTargetSamples(), (int) (rate * 0.2), 1e-2);

        // The longest delay still reads inside the buffer, also while wrapping around it.
        line.snapToTarget();
        for (int i = 0; i < line.getSize() * 2; ++i)
        {
            auto x = 1.0;
            line.processSample (x);
            ASSERT_TRUE (std::isfinite (x));
        }
    }
}

TEST (ModDelayLine, SmoothingRunsFromAThousandthToAHundredThousandthPerSample)
{
    // The coefficient falls linearly: 0.001 - 0.00099 * amount / 100. An amount of 17 gives 0.001
    // - 0.0001683 = 0.0008317.
    const struct
    {
        float amount, coefficient;
    } cases[] = { { 0.0f, 0.001f }, { 17.0f, 0.0008317f }, { 50.0f, 0.000505f }, { 100.0f, 0.00001f } };

    for (const auto& c : cases)
    {
        auto line = preparedLine();
        line.setSmoothing (c.amount);
        EXPECT_NEAR (line.getCoefficient(), c.coefficient, 1e-9f) << c.amount;

        // The smoothed delay moves that fraction of the way per sample.
        line.setDelayMs (2.0f);
        auto x = 0.0;
        line.processSample (x);
        // The line starts from a delay of zero and 2 ms is 88.2 samples, so one sample at amount 0
        // moves it to 0.0882. There is no snapToTarget here because the glide itself is measured.
        EXPECT_NEAR (line.getCurrentSamples(), 88.2f * c.coefficient, 1e-6f) << c.amount;
    }
}

TEST (TapeModulator, RatesAndDepthsFollowFlutterAndWowInEitherRange)
{
    // Depth follows wow and rate follows flutter, both linearly from the same floor of 0.0394 and
    // 1.88 Hz. The narrow range ends at 0.1 and 5 Hz, the wide one at 1 and 20 Hz. Wide with
    // flutter 75 gives 1.88 + 0.75 * 18.12 = 15.47. That last case is the one with unequal
    // settings, so it would reveal the two being swapped.
    const struct
    {
        bool wide;
        float wow, flutter;
        double depth, rate;
    } cases[] = {
        { false, 0.0f, 0.0f, 0.0394, 1.88 },    { false, 100.0f, 100.0f, 0.1, 5.0 },
        { false, 50.0f, 50.0f, 0.0697, 3.44 },  { false, 10.0f, 10.0f, 0.04546, 2.192 },
        { true, 0.0f, 0.0f, 0.0394, 1.88 },     { true, 100.0f, 100.0f, 1.0, 20.0 },
        { true, 10.0f, 10.0f, 0.13546, 3.692 }, { true, 25.0f, 75.0f, 0.27955, 15.47 },
    };

    for (const auto& c : cases)
    {
        TapeModulator modulator;
        modulator.wideRange = c.wide;
        modulator.wowPercent = c.wow;
        modulator.flutterPercent = c.flutter;
        modulator.updateRates();
        EXPECT_NEAR (modulator.depth.load(), c.depth, 1e-6) << c.wide << " " << c.wow;
        EXPECT_NEAR (modulator.rate.load(), c.rate, 1e-5) << c.wide << " " << c.flutter;
    }
}

TEST (TapeModulator, AtDepthZeroItDelaysByItsCentreTime)
{
    // 1.1 ms at each rate.
    const struct
    {
        double rate, samples;
    } cases[] = { { 44100.0, 48.51 }, { 48000.0, 52.8 }, { 96000.0, 105.6 } };

    for (const auto& c : cases)
    {
        TapeModulator modulator;
        prepareAtRest (modulator, c.rate);
        std::vector<double> input;
        const auto output = processNoise (modulator, input, 20000, 512);
        // The largest lag searched, 150, must stay above the longest delay in the table, 105.6
        // samples.
        EXPECT_NEAR (delayByCrossCorrelation (input, output, 150), c.samples, 0.01) << c.rate;

        // From the first sample on: the delay starts at its centre.
        EXPECT_EQ (output[(size_t) std::floor (c.samples) - 1], 0.0);
    }
}

TEST (TapeModulator, AtFullDepthTheDelaySwingsWithinZeroToTwiceTheCentre)
{
    for (const auto flutter : { 0.0f, 100.0f })
    {
        constexpr double rate = 48000.0;
        TapeModulator modulator;
        modulator.wideRange = true;
        modulator.wowPercent = 100.0f;
        modulator.flutterPercent = flutter;
        // The current delay can be read once per block, so short blocks of 16 samples follow the
        // swing closely, even at 20 Hz.
        modulator.prepare (setupFor (rate, 16));
        ASSERT_EQ (modulator.depth.load(), 1.0);

        juce::AudioBuffer<double> block (2, 16);
        auto lowest = 1.0e9f, highest = -1.0e9f;
        for (int i = 0; i < (int) rate * 3 / 16; ++i)
        {
            block.clear();
            modulator.process (block);
            lowest = juce::jmin (lowest, modulator.getLine (0).getCurrentSamples());
            highest = juce::jmax (highest, modulator.getLine (0).getCurrentSamples());
        }

        // The centre is 1.1 ms, so a full swing reaches 2.2 ms, or 105.6 samples at 48 kHz. The
        // swing must then span more than 84.5 samples at 1.88 Hz and more than 21.1 at 20 Hz.
        const auto twiceTheCentre = (float) (2.2 * rate / 1000.0);
        EXPECT_GE (lowest, 0.0f) << flutter;
        EXPECT_LE (highest, twiceTheCentre) << flutter;
        // The smoothing of the delay narrows the fast swing more than the slow one.
        EXPECT_GT (highest - lowest, (flutter == 0.0f ? 0.8f : 0.2f) * twiceTheCentre) << flutter;
    }
}

TEST (TapeModulator, TheDelaySwingsAtTheLfoRate)
{
    constexpr double rate = 44100.0;
    TapeModulator modulator;
    modulator.wideRange = true;
    modulator.wowPercent = 10.0f;
    modulator.flutterPercent = 10.0f;
    modulator.prepare (setupFor (rate, 32));

    juce::AudioBuffer<double> block (2, 32);
    const auto centre = (float) (1.1 * rate / 1000.0);
    auto crossings = 0;
    auto above = false;
    // Ten seconds of audio in blocks of 32 samples.
    for (int i = 0; i < (int) rate * 10 / 32; ++i)
    {
        block.clear();
        modulator.process (block);
        const auto nowAbove = modulator.getLine (1).getCurrentSamples() > centre;
        // The first block has no predecessor to compare with, so it cannot count as a crossing.
        crossings += i > 0 && nowAbove != above ? 1 : 0;
        above = nowAbove;
    }
    // Each cycle crosses the centre twice. Flutter 10 in the wide range means 3.692 Hz, so about
    // 74 crossings in ten seconds; the tolerance allows three more or fewer. Smoothing narrows and
    // delays the swing but leaves its rate alone.
    EXPECT_NEAR (crossings / 2.0 / 10.0, 3.692, 0.15);
}

TEST (TapeModulator, BypassedItGivesTheDryInputOnceTheMixerHasRampedDown)
{
    constexpr double rate = 44100.0;
    TapeModulator modulator;
    modulator.wideRange = true;
    modulator.wowPercent = 100.0f;
    modulator.flutterPercent = 100.0f;
    modulator.prepare (setupFor (rate, 256));
    // Set after prepare, so the mixer starts fully wet and has to ramp down.
    modulator.bypassed = true;
    modulator.update();

    std::vector<double> input;
    const auto output = processNoise (modulator, input, 22050, 256);
    for (size_t i = 0; i < output.size(); ++i)
    {
        // The ramp lasts 50 ms, which is 2205 samples here. After it the dry signal must match bit
        // for bit.
        if (i < (size_t) (rate * 0.05))
            continue;
        ASSERT_EQ (output[i], input[i]) << i;
    }
    EXPECT_NE (output[100], input[100]) << "the mixer glides to dry";
    EXPECT_EQ (modulator.getWetProportion(), 0.0);
}

TEST (TapeModulator, FlangeMixesHalfDryWithHalfDelayed)
{
    TapeModulator modulator;
    prepareAtRest (modulator, 44100.0);
    modulator.mix = 0.5;
    modulator.update();
    // Without this the mixer would still be gliding from fully wet, and the first sample would not
    // be exactly half.
    modulator.reset();

    juce::AudioBuffer<double> block (2, 128);
    block.clear();
    block.setSample (0, 0, 1.0);
    block.setSample (1, 0, 1.0);
    modulator.process (block);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_DOUBLE_EQ (block.getSample (c, 0), 0.5);
        // The delay of 48.51 samples splits the impulse into 0.49 and 0.51, and the wet half of
        // the mix halves both. The dry half sits at sample 0.
        EXPECT_NEAR (block.getSample (c, 48), 0.5 * 0.49, 1e-5);
        EXPECT_NEAR (block.getSample (c, 49), 0.5 * 0.51, 1e-5);
        EXPECT_EQ (block.getSample (c, 47), 0.0);
    }
}

TEST (TapeModulator, AMonoBlockRunsTheFirstLine)
{
    TapeModulator mono, stereo;
    for (auto* modulator : { &mono, &stereo })
    {
        modulator->wowPercent = 100.0f;
        modulator->flutterPercent = 60.0f;
    }
    mono.prepare (setupFor (48000.0, 64, 1));
    stereo.prepare (setupFor (48000.0, 64, 2));

    std::vector<double> input;
    const auto a = processNoise (mono, input, 9600, 64, 1);
    const auto b = processNoise (stereo, input, 9600, 64, 2);
    // The second call refills input with the same noise, so both runs hear the same signal and the
    // first channel must not depend on whether a second one exists.
    EXPECT_EQ (a, b);
}

TEST (TapeModulator, BlocksLongerThanPreparedGoThroughInPieces)
{
    TapeModulator whole, pieces;
    for (auto* modulator : { &whole, &pieces })
    {
        modulator->wowPercent = 70.0f;
        modulator->flutterPercent = 30.0f;
        modulator->prepare (setupFor (44100.0, 64));
    }

    std::vector<double> input;
    // Blocks of 1000 are far beyond the 64 prepared for and are not a multiple of it: 15 * 64
    // leaves 40. The LFO phase, delay contents and smoothing must therefore carry on across uneven
    // pieces.
    const auto a = processNoise (whole, input, 4410, 1000);
    const auto b = processNoise (pieces, input, 4410, 64);
    ASSERT_EQ (a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 1e-12) << i;
}

TEST (TapeModulator, ProcessingAllocatesNothing)
{
    TapeModulator modulator;
    modulator.prepare (setupFor (96000.0, 512));
    juce::AudioBuffer<double> block (2, 2000);
    block.clear();

    // Counting starts here, after prepare and the buffer have made their allocations. The block of
    // 2000 samples exceeds the prepared 512, so the splitting of long blocks is covered too, while
    // range, mix and bypass change between calls.
    ScopedAllocationCounter allocations;
    for (int i = 0; i < 20; ++i)
    {
        modulator.wideRange = i % 2 == 0;
        modulator.wowPercent = (float) (i * 5);
        modulator.mix = i % 3 == 0 ? 0.5 : 1.0;
        modulator.bypassed = i % 7 == 0;
        modulator.updateRates();
        modulator.process (block);
    }
    EXPECT_EQ (allocations.getCount(), 0);
}

TEST (TapeModulator, EachDelayTimeIsTheCentreSwungByTheLibrarySineOfTheLfoPhase)
{
    struct Case
    {
        double sampleRate;
        bool wide;
        float wow, flutter;
    };
    for (const auto& c : { Case { 48000.0, false, 0.0f, 100.0f }, Case { 48000.0, true, 60.0f, 60.0f },
                           Case { 44100.0, true, 100.0f, 0.0f }, Case { 96000.0, false, 35.0f, 20.0f } })
    {
        TapeModulator modulator;
        modulator.wideRange = c.wide;
        modulator.wowPercent = c.wow;
        modulator.flutterPercent = c.flutter;
        // Blocks of two samples let the delay be read back after every second sample while still
        // running the block code.
        modulator.prepare (setupFor (c.sampleRate, 2));

        const auto twoPi = juce::MathConstants<double>::twoPi;
        const auto increment = twoPi / c.sampleRate * modulator.rate.load();
        const auto d = (double) (float) modulator.depth.load();
        const auto centre = TapeModulator::centreDelayMs;

        juce::AudioBuffer<double> block (2, 2);
        auto phase = 0.0, nextPhase = 0.0;
        auto mismatches = 0;
        // One pass per sample of a second, at two samples a pass, makes two seconds of audio.
        for (int i = 0; i < (int) c.sampleRate; ++i)
        {
            block.clear();
            modulator.process (block);
            // The second sample's delay is the one the line holds after the block.
            for (int k = 0; k < 2; ++k)
            {
                phase = nextPhase;
                // The phase is built up by repeated addition and wrapped by subtraction, not
                // computed from the sample index, because rounding builds up differently and the
                // comparison below is exact.
                nextPhase += increment;
                while (nextPhase >= twoPi)
                    nextPhase -= twoPi;
            }
            // Taking the sine at phase minus pi starts the swing at the centre and moves it
            // downwards first. The product is rounded to float before the centre is added, and
            // depth has already passed through float; another order of rounding could change the
            // last bit.
            const auto swung = (float) (centre * (std::sin (phase - juce::MathConstants<double>::pi) * d));
            // The line holds no delay below zero.
            const auto expected = juce::jmax (0.0f, (float) ((double) swung + centre));
            // Mismatches are counted so that a failing case reports one number instead of
            // thousands of lines.
            mismatches += modulator.getLine (0).getDelayMs() == expected ? 0 : 1;
        }
        EXPECT_EQ (mismatches, 0) << c.sampleRate << " " << c.wide;
    }
}

TEST (TapeModulator, AChangeOfMixRampsWetAndDryOverFiftyMilliseconds)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512, rampLength = 2400;
    TapeModulator modulator;
    modulator.prepare (setupFor (rate, block));
    modulator.depth = 0.0;
    modulator.gain = 2.0;
    modulator.update();
    // Applies the gain and the resting delay at once, so the mix is the one thing that ramps
    // later.
    modulator.reset();

    // A constant input, so the wet path gives twice it and the dry path it.
    juce::AudioBuffer<double> buffer (2, block);
    const auto run = [&]
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0, block);
        modulator.process (buffer);
    };
    // The delay is about 53 samples, so after these two blocks the wet path carries the constant
    // input throughout.
    run();
    run();
    ASSERT_EQ (buffer.getSample (1, block - 1), 2.0);

    modulator.mix = 0.5;
    modulator.update();
    // Six blocks, 3072 samples, run past the end of the ramp to show that it stops at its target.
    for (int start = 0; start < rampLength + block; start += block)
    {
        run();
        for (int i = 0; i < block; ++i)
        {
            // The first sample after the change has already taken one step, hence the + 1.
            // Halfway, at k = 1200, the wet share is 0.75, so the result is 2 * 0.75 + 0.25 =
            // 1.75; from k = 2400 on it stays at 1.5.
            const auto k = juce::jmin (rampLength, start + i + 1);
            const auto expected = 2.0 * (1.0 - 0.5 * k / rampLength) + 0.5 * k / rampLength;
            ASSERT_NEAR (buffer.getSample (0, i), expected, 1.0e-12) << k;
            ASSERT_NEAR (buffer.getSample (1, i), expected, 1.0e-12) << k;
        }
    }
}

TEST (ModDelayLine, APairGivesWhatEachLineGivesSampleBySample)
{
    // Lines set alike, and lines whose smoothing differs.
    for (const auto secondSmoothing : { 17.0f, 60.0f })
    {
        ModDelayLine pair[2], alone[2];
        for (auto* line : { &pair[0], &pair[1], &alone[0], &alone[1] })
        {
            line->prepare (setupFor (48000.0), 0.2);
            line->setSmoothing (17.0f);
            line->setDelayMs (1.1f);
            line->snapToTarget();
        }
        // Changed after the snap, so both lines of a pair start at the same delay and drift apart
        // only through their different smoothing.
        pair[1].setSmoothing (secondSmoothing);
        alone[1].setSmoothing (secondSmoothing);

        juce::Random random (3);
        std::vector<double> left (300), right (300), delays (300);
        for (int block = 0; block < 40; ++block)
        {
            for (size_t i = 0; i < delays.size(); ++i)
            {
                left[i] = random.nextDouble() - 0.5;
                right[i] = random.nextDouble() - 0.5;
                delays[i] = 2.2 * random.nextDouble();
            }
            // Copied before processPair overwrites left and right in place.
            auto expectedLeft = left, expectedRight = right;
            for (size_t i = 0; i < delays.size(); ++i)
            {
                // The pair takes its delays as doubles, while a single line takes a float. Equal
                // results require the pair to round each delay in the same way.
                alone[0].setDelayMs ((float) delays[i]);
                alone[0].processSample (expectedLeft[i]);
                alone[1].setDelayMs ((float) delays[i]);
                alone[1].processSample (expectedRight[i]);
            }

            ModDelayLine::processPair (pair[0], left.data(), pair[1], right.data(), delays.data(),
                                       (int) delays.size());
            ASSERT_EQ (left, expectedLeft) << secondSmoothing << " " << block;
            ASSERT_EQ (right, expectedRight) << secondSmoothing << " " << block;
        }
    }
}

// Delay times from the LFO's phases, wide lanes or narrow, exactly as the library's sine gives them.
TEST (TapeModulator, PhasesBecomeTheLibrarysDelayTimesOnEveryPath)
{
    juce::Random random (3);
    for (const auto depth : { 0.0, 0.0394, 0.1, 1.0 })
        for (const auto base : { 1.1, 7.0 })
            for (const auto n : { 1, 3, 4, 7, 512 })
            {
                std::vector<double> phases ((size_t) n);
                for (auto& x : phases)
                    x = (random.nextDouble() * 2.0 - 1.0) * juce::MathConstants<double>::pi;

                for (const auto wide : { true, false })
                {
                    // The conversion overwrites its input, so each path gets its own copy of the
                    // same phases.
                    auto times = phases;
                    ModDelay::phasesToDelays (times.data(), n, depth, base, wide);
                    for (int i = 0; i < n; ++i)
                    {
                        // Rounded to float twice, after the swing and after adding the base, to
                        // match bit for bit. Unlike the delay line, this step does not clamp at
                        // zero.
                        const auto swung = (double) (float) (base * (std::sin (phases[(size_t) i]) * depth));
                        ASSERT_EQ (times[(size_t) i], (double) (float) (swung + base))
                            << "depth " << depth << ", base " << base << ", n " << n << ", wide " << wide
                            << ", sample " << i;
                    }
                }
            }
}
