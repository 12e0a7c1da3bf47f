/*
 * Clips each channel of a buffer in place, in two passes whose records live only for one block.
 * The first pass bends samples through the knee or cuts them at the threshold, noting how many dB
 * the input went over. The second pass clips what is still above the threshold and uses both
 * passes' records to size the leak.
 */
#include "MClipper.h"

#include <cmath>

namespace
{
double decibelsOf (double x)
{
    return x > 0.0 ? std::max (20.0 * std::log10 (x), -100.0) : -100.0;
}

double gainOf (double dB)
{
    // At -100 dB or below the gain is exactly 0, matching the floor of decibelsOf.
    return dB > -100.0 ? std::pow (10.0, dB / 20.0) : 0.0;
}
} // namespace

void MClipper::prepare (int numChannels)
{
    const auto channels = (size_t) juce::jmax (numChannels, 2);
    overshootA.assign (channels, 0.0);
    overshootB.assign (channels, 0.0);
    lastOver.assign (channels, 0.0);
}

void MClipper::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // Channels beyond those prepared for pass through unchanged.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) lastOver.size());
    const auto numSamples = buffer.getNumSamples();
    auto* const* channels = buffer.getArrayOfWritePointers();

    const auto threshold = gainOf (thresholdDb);
    const auto useKnee = kneeEnabled && kneeDb > -100.0;
    const auto kneeLow = gainOf (thresholdDb - kneeDb / 2.0);
    const auto kneeHigh = gainOf (thresholdDb + kneeDb / 2.0);
    const auto kneeWidth = kneeHigh - kneeLow;
    // Guards the division by kneeWidth, which is 0 when both edges fall to -100 dB or below.
    const auto hasKnee = useKnee && kneeHigh > kneeLow;

    std::fill (lastOver.begin(), lastOver.end(), 0.0);
    std::fill (overshootA.begin(), overshootA.end(), 0.0);
    std::fill (overshootB.begin(), overshootB.end(), 0.0);

    for (int i = 0; i < numSamples; ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = channels[ch][i];
            auto y = juce::jlimit (-threshold, threshold, x);

            // Only positive samples can reach the knee.
            if (hasKnee && x >= kneeLow && x <= kneeHigh)
            {
                const auto t = (float) ((x - kneeLow) / kneeWidth);
                // With control and end both at the threshold, the curve flattens out there: at 0
                // dB with a 10 dB knee, an input of 1.0 gives t = 0.36 and about 0.82.
                y = (double) quadraticBezier ((float) kneeLow, (float) threshold, (float) threshold, t);
            }

            if (y != x)
                lastOver[(size_t) ch] = decibelsOf (x) - thresholdDb;
            overshootA[(size_t) ch] = std::max (overshootA[(size_t) ch], lastOver[(size_t) ch]);
            channels[ch][i] = y;
        }
    }

    // Only what the knee's rounding left above the threshold is caught here.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Still holds the first pass's last overshoot, so recordB can take it up before anything
        // clips here.
        auto& over = lastOver[(size_t) ch];
        auto& recordB = overshootB[(size_t) ch];
        const auto recordA = overshootA[(size_t) ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = channels[ch][i];
            auto y = juce::jlimit (-threshold, threshold, x);

            if (y != x)
            {
                over = decibelsOf (x) - thresholdDb;
                recordB = std::max (recordB, over);
                const auto r = juce::jlimit (1.0f, 6.0f, (float) (recordB + recordA));
                // Maps 1 to 6 dB onto -75 to -50 dB: a sum of 3 leaks at -65 dB, about 0.00056 of
                // x.
                const auto leakDb = (r - 1.0f) * 25.0f / 5.0f - 75.0f;
                const auto leak = std::pow (10.0f, leakDb / 20.0f);
                y = y + leak * x;
            }
            else
            {
                recordB = std::max (recordB, over);
            }

            channels[ch][i] = y;
        }
    }
}
