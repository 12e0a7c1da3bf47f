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
