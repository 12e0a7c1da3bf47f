/*
 * Tests a low-pass FIR that reduces the rate by a whole ratio, and the resampler that goes up by
 * holding samples and comes back down. The filter tests look at the designed taps, at the gain for
 * sines and at the exact sum behind each output. The resampler tests go through roundTrip, which
 * sends a whole buffer up and down in blocks of a chosen length. Filter history has to carry over
 * from call to call, so the way a signal is cut into blocks must not show in the result.
 */
#include "dsp/PolyphaseResampler.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
juce::dsp::ProcessSpec setupOf (double rate, int block, int channels)
{
    return { rate, (juce::uint32) block, (juce::uint32) channels };
}

// Up and back down through one resampler, in blocks of `block` samples.
juce::AudioBuffer<double> roundTrip (const juce::AudioBuffer<double>& input, int block, int maximum)
{
    // A new resampler for each call, so no history from an earlier signal reaches this one.
    PolyphaseResampler resampler;
    resampler.prepare (setupOf (48000.0, maximum, input.getNumChannels()));
    juce::AudioBuffer<double> output (input.getNumChannels(), input.getNumSamples());
    juce::AudioBuffer<double> high (input.getNumChannels(), 2 * maximum);

    for (int start = 0; start < input.getNumSamples(); start += block)
    {
        const auto n = juce::jmin (block, input.getNumSamples() - start);
        juce::AudioBuffer<double> in (input.getNumChannels(), n);
        for (int c = 0; c < input.getNumChannels(); ++c)
            in.copyFrom (c, 0, input, c, start, n);
        // Twice the samples of this block, which may be the short last one: 2000 samples in blocks
        // of 333 end with a block of 2. The last argument lets the buffer keep the memory it was
        // given for the maximum.
        high.setSize (input.getNumChannels(), 2 * n, false, false, true);
        resampler.processFractional (in, high);
        // Overwrites the input block with the result, which is why each block was copied out of
        // the const input first.
        resampler.process (in, high);
        for (int c = 0; c < input.getNumChannels(); ++c)
            output.copyFrom (c, start, in, c, 0, n);
    }
    return output;
}
} // namespace

TEST (PolyphaseFirTest, DesignsLeadingZerosUpToAMultipleOfTheRatioAndUnitGain)
{
    struct Case
    {
        std::size_t ratio, taps, zeros;
    };
    // An order of 80 gives 81 taps, and zeros are added even where 81 is already a multiple of the
    // ratio. Ratio 2 adds 1 to reach 82, ratio 3 adds a full 3 to reach 84, and ratio 1 adds 1.
    for (const auto c : { Case { 2, 82, 1 }, Case { 3, 84, 3 }, Case { 1, 82, 1 } })
    {
        PolyphaseFir fir;
        fir.design (48000.0, 20640.0, c.ratio, 80);
        SCOPED_TRACE (c.ratio);
        ASSERT_EQ (fir.getNumTaps(), c.taps);
        const auto& h = fir.getCoefficients();
        for (std::size_t k = 0; k < c.zeros; ++k)
            EXPECT_EQ (h[k], 0.0);
        EXPECT_NE (h[c.zeros], 0.0);
        // The sum of the taps is the gain for a constant signal.
        EXPECT_NEAR (std::accumulate (h.begin(), h.end(), 0.0), 1.0, 1.0e-6);
        // A symmetric window: the taps after the zeros read the same both ways.
        for (std::size_t k = 0; k < 81; ++k)
            EXPECT_NEAR (h[c.zeros + k], h[c.zeros + 80 - k], 1.0e-15);
        EXPECT_EQ (fir.getHighRate(), 48000.0 * (double) c.ratio);
    }
}

TEST (PolyphaseFirTest, PassesTheLowBandAndStopsAboveTheCutOff)
{
    // At L = 2 and 48 kHz the cut-off lies at 0.465 x 48 kHz of the 96 kHz stream.
    const auto gainAt = [] (double frequency)
    {
        PolyphaseFir fir;
        fir.design (48000.0, 20640.0, 2, 80);
        constexpr int n = 4096;
        std::vector<double> in (2 * n), out (n);
        for (int i = 0; i < 2 * n; ++i)
            in[(size_t) i] = std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / 96000.0);
        fir.process (in.data(), out.data(), n);
        auto energy = 0.0;
        // The first half is left out so that the filter's start-up does not count. For a sine, the
        // root of twice the mean square is its amplitude, so this is the gain.
        for (int i = n / 2; i < n; ++i)
            energy += out[(size_t) i] * out[(size_t) i];
        return std::sqrt (2.0 * energy / (n / 2));
    };

    EXPECT_NEAR (gainAt (1000.0), 1.0, 1.0e-3);
    EXPECT_NEAR (gainAt (15000.0), 1.0, 2.0e-2);
    EXPECT_LT (gainAt (30000.0), 1.0e-3);
}

TEST (PolyphaseFirTest, EachOutputSumsItsWindowTapByTapFromTheOldestSample)
{
    // Output i of the stream: the sum over taps j, first to last, of h[j] times high-rate sample
    // (i + 1) L - T + j, zero before the stream starts. Calls of many lengths in turn must give
    // exactly that sum, whatever the length of a call.
    const std::size_t lengths[] = { 1, 2, 3, 16, 17, 64, 65, 130, 5, 40 };
    for (const std::size_t ratio : { 1, 2, 3 })
    {
        PolyphaseFir fir;
        fir.design (48000.0, 20640.0, ratio, 80);
        const auto& h = fir.getCoefficients();
        const auto taps = (long) fir.getNumTaps();

        std::size_t total = 0;
        for (const auto n : lengths)
            total += n;
        juce::Random random (23);
        std::vector<double> in (total * ratio), out (total);
        for (auto& x : in)
            x = random.nextDouble() * 2.0 - 1.0;
        // Beside 1e300 the ordinary samples are lost to rounding, so adding the products in
        // another order can give another sum. The comparison below is exact and would show it.
        in[7] = 1.0e300;
        in[40] = -3.0e-310;

        std::size_t start = 0;
        for (const auto n : lengths)
        {
            fir.process (in.data() + start * ratio, out.data() + start, n);
            start += n;
        }

        for (std::size_t i = 0; i < total; ++i)
        {
            auto expected = 0.0;
            for (long j = 0; j < taps; ++j)
            {
                // Signed, because the first windows reach back before the stream. With ratio 2 and
                // 82 taps, output 0 has k = j - 80: taps 0 to 79 meet zeros, and taps 80 and 81
                // meet samples 0 and 1.
                const auto k = (long) ((i + 1) * ratio) - taps + j;
                expected += h[(size_t) j] * (k >= 0 ? in[(size_t) k] : 0.0);
            }
            ASSERT_EQ (out[i], expected) << "ratio " << ratio << ", output " << i;
        }
    }
}

TEST (PolyphaseResamplerTest, HoldsEachSampleTwiceStartingWithTheFirst)
{
    PolyphaseResampler resampler;
    resampler.prepare (setupOf (48000.0, 16, 2));
    ASSERT_EQ (resampler.getFactor(), 2u);

    juce::AudioBuffer<double> in (2, 5), high (2, 32);
    for (int i = 0; i < 5; ++i)
    {
        in.setSample (0, i, 0.1 * (i + 1));
        in.setSample (1, i, -0.3 * (i + 1));
    }
    high.clear();
    high.setSize (2, 10, false, false, true);
    resampler.processFractional (in, high);

    for (int j = 0; j < 10; ++j)
    {
        // The expected value goes through float, since the held samples come out in single
        // precision. j / 2 is a whole-number division, so j = 4 and j = 5 both expect input sample
        // 2.
        EXPECT_EQ (high.getSample (0, j), (double) (float) (0.1 * (j / 2 + 1))) << j;
        EXPECT_EQ (high.getSample (1, j), (double) (float) (-0.3 * (j / 2 + 1))) << j;
    }
}

TEST (PolyphaseResamplerTest, DcSettlesAtOneAndAnImpulseComesOutTwentySamplesLate)
{
    juce::AudioBuffer<double> dc (2, 400), pulse (1, 400);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (dc.getWritePointer (c), 1.0, 400);
    pulse.clear();
    pulse.setSample (0, 10, 1.0);

    const auto settled = roundTrip (dc, 400, 400);
    // Starts at sample 100 to leave the filter time to fill with the constant.
    for (int c = 0; c < 2; ++c)
        for (int i = 100; i < 400; ++i)
            ASSERT_NEAR (settled.getSample (c, i), 1.0, 1.0e-6) << c << ":" << i;
    EXPECT_NEAR (settled.getSample (0, 5), 0.0, 1.0e-3) << "nothing before the filter's delay";

    const auto response = roundTrip (pulse, 400, 400);
    auto peakAt = 0;
    // Strictly greater, so the earliest of equal peaks is kept. The impulse is at 10, which puts
    // the accepted peak at 29 or 30.
    for (int i = 0; i < 400; ++i)
        if (std::abs (response.getSample (0, i)) > std::abs (response.getSample (0, peakAt)))
            peakAt = i;
    EXPECT_GE (peakAt - 10, 19);
    EXPECT_LE (peakAt - 10, 20);
}

TEST (PolyphaseResamplerTest, BlocksOfAnyLengthGiveWhatOneLongBlockGives)
{
    juce::Random random (17);
    juce::AudioBuffer<double> noise (2, 2000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2000; ++i)
            noise.setSample (c, i, random.nextDouble() * 2.0 - 1.0);

    const auto whole = roundTrip (noise, 2000, 2000);
    for (const auto block : { 1, 7, 333 })
    {
        const auto pieces = roundTrip (noise, block, 512);
        // Exact equality: a block of one sample must go through the same arithmetic as the single
        // block of 2000.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 2000; ++i)
                ASSERT_EQ (pieces.getSample (c, i), whole.getSample (c, i)) << block << " " << c << ":" << i;
    }
}
