// The straightforward form of the band gain computer, kept to check the fast one against.

#include "dsp/MDynamics.h"

#include <cmath>

MDynamics::MDynamics()
{
    update();
}

void MDynamics::prepare (const juce::dsp::ProcessSpec& setup)
{
    detector.prepare (setup);
    update();
    // Clears the detector last, so the first block starts from no level.
    detector.reset();
}

void MDynamics::update()
{
    detector.setAttackTime (attackMs);
    detector.setReleaseTime (releaseMs);
}

// Advances the detector by one sample, so it must be called once per input sample and in order.
double MDynamics::bandGain (double x)
{
    const auto level = detector.processSample (x);
    const auto levelDb = level > 0.0 ? std::max (20.0 * std::log10 (level), -100.0) : -100.0;

    const auto e = ratio > 0.0 ? (float) (1.0 / ratio - 1.0) : 0.0f;
    const auto d = (float) (levelDb - thresholdDb);
    const auto h = (float) (kneeDb * 0.5);

    // Nothing below the knee, the quadratic knee around the threshold, the ratio above it.
    auto g = 0.0f;
    // The pieces meet at the knee's ends. With ratio 4 and a 6 dB knee, the gain is 0 at d = -3,
    // -0.5625 dB at 0 and -2.25 dB at 3, which equals 3 * -0.75. With a knee of 0 the middle case
    // cannot be reached, so there is no division by zero.
    if (d <= -h)
        g = 0.0f;
    else if (d <= h)
        g = (d + h) * (d + h) * (e * 0.5f) / (float) kneeDb;
    else
        g = d * e;

    lastGainDb = g;
    return g <= -100.0f ? 0.0 : (double) std::pow (10.0f, g / 20.0f);
}

double MDynamics::gainDbSum (const double* x, int n)
{
    auto sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // A NaN or infinity would stay in the detector's state, so it goes in as silence and still
        // counts as one step of time.
        const auto gain = bandGain (std::isfinite (x[i]) ? x[i] : 0.0);
        // The gain is summed in decibels with a closed gain counted as -100, so dividing the sum
        // by n gives the mean reduction.
        sum += gain > 0.0 ? std::max (20.0 * std::log10 (gain), -100.0) : -100.0;
    }
    return sum;
}

void MDynamics::gainDbSums (MDynamics& a, const double* xa, double& sumA, MDynamics& b, const double* xb,
                            double& sumB, int n)
{
    sumA = a.gainDbSum (xa, n);
    sumB = b.gainDbSum (xb, n);
}

void MDynamics::gainDbSums (MDynamics* const* computers, const double* const* x, double* sums, int count,
                            int n)
{
    for (int d = 0; d < count; ++d)
        sums[d] = computers[d]->gainDbSum (x[d], n);
}
