#include "MLevelDetector.h"

#include "dsp/FastMath.h"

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
    auto first = 0;

#if defined(__SSE2__)
    // Two detectors to a register, each lane the scalar step's own arithmetic.
    constexpr int most = maxSideBySide / 2;
    __m128d rmsMask[most], attack[most], release[most], state[most];
    const auto pairs = count / 2;

    for (int p = 0; p < pairs; ++p)
    {
        const Step a (*detectors[2 * p]), b (*detectors[2 * p + 1]);
        rmsMask[p] = _mm_castsi128_pd (_mm_set_epi64x (b.rms ? -1 : 0, a.rms ? -1 : 0));
        attack[p] = _mm_set_pd (b.attack, a.attack);
        release[p] = _mm_set_pd (b.release, a.release);
        state[p] = _mm_set_pd ((double) detectors[2 * p + 1]->state, (double) detectors[2 * p]->state);
    }

    const auto signBit = _mm_set1_pd (-0.0);
    const auto zero = _mm_setzero_pd();

    for (int i = 0; i < n; ++i)
        for (int p = 0; p < pairs; ++p)
        {
            const auto in = _mm_loadh_pd (_mm_load_sd (x[2 * p] + i), x[2 * p + 1] + i);
            // x - x is 0 only where x is finite.
            const auto v = _mm_and_pd (_mm_cmpeq_pd (_mm_sub_pd (in, in), zero), in);
            const auto level = fastmath::select (rmsMask[p], _mm_mul_pd (v, v), _mm_andnot_pd (signBit, v));
            const auto coef = fastmath::select (_mm_cmpgt_pd (level, state[p]), attack[p], release[p]);
            const auto y = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (state[p], level), coef), level);
            state[p] = _mm_cvtps_pd (_mm_cvtpd_ps (y));
            _mm_storel_pd (envelopes[2 * p] + i, y);
            _mm_storeh_pd (envelopes[2 * p + 1] + i, y);
        }

    for (int p = 0; p < pairs; ++p)
    {
        const auto narrowed = _mm_cvtpd_ps (state[p]);
        detectors[2 * p]->state = _mm_cvtss_f32 (narrowed);
        detectors[2 * p + 1]->state = _mm_cvtss_f32 (_mm_shuffle_ps (narrowed, narrowed, 1));
    }

    first = 2 * pairs;
#endif

    for (int d = first; d < count; ++d)
        detectors[d]->processEnvelope (x[d], envelopes[d], n);
}
