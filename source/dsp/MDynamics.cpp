#include "MDynamics.h"

#include <cmath>

MDynamics::MDynamics()
{
    update();
}

void MDynamics::prepare (const juce::dsp::ProcessSpec& setup)
{
    detector.prepare (setup);
    update();
    detector.reset();
}

void MDynamics::update()
{
    detector.setAttackTime (attackMs);
    detector.setReleaseTime (releaseMs);
}

double MDynamics::bandGain (double x)
{
    const auto level = detector.processSample (x);
    const auto levelDb = level > 0.0 ? std::max (20.0 * std::log10 (level), -100.0) : -100.0;

    // A ratio at or below 0 has no compression law (0 would make the slope infinite): unity.
    const auto e = ratio > 0.0 ? (float) (1.0 / ratio - 1.0) : 0.0f;
    const auto d = (float) (levelDb - thresholdDb);
    const auto h = (float) (kneeDb * 0.5);

    // Nothing below the knee, the quadratic knee around the threshold, the ratio above it.
    auto g = 0.0f;
    if (d <= -h)
        g = 0.0f;
    else if (d <= h)
        g = (d + h) * (d + h) * (e * 0.5f) / (float) kneeDb;
    else
        g = d * e;

    lastGainDb = g;
    return g <= -100.0f ? 0.0 : (double) std::pow (10.0f, g / 20.0f);
}
