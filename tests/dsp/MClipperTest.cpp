/*
 * Checks the clipper's static curve: unchanged below the knee, bent through it and flat at the
 * threshold, with a plain hard clip when the knee is off. One helper prepares and configures a
 * clipper, another sends the same samples through every channel and returns the first. Since the
 * expected values depend on the input sample alone, a whole sweep can go through as one block.
 */
#include "dsp/MClipper.h"

#include <gtest/gtest.h>

namespace
{
// The 3 dB knee is centred on the threshold and so reaches 1.5 dB to either side of it.
const double threshold = 0.7079457843841379; // -3 dB
const double kneeLow = 0.5956621435290105;   // -4.5 dB
const double kneeHigh = 0.8413951416451951;  // -1.5 dB

std::vector<double> clipped (MClipper& clipper, const std::vector<double>& input, int channels = 2)
{
    juce::AudioBuffer<double> buffer (channels, (int) input.size());
    for (int ch = 0; ch < channels; ++ch)
        for (size_t i = 0; i < input.size(); ++i)
            buffer.setSample (ch, (int) i, input[i]);

    clipper.process (buffer);

    std::vector<double> out;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Compares the first channel with the last; for a mono buffer that is the channel with
        // itself.
        EXPECT_EQ (buffer.getSample (0, i), buffer.getSample (channels - 1, i)) << "channels alike";
        out.push_back (buffer.getSample (0, i));
    }
    return out;
}

MClipper clipperAt (double thresholdDb, double kneeDb, bool knee = true)
{
    MClipper clipper;
    clipper.prepare (2);
    clipper.setThreshold (thresholdDb);
    clipper.setKnee (kneeDb);
    clipper.setKneeEnabled (knee);
    return clipper;
}

std::vector<double> sweep (double from, double to, int steps)
{
    std::vector<double> values;
    // Both ends are included, so the result has steps + 1 values.
    for (int i = 0; i <= steps; ++i)
        values.push_back (from + (to - from) * i / steps);
    return values;
}
} // namespace

TEST (MClipperTest, AMinusThreeDecibelThresholdWithAThreeDecibelKnee)
{
    auto clipper = clipperAt (-3.0, 3.0);
    const struct
    {
        double in, out;
    } cases[] = {
        { 0.5, 0.5 },        { kneeLow, kneeLow },    { 0.7, 0.67077011 }, // on the curve from the knee's
                                                                           // foot through the threshold
        { 0.8, 0.70475948 }, { kneeHigh, threshold }, { 0.9, threshold },  { 4.0, threshold },
        { -0.65, -0.65 },    { -0.9, -threshold },
    };

    std::vector<double> input;
    for (const auto& c : cases)
        input.push_back (c.in);
    const auto out = clipped (clipper, input);

    // The inputs at 0.7 and 0.8 lie inside the knee and come out below the threshold. From the
    // knee's top at 0.8414 upwards the output is the threshold itself, and negative inputs mirror
    // the positive ones.
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_NEAR (out[i], cases[i].out, 2.0e-7) << "x = " << cases[i].in;
}

TEST (MClipperTest, TheKneeRisesMonotonicallyAndStaysUnderTheThreshold)
{
    auto clipper = clipperAt (-3.0, 3.0);
    const auto out = clipped (clipper, sweep (kneeLow, kneeHigh, 2000));

    for (size_t i = 1; i < out.size(); ++i)
    {
        EXPECT_GE (out[i], out[i - 1]) << i;
        EXPECT_LE (out[i], threshold * (1.0 + 1.0e-6)) << i;
    }
    // The middle of 2001 values is an input of about 0.7185, already above the threshold of
    // 0.7079, yet the output must still be at least 0.01 below it.
    EXPECT_LT (out[out.size() / 2], threshold - 0.01) << "the knee bends before the threshold";
}

TEST (MClipperTest, WithoutTheKneeItIsAHardClip)
{
    for (const auto thresholdDb : { -3.0, 0.0, 6.0 })
    {
        auto clipper = clipperAt (thresholdDb, 3.0, false);
        const auto limit = std::pow (10.0, thresholdDb / 20.0);
        const auto input = sweep (-3.0, 3.0, 601);
        const auto out = clipped (clipper, input, 1);

        // The tolerance scales with the limit, which runs from about 0.708 at -3 dB to about 1.995
        // at 6 dB.
        for (size_t i = 0; i < input.size(); ++i)
            EXPECT_NEAR (out[i], juce::jlimit (-limit, limit, input[i]), limit * 1.0e-7)
                << "x = " << input[i] << " at " << thresholdDb << " dB";
    }
}

TEST (MClipperTest, AThresholdAtOrBelowMinus100DecibelsSilences)
{
    for (const auto thresholdDb : { -100.0, -140.0 })
    {
        auto clipper = clipperAt (thresholdDb, 3.0);
        // The output has to be exactly zero even with the knee switched on, and -100 dB itself
        // already counts as silence.
        for (const auto y : clipped (clipper, sweep (-2.0, 2.0, 40)))
            EXPECT_EQ (y, 0.0) << thresholdDb;
    }
}
