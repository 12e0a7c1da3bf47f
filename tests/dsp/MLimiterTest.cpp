/*
 * Drives a stereo limiter with a 997 Hz sine and compares its output peaks with the threshold, the
 * input and other block sizes; further tests read the make-up gain and the settings of the two
 * stages directly. limiterAt sets the public fields before prepare, and limitedPeak then streams
 * half a second through process. Both peak helpers share one sine and one counting window, which
 * is what allows exact comparisons between them.
 */
#include "dsp/MLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
std::unique_ptr<MLimiter> limiterAt (double rate, double thresholdDb, double releaseMs = 10.0)
{
    auto limiter = std::make_unique<MLimiter>();
    limiter->thresholdDb = thresholdDb;
    limiter->releaseMs = releaseMs;
    limiter->prepare ({rate, 4096, 2});
    return limiter;
}

// The index counts from the start of the signal, so the phase runs on across block borders.
double sine (double amplitude, int index, double rate)
{
    return amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * index / rate);
}

// Leaves out the first 100 ms so the stages can settle; at 48 kHz, samples 4800 to 23999 count.
bool counts (int index, double rate)
{
    return index >= (int) (0.1 * rate) && index < (int) (0.5 * rate);
}

// The peak of a sine's samples from 100 ms to 500 ms.
double sinePeak (double amplitude, double rate)
{
    auto peak = 0.0;
    for (int i = 0; i < (int) (0.5 * rate); ++i)
        if (counts (i, rate))
            peak = std::max (peak, std::abs (sine (amplitude, i, rate)));
    return peak;
}

// The same peak after the limiter, fed in blocks.
double limitedPeak (MLimiter& limiter, double amplitude, int blockSize)
{
    const auto rate = limiter.sampleRate;
    const auto total = (int) (0.5 * rate);
    juce::AudioBuffer<double> buffer (2, blockSize);
    auto peak = 0.0;

    // The last block may run past the total: at 48 kHz, 512-sample blocks make 47 blocks or 24064
    // samples, and counts drops the final 64.
    for (int start = 0; start < total; start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, sine (amplitude, start + i, rate));

        juce::dsp::AudioBlock<double> block (buffer);
        limiter.process (juce::dsp::ProcessContextReplacing<double> (block));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (counts (start + i, rate))
                    peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
    }
    return peak;
}
} // namespace

TEST (MLimiter, MakeUpGain)
{
    struct Case
    {
        double thresholdDb, makeUp;
    };
    // 10^0.1875 for the 4:1 stage, times the inverse of the threshold; none at +100 dB or above.
    for (const auto& c :
         {Case{-3.0, 2.175}, Case{0.0, 1.5399}, Case{-12.0, 6.1306}, Case{6.0, 0.7718}, Case{100.0, 0.0}})
    {
        auto limiter = limiterAt (48000.0, c.thresholdDb);
        EXPECT_NEAR (limiter->outputGain.getTargetValue(), c.makeUp, 5e-4) << c.thresholdDb;
        EXPECT_EQ (limiter->outputGain.getCurrentValue(), limiter->outputGain.getTargetValue());
    }
}

TEST (MLimiter, MakeUpRampsOverAMillisecondAfterReset)
{
    for (auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        auto limiter = limiterAt (rate, 0.0);
        limiter->thresholdDb = -6.0;
        limiter->update();

        // At 44.1 kHz this is 44 samples: the ramp must still run after 43 and end on the next
        // one.
        const auto oneMs = (int) std::floor (rate * 0.001);
        limiter->outputGain.skip (oneMs - 1);
        EXPECT_TRUE (limiter->outputGain.isSmoothing()) << rate;
        limiter->outputGain.skip (1);
        EXPECT_FALSE (limiter->outputGain.isSmoothing()) << rate;
        EXPECT_NEAR (limiter->outputGain.getCurrentValue(), std::pow (10.0, 0.1875 + 0.3), 1e-3);
    }
}

TEST (MLimiter, StagesFollowTheSettings)
{
    // The threshold and release given here show up in the second stage only; the first keeps its
    // own values.
    auto limiter = limiterAt (48000.0, -4.5, 25.0);
    EXPECT_EQ (limiter->stage1.thresholdDb, -1.0);
    EXPECT_EQ (limiter->stage1.ratio, 4.0);
    EXPECT_EQ (limiter->stage1.ballistics.attackMs, 2.0);
    EXPECT_EQ (limiter->stage1.ballistics.releaseMs, 200.0);
    EXPECT_EQ (limiter->stage2.thresholdDb, -4.5);
    EXPECT_EQ (limiter->stage2.ratio, 1000.0);
    EXPECT_EQ (limiter->stage2.ballistics.attackMs, 0.001);
    // At 48 kHz a sample lasts about 0.021 ms, some twenty times this attack, so the coefficient
    // is close to zero.
    EXPECT_LT (limiter->stage2.ballistics.attackCoef, 1.0e-5);
    EXPECT_EQ (limiter->stage2.ballistics.releaseMs, 25.0);
    EXPECT_EQ (limiter->stage1.mode, MCompressor::compress);
    EXPECT_EQ (limiter->stage2.mode, MCompressor::compress);
}

TEST (MLimiter, HoldsPeaksAtTheThreshold)
{
    for (auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
        for (auto thresholdDb : {-1.0, -6.0, -12.0})
        {
            auto limiter = limiterAt (rate, thresholdDb);
            const auto peak = limitedPeak (*limiter, 2.0, 512);
            const auto ceiling = std::pow (10.0, thresholdDb / 20.0);
            EXPECT_LE (peak, ceiling * 1.01) << rate << " threshold " << thresholdDb;
            // The lower bound catches too much reduction: at -6 dB the peak must lie between about
            // 0.451 and 0.506.
            EXPECT_GT (peak, ceiling * 0.9) << rate << " threshold " << thresholdDb;
        }
}

TEST (MLimiter, QuietSignalsPassUnchanged)
{
    for (auto blockSize : {1, 7, 64, 512, 4096})
    {
        auto limiter = limiterAt (48000.0, -6.0);
        const auto amplitude = std::pow (10.0, -30.0 / 20.0);
        // Exact equality needs a gain of exactly 1 from both stages, and it would fail if process
        // applied outputGain, about 3.07 at this threshold.
        EXPECT_EQ (limitedPeak (*limiter, amplitude, blockSize), sinePeak (amplitude, 48000.0)) << blockSize;
    }
}

TEST (MLimiter, BlockSizesGiveTheSameResult)
{
    auto reference = 0.0;
    // 512 comes first because it sets the reference that the other sizes must match to the last
    // bit.
    for (auto blockSize : {512, 1, 7, 64, 4096})
    {
        auto limiter = limiterAt (44100.0, -9.0);
        const auto peak = limitedPeak (*limiter, 1.5, blockSize);
        if (blockSize == 512)
            reference = peak;
        EXPECT_EQ (peak, reference) << blockSize;
    }
}
