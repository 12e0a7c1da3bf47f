#include "MLevelDetector.h"

#include <cmath>

void MLevelDetector::prepare (const juce::dsp::ProcessSpec& setup)
{
    ballistics.prepare (setup.sampleRate);
    reset();
}

double MLevelDetector::processSample (double x)
{
    const auto rms = ballistics.levelType == MBallisticsFilter::rmsLevel;
    const auto in = rms ? x * x : std::abs (x);
    const auto coef = in > (double) state ? ballistics.attackCoef : ballistics.releaseCoef;
    const auto y = ((double) state - in) * coef + in;
    state = (float) y;
    return rms ? std::sqrt (y) : y;
}

void MLevelDetector::processEnvelope (const double* x, double* envelope, int n)
{
    const auto rms = ballistics.levelType == MBallisticsFilter::rmsLevel;
    const auto attack = ballistics.attackCoef, release = ballistics.releaseCoef;
    auto s = state;

    for (int i = 0; i < n; ++i)
    {
        const auto v = std::isfinite (x[i]) ? x[i] : 0.0;
        const auto in = rms ? v * v : std::abs (v);
        const auto coef = in > (double) s ? attack : release;
        const auto y = ((double) s - in) * coef + in;
        s = (float) y;
        envelope[i] = y;
    }

    state = s;
}
