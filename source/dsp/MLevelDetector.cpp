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

namespace
{
// One envelope step; what processSample returns before its square root.
struct Step
{
    explicit Step (const MLevelDetector& d)
        : rms (d.ballistics.levelType == MBallisticsFilter::rmsLevel)
        , attack (d.ballistics.attackCoef)
        , release (d.ballistics.releaseCoef)
    {
    }

    double operator() (double x, float& state) const
    {
        const auto v = std::isfinite (x) ? x : 0.0;
        const auto in = rms ? v * v : std::abs (v);
        const auto coef = in > (double) state ? attack : release;
        const auto y = ((double) state - in) * coef + in;
        state = (float) y;
        return y;
    }

    bool rms;
    double attack, release;
};
} // namespace

void MLevelDetector::processEnvelope (const double* x, double* envelope, int n)
{
    const Step step (*this);
    auto s = state;

    for (int i = 0; i < n; ++i)
        envelope[i] = step (x[i], s);

    state = s;
}

void MLevelDetector::processEnvelopes (MLevelDetector& a, const double* xa, double* envelopeA,
                                       MLevelDetector& b, const double* xb, double* envelopeB, int n)
{
    const Step stepA (a), stepB (b);
    auto sa = a.state, sb = b.state;

    for (int i = 0; i < n; ++i)
    {
        envelopeA[i] = stepA (xa[i], sa);
        envelopeB[i] = stepB (xb[i], sb);
    }

    a.state = sa;
    b.state = sb;
}

void MLevelDetector::processEnvelopes (MLevelDetector* const* detectors, const double* const* x,
                                       double* const* envelopes, int count, int n)
{
    count = juce::jmin (count, maxSideBySide);
    bool rms[maxSideBySide];
    double attack[maxSideBySide], release[maxSideBySide];
    float state[maxSideBySide];

    for (int d = 0; d < count; ++d)
    {
        const Step step (*detectors[d]);
        rms[d] = step.rms;
        attack[d] = step.attack;
        release[d] = step.release;
        state[d] = detectors[d]->state;
    }

    for (int i = 0; i < n; ++i)
        for (int d = 0; d < count; ++d)
        {
            const auto v = std::isfinite (x[d][i]) ? x[d][i] : 0.0;
            const auto in = rms[d] ? v * v : std::abs (v);
            const auto coef = in > (double) state[d] ? attack[d] : release[d];
            const auto y = ((double) state[d] - in) * coef + in;
            state[d] = (float) y;
            envelopes[d][i] = y;
        }

    for (int d = 0; d < count; ++d)
        detectors[d]->state = state[d];
}
