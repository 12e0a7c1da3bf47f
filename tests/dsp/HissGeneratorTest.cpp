/*
 * Measures the hiss generator against figures worked out in the tests: its mean, level range,
 * spectrum, voicing and peak, along with its silence without a multiplier and its freedom from
 * allocation. The usual path is setUp, which prepares and seeds a generator, then hissOf, which
 * collects what it adds to silence. For the spectrum, powerSpectrum averages one channel of that
 * and bandPowerDb reads a band from it, to be compared with curveDb or with a second generator.
 * Equal seeds give equal noise, so two generators can be compared sample by sample.
 */
#include "FilterMeasurement.h"
#include "common/AllocationCounter.h"

#include "dsp/HissGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dsptest;
using k530test::ScopedAllocationCounter;

namespace
{
// Hiss added to silence: `seconds` of the generator's output, one vector per channel.
std::vector<std::vector<double>> hissOf (HissGenerator& hiss, double sampleRate, double seconds,
                                         int channels = 2, int blockSize = 512)
{
    const auto length = (int) (sampleRate * seconds);
    std::vector<std::vector<double>> out ((size_t) channels);
    juce::AudioBuffer<double> block (channels, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        // Needed on each turn, because the generator adds to the block; without it the hiss of
        // earlier blocks would build up.
        block.clear();
        hiss.process (block);
        // The last block is cut to length: 8820 samples in blocks of 64 take 137 whole blocks and
        // 52 samples of one more.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize && start + i < length; ++i)
                out[(size_t) c].push_back (block.getSample (c, i));
    }
    return out;
}

void setUp (HissGenerator& hiss, double sampleRate, double level, double multiplier, bool voicing,
            int channels = 2, unsigned seed = 77)
{
    hiss.prepare (setupFor (sampleRate, 512, channels));
    hiss.setSeed (seed);
    hiss.setLevel (level);
    hiss.setGain (multiplier);
    hiss.setVoicing (voicing);
}

constexpr int fftOrder = 12;
// 4096 points, which puts the bins 10.8 Hz apart at 44.1 kHz.
constexpr int fftSize = 1 << fftOrder;

// Averaged power per FFT bin (Hann window, half-overlapping segments).
std::vector<double> powerSpectrum (const std::vector<double>& signal)
{
    juce::dsp::FFT fft (fftOrder);
    std::vector<double> power (fftSize / 2 + 1, 0.0);
    // The transform works in place and needs room for twice its size.
    std::vector<float> frame (2 * fftSize);
    int segments = 0;

    // The signal must hold at least one whole segment, 4096 samples, because the sums are divided
    // by the number of segments. Twelve seconds at 44.1 kHz give 257.
    for (size_t start = 0; start + fftSize <= signal.size(); start += fftSize / 2, ++segments)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < fftSize; ++i)
        {
            const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / fftSize);
            frame[(size_t) i] = (float) (signal[start + (size_t) i] * window);
        }
        fft.performFrequencyOnlyForwardTransform (frame.data());
        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += (double) frame[bin] * frame[bin];
    }

    for (auto& p : power)
        p /= segments;
    return power;
}

// The mean power of the bins within 3 % of a frequency, in dB.
double bandPowerDb (const std::vector<double>& power, double frequency, double sampleRate)
{
    // At 44.1 kHz, 1000 Hz falls at bin 92.9 and averages bins 90 to 96, while 60 Hz falls at 5.6
    // and gets just 5 and 6.
    const auto centre = frequency * fftSize / sampleRate;
    const auto first = (int) std::floor (centre * 0.97), last = (int) std::ceil (centre * 1.03);
    double sum = 0.0;
    for (int bin = first; bin <= last; ++bin)
        sum += power[(size_t) bin];
    return 10.0 * std::log10 (sum / (last - first + 1));
}

double mean (const std::vector<double>& values, size_t from = 0)
{
    double sum = 0.0;
    for (auto i = from; i < values.size(); ++i)
        sum += values[i];
    return sum / (double) (values.size() - from);
}

// The hiss curve as the framework designs it: the magnitude of the shelves and peaks, in dB.
double curveDb (double frequency, double sampleRate, bool voicing)
{
    using C = juce::dsp::IIR::Coefficients<double>;
    // The power is taken in single precision and then widened. An exponent of 0.15 is a gain of
    // 1.41, or 3 dB.
    const auto p = [] (double e) { return (double) std::pow (10.0f, (float) e); };
    const C::Ptr sections[] = {
        C::makeHighShelf (sampleRate, 22000.0, 0.45, p (1.035)),
        C::makeLowShelf (sampleRate, 19.546, 0.400005, p (0.317)),
        C::makePeakFilter (sampleRate, 160.53, (double) 0.2121f, p (1.0625)),
        C::makePeakFilter (sampleRate, 5756.9, (double) 0.707f, p (0.1695)),
        C::makeHighShelf (sampleRate, 2000.0, (double) 0.707f, p (0.15)),
    };
    auto db = 0.0;
    // In a cascade the gains multiply, so their dB values add. The fifth section is the voicing.
    for (int i = 0; i < (voicing ? 5 : 4); ++i)
        db += toDecibels (sections[i]->getMagnitudeForFrequency (frequency, sampleRate));
    return db;
}
} // namespace

TEST (HissGenerator, AddsNothingUntilItHasALevelMultiplier)
{
    stk::DSPContext context;
    HissGenerator hiss (context);
    hiss.prepare (setupFor (44100.0));
    hiss.setLevel (100.0);

    juce::Random random (1);
    juce::AudioBuffer<double> block (2, 512);
    fillWithNoise (block, random);
    const auto original = block;

    // First as built, then with the multiplier set to 0.
    for (const auto setZero : { false, true })
    {
        if (setZero)
            hiss.setGain (0.0);
        // The same block goes through 20 times, so anything added would pile up and show.
        for (int i = 0; i < 20; ++i)
            hiss.process (block);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (block.getSample (c, i), original.getSample (c, i));
    }
}

TEST (HissGenerator, FullLevelHasTheMeanOfBoostedHalfWaveNoise)
{
    stk::DSPContext context;
    HissGenerator hiss (context);
    setUp (hiss, 44100.0, 100.0, 1.0, false);

    // Positive half of uniform noise scaled to -66.6 dB: mean a / 4; the 19.5 Hz shelf lifts
    // DC by 10^0.317, and level 100 is +15 dB.
    const auto expected =
        std::pow (10.0, -66.6 / 20.0) / 4.0 * std::pow (10.0, 0.317) * std::pow (10.0, 0.75);
    // Half-wave noise is 0 half of the time and averages a / 2 otherwise, hence a / 4. This line
    // pins the formula to its value: 1.169e-4 * 2.075 * 5.623 = 1.364e-3.
    ASSERT_NEAR (expected, 1.364e-3, 1e-6);

    // The mean below leaves out the first half second, so that the low shelf can settle, and
    // covers the other ten.
    const auto out = hissOf (hiss, 44100.0, 10.5);
    for (const auto& channel : out)
        EXPECT_NEAR (mean (channel, 22050), expected, expected * 0.05);
}

TEST (HissGenerator, LevelsZeroAndHundredAreSixtyFiveDecibelsApart)
{
    stk::DSPContext context;
    HissGenerator quiet (context), loud (context);
    setUp (quiet, 48000.0, 0.0, 1.0, true);
    setUp (loud, 48000.0, 100.0, 1.0, true);

    const auto a = hissOf (quiet, 48000.0, 0.5), b = hissOf (loud, 48000.0, 0.5);
    // 65 dB is a factor of about 1778. The equal seeds make the two outputs scaled copies, so the
    // tolerance need only cover rounding.
    const auto ratio = std::pow (10.0, 65.0 / 20.0);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            ASSERT_NEAR (b[c][i], a[c][i] * ratio, std::abs (a[c][i]) * ratio * 1e-12) << i;

    // Level 0 is quiet, not silent.
    EXPECT_GT (mean (a[0]), 0.0);
}

// For the first channels to be equal, the second channel's draws must take nothing from the
// first's noise.
TEST (HissGenerator, AMonoBlockGetsTheFirstChannelsHiss)
{
    stk::DSPContext context;
    HissGenerator mono (context), stereo (context);
    setUp (mono, 44100.0, 70.0, 1.0, false, 1);
    setUp (stereo, 44100.0, 70.0, 1.0, false, 2);

    const auto m = hissOf (mono, 44100.0, 0.2, 1, 64);
    const auto s = hissOf (stereo, 44100.0, 0.2, 2, 64);
    EXPECT_GT (mean (m[0]), 0.0);
    EXPECT_EQ (m[0], s[0]);
    EXPECT_NE (s[0], s[1]) << "each channel draws its own noise";
}

TEST (HissGenerator, StaysBoundedForAMinuteAtEveryRate)
{
    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        stk::DSPContext context;
        HissGenerator hiss (context);
        setUp (hiss, rate, 100.0, std::pow (10.0, 0.1), true);

        juce::AudioBuffer<double> block (2, 4096);
        auto peak = 0.0;
        for (int start = 0; start < (int) rate * 60; start += 4096)
        {
            block.clear();
            hiss.process (block);
            peak = juce::jmax (peak, block.getMagnitude (0, 0, 4096), block.getMagnitude (1, 0, 4096));
        }
        EXPECT_TRUE (std::isfinite (peak)) << rate;
        EXPECT_LT (peak, 0.2) << rate;
        // The lower limit keeps a silent generator from passing.
        EXPECT_GT (peak, 1e-3) << rate;
    }
}

TEST (HissGenerator, TheSpectrumFollowsTheDesignedCurve)
{
    constexpr double rate = 44100.0;
    stk::DSPContext context;
    HissGenerator hiss (context);
    setUp (hiss, rate, 100.0, 1.0, false);
    const auto power = powerSpectrum (hissOf (hiss, rate, 12.0)[0]);

    // Half-wave noise is white apart from its mean, so the shape is the curve's.
    const auto reference = bandPowerDb (power, 1000.0, rate) - curveDb (1000.0, rate, false);
    // `reference` takes out the overall level, so only the shape is compared, relative to 1 kHz.
    for (const auto frequency : { 60.0, 160.0, 400.0, 3000.0, 5757.0, 12000.0, 18000.0 })
        EXPECT_NEAR (bandPowerDb (power, frequency, rate) - reference, curveDb (frequency, rate, false), 0.5)
            << frequency << " Hz";
}

TEST (HissGenerator, TheVoicingLiftsTheHighsByThreeDecibels)
{
    constexpr double rate = 48000.0;
    stk::DSPContext context;
    HissGenerator plain (context), voiced (context);
    setUp (plain, rate, 50.0, 1.0, false);
    setUp (voiced, rate, 50.0, 1.0, true);
    // Both spectra come from the same seed and channel, so their random scatter largely cancels in
    // the differences below.
    const auto a = powerSpectrum (hissOf (plain, rate, 3.0)[1]);
    const auto b = powerSpectrum (hissOf (voiced, rate, 3.0)[1]);

    for (const auto frequency : { 5000.0, 8000.0, 16000.0 })
        EXPECT_NEAR (bandPowerDb (b, frequency, rate) - bandPowerDb (a, frequency, rate), 3.0, 0.4)
            << frequency;
    // 200 Hz lies far below the voicing shelf's 2 kHz, so it should stay put.
    EXPECT_NEAR (bandPowerDb (b, 200.0, rate) - bandPowerDb (a, 200.0, rate), 0.0, 0.2);
}

TEST (HissGenerator, ProcessingAllocatesNothing)
{
    stk::DSPContext context;
    HissGenerator hiss (context);
    setUp (hiss, 96000.0, 80.0, 1.0, true);
    juce::AudioBuffer<double> block (2, 512);

    // Created only after the generator and the block, so their own allocations do not count; the
    // setters called in the loop do.
    ScopedAllocationCounter allocations;
    for (int i = 0; i < 10; ++i)
    {
        hiss.setVoicing (i % 2 == 0);
        hiss.setGain (i * 0.1);
        hiss.process (block);
    }
    EXPECT_EQ (allocations.getCount(), 0);
}
