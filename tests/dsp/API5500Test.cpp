/*
 * Checks the filter's output against values worked out by hand, then its state after silence and
 * its heap use. Most tests set a filter up with configure and feed it through run. A constant
 * input shows a mode's gain at DC directly, while inPhaseAmplitude reduces a sine to one number.
 * The filter keeps its state between calls to run, and the tests that change the gain, change the
 * cutoff or go silent depend on that.
 */
#include "FilterMeasurement.h"
#include "common/AllocationCounter.h"

#include "dsp/API5500.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dsptest;
using k530test::ScopedAllocationCounter;

namespace
{
using Filter = API5500<double>;

// The fields are set before prepare and the ramp choice before the gain. With the ramp off, the
// tests expect the gain to hold from the next sample.
void configure (Filter& filter, int mode, double cutoff, double resonance, double gain, double sampleRate,
                bool ramp = false)
{
    filter.mode = mode;
    filter.cutoff = cutoff;
    filter.resonance = resonance;
    filter.prepare (setupFor (sampleRate));
    filter.setGainRampOn (ramp);
    filter.setGain (gain);
}

// Runs a steady input through the filter and returns the last block's output of channel 0.
template<typename Input>
std::vector<double> run (Filter& filter, Input&& input, int length, int blockSize = 512)
{
    // Collects channel 0 over all blocks, cut to `length` samples. The filter itself runs on to
    // the end of the last block: 44100 samples in blocks of 512 take 87 blocks, or 44544 samples.
    std::vector<double> out;
    juce::AudioBuffer<double> block (2, blockSize);
    for (int start = 0; start < length; start += blockSize)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, input (start + i));
        filter.process (block);
        for (int i = 0; i < blockSize && start + i < length; ++i)
            out.push_back (block.getSample (0, i));
    }
    return out;
}

// The in-phase amplitude of a sine of `frequency` in the last `periods` whole periods.
double inPhaseAmplitude (const std::vector<double>& out, double frequency, double sampleRate, int periods)
{
    // Over whole periods the product with a sine averages to half the amplitude, hence the factor
    // 2, and a part 90 degrees out of phase cancels. 200 periods of 800 Hz at 44100 Hz are 11025
    // samples. The phase counts from index 0, so `out` must start where the input's index did.
    const auto length = (int) std::round (periods * sampleRate / frequency);
    const auto start = (int) out.size() - length;
    double sum = 0.0;
    for (int i = start; i < (int) out.size(); ++i)
        sum += out[(size_t) i] * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
    return 2.0 * sum / length;
}
} // namespace

// At DC this mode gives 1 + gain / resonance, here 1 - 0.5 / 0.5 = 0.
TEST (API5500, TheLowModeAtMinusAHalfAndResonanceAHalfRemovesDC)
{
    for (const auto rate : testRates)
    {
        Filter filter ("lowShelf");
        configure (filter, 2, 95.0, 0.5, -0.5, rate);
        const auto out = run (
            filter, [] (int) { return 1.0; }, (int) rate);
        EXPECT_NEAR (out.back(), 0.0, 1e-9) << rate;

        // At gain 0 the same mode passes the input unchanged.
        Filter flat ("lowShelf");
        configure (flat, 2, 95.0, 0.5, 0.0, rate);
        juce::Random random (2);
        // Exactly four blocks of 512, so run never reads past the end of the input.
        std::vector<double> input (2048);
        for (auto& x : input)
            x = random.nextDouble() - 0.5;
        const auto noise = run (
            flat, [&input] (int i) { return input[(size_t) i]; }, 2048);
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (noise[(size_t) i], input[(size_t) i]);
    }
}

TEST (API5500, ThePeakModeAtItsCutoffGivesOnePlusTheGainOrAThirdOfACut)
{
    // A boost gives 1 + gain, but a cut only 1 + gain / 3: -0.9 gives 1 - 0.3 = 0.7. The two -0.9
    // rows differ in resonance and rate and still expect the same value.
    const struct
    {
        double gain, resonance, rate, expected;
    } cases[] = {
        { 0.63, 0.5, 44100.0, 1.63 }, { 1.5, 2.0, 48000.0, 2.5 },   { -0.5, 0.5, 44100.0, 1.0 - 0.5 / 3.0 },
        { -0.9, 0.5, 96000.0, 0.7 },  { -0.9, 3.0, 192000.0, 0.7 }, { 0.0, 0.7, 44100.0, 1.0 },
    };
    constexpr double cutoff = 800.0;

    for (const auto& c : cases)
    {
        Filter filter ("peak");
        configure (filter, 5, cutoff, c.resonance, c.gain, c.rate);
        const auto out = run (
            filter,
            [&] (int i) { return std::sin (juce::MathConstants<double>::twoPi * cutoff * i / c.rate); },
            (int) c.rate);
        EXPECT_NEAR (inPhaseAmplitude (out, cutoff, c.rate, 200), c.expected, 2e-3)
            << "gain " << c.gain << ", resonance " << c.resonance << ", " << c.rate << " Hz";
    }
}

TEST (API5500, EachModeTakesItsOwnOutputAtDC)
{
    // DC: the low-pass passes it whole, the band- and high-pass outputs not at all.
    const struct
    {
        // Mode 0 gives the gain alone, 0.8, and mode 2 adds to the input: 1 + 0.8 / 0.5 = 2.6.
        // Modes 3, 5 and 9 leave DC at 1.
        int mode;
        double expected;
    } cases[] = { { 0, 0.8 }, { 1, 0.0 }, { 2, 1.0 + 0.8 / 0.5 }, { 3, 1.0 }, { 4, 0.0 },
                  { 5, 1.0 }, { 9, 1.0 } };

    for (const auto& c : cases)
    {
        Filter filter ("any");
        configure (filter, c.mode, 300.0, 0.5, 0.8, 48000.0);
        EXPECT_NEAR (run (
                         filter, [] (int) { return 1.0; }, 48000)
                         .back(),
                     c.expected, 1e-9)
            << c.mode;
    }
}

// The glide is counted in samples, not seconds, so both rates expect 11025 steps. Blocks of 7 and
// 512 show that it carries on across block boundaries.
TEST (API5500, TheGainGlidesLinearlyOverElevenThousandSamplesOnBothChannels)
{
    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto blockSize : { 7, 512 })
        {
            // Low-pass at a high cut-off: the output of a DC input is the gain in use.
            Filter filter ("lowShelf");
            configure (filter, 0, 0.4 * rate, 0.5, 0.63, rate, true);

            std::vector<double> left, right;
            juce::AudioBuffer<double> block (2, blockSize);
            for (int start = 0; start < 13000; start += blockSize)
            {
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0, blockSize);
                filter.process (block);
                for (int i = 0; i < blockSize; ++i)
                {
                    left.push_back (block.getSample (0, i));
                    right.push_back (block.getSample (1, i));
                }
            }

            // The checks start at 50 because the step from silence to 1 also has to settle in the
            // filter. Sample 11024 is the first at full gain, since (11024 + 1) / 11025 is 1.
            for (const auto n : { 50, 1000, 5000, 11000, 11024, 11500, 12999 })
            {
                const auto expected = 0.63 * juce::jmin (1.0, (n + 1) / 11025.0);
                EXPECT_NEAR (left[(size_t) n], expected, 1e-6)
                    << n << " at " << rate << " Hz, block " << blockSize;
                // Exact equality fails if the glide is advanced once per channel instead of once
                // per sample.
                EXPECT_EQ (right[(size_t) n], left[(size_t) n]) << n;
            }
        }
}

TEST (API5500, WithoutTheRampANewGainAppliesAtOnce)
{
    Filter filter ("highShelf");
    configure (filter, 0, 17000.0, 0.5, -0.5, 44100.0);
    EXPECT_NEAR (run (
                     filter, [] (int) { return 1.0; }, 1024)
                     .back(),
                 -0.5, 1e-9);
    // The filter has already settled on the constant input, so the first sample after this shows
    // the gain change and nothing else.
    filter.setGain (0.25);
    EXPECT_NEAR (run (
                     filter, [] (int) { return 1.0; }, 512)
                     .front(),
                 0.25, 1e-6);
}

TEST (API5500, ANewCutoffTakesEffectAtTheNextBlock)
{
    Filter filter ("highShelf");
    configure (filter, 4, 200.0, 1.0, 1.0, 48000.0);
    const auto tone = [] (int i)
    { return std::sin (juce::MathConstants<double>::twoPi * 5000.0 * i / 48000.0); };
    // At 200 Hz the band-pass lies far below the 5 kHz tone, so almost nothing gets through. Only
    // the last 960 samples are measured, well clear of the start.
    const auto before = inPhaseAmplitude (run (filter, tone, 24000), 5000.0, 48000.0, 100);
    filter.cutoff = 5000.0;
    filter.updateCoefficients();
    const auto after = inPhaseAmplitude (run (filter, tone, 24000), 5000.0, 48000.0, 100);
    EXPECT_LT (std::abs (before), 0.1);
    EXPECT_NEAR (after, 1.0, 2e-3) << "a band-pass of resonance 1 passes its centre whole";
}

TEST (API5500, AfterSilenceTheStatesReachExactZero)
{
    Filter filter ("peak");
    configure (filter, 5, 800.0, 0.5, 0.63, 44100.0, true);
    juce::Random random (4);
    run (
        filter, [&random] (int) { return random.nextDouble() - 0.5; }, 44100);
    // Shows that the noise did load the filter, so that the zeros expected below mean something.
    EXPECT_NE (filter.getState (0, 0), 0.0);

    run (
        filter, [] (int) { return 0.0; }, 44100);
    // Exact zero, not merely a small value: a decaying recursive filter can otherwise linger in
    // denormal numbers, which many processors handle slowly.
    for (int which = 0; which < 2; ++which)
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (filter.getState (which, channel), 0.0) << which << ", " << channel;
}

TEST (API5500, ProcessingAllocatesNothing)
{
    Filter filter ("peak");
    configure (filter, 5, 800.0, 0.5, 0.63, 44100.0, true);
    juce::AudioBuffer<double> block (2, 512);
    block.clear();

    // Starts after prepare and the buffer's construction, whose allocations are not the subject
    // here.
    ScopedAllocationCounter allocations;
    for (int i = 0; i < 10; ++i)
    {
        // Changing the cutoff and gain before each block makes the count cover parameter changes
        // as well as steady processing.
        filter.cutoff = 100.0 * (i + 1);
        filter.setGain (i * -0.1);
        filter.process (block);
    }
    EXPECT_EQ (allocations.getCount(), 0);
}
