/*
 * Smooths samples into an envelope level, one value out per sample in. Each input is squared or
 * rectified, then a one-pole filter moves the detector's float state towards it, with one
 * coefficient for rising and another for falling levels. processSample() returns an amplitude,
 * while the block forms go through Step, or through vector lanes with its arithmetic, and leave
 * rms envelopes squared. Each path starts from the stored state and writes it back, so a stream
 * can change paths between calls.
 */
#include "MLevelDetector.h"

#include "dsp/FastMath.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <cmath>

void MLevelDetector::prepare (const juce::dsp::ProcessSpec& setup)
{
    ballistics.prepare (setup.sampleRate);
    reset();
}

// The coefficient is the share of the old distance that remains: 0 jumps to the input, 1 holds the
// state. From state 0 in peak mode, x = 0.5 with an attack coefficient of 0.9 gives (0 - 0.5) *
// 0.9 + 0.5 = 0.05. In rms mode the input is 0.25, y is 0.025 and the result is its root, about
// 0.158.
double MLevelDetector::processSample (double x)
{
    const auto rms = ballistics.levelType == MBallisticsFilter::rmsLevel;
    const auto in = rms ? x * x : std::abs (x);
    const auto coef = in > (double) state ? ballistics.attackCoef : ballistics.releaseCoef;
    const auto y = ((double) state - in) * coef + in;
    // The next step starts from this rounded value, while the caller gets y in double precision.
    // The block forms round at the same point; without that their envelopes would drift from
    // these.
    state = (float) y;
    return rms ? std::sqrt (y) : y;
}

namespace
{
// One envelope step; what processSample returns before its square root.
struct Step
{
    // Lets processEnvelopes declare a fixed array of steps and fill in just the entries it uses.
    Step() = default;
    explicit Step (const MLevelDetector& d)
        : rms (d.ballistics.levelType == MBallisticsFilter::rmsLevel)
        , attack (d.ballistics.attackCoef)
        , release (d.ballistics.releaseCoef)
    {
    }

    double operator() (double x, float& state) const
    {
        // A NaN taken into the recursion would stay in the state for good. As zero, a non-finite
        // sample just lets the level fall at the release rate.
        const auto v = std::isfinite (x) ? x : 0.0;
        const auto in = rms ? v * v : std::abs (v);
        const auto coef = in > (double) state ? attack : release;
        const auto y = ((double) state - in) * coef + in;
        state = (float) y;
        return y;
    }

    bool rms = true;
    double attack = 0.0, release = 0.0;
};

#if defined(__SSE2__)
// Works bit by bit, so each lane of the mask must be all ones or all zeros.
__attribute__ ((target ("avx2"), always_inline)) inline __m256d selectFour (__m256d mask, __m256d a,
                                                                            __m256d b)
{
    return _mm256_or_pd (_mm256_and_pd (mask, a), _mm256_andnot_pd (mask, b));
}

// Four detectors to a register where the processor has AVX2, and two more in a two-lane
// register, all in one pass; every lane does the scalar step's arithmetic. `state` holds each
// detector's state on the way in and out.
// The counts are template arguments, so that the levels stay in registers from step to step.
template<int quads, bool withPair>
__attribute__ ((target ("avx2"))) void
envelopesInFours (const Step* steps, float* state, const double* const* inputs, double* const* outputs, int n)
{
    constexpr int most = quads > 0 ? quads : 1;
    constexpr int count = 4 * quads + (withPair ? 2 : 0);
    __m256d rmsMask[most], attack[most], release[most], level[most];
    __m128d pairRms {}, pairAttack {}, pairRelease {}, pairLevel {};
    // In locals, so that the stores of envelopes cannot be taken to change them.
    const double* x[count];
    double* envelopes[count];
    for (int d = 0; d < count; ++d)
    {
        x[d] = inputs[d];
        envelopes[d] = outputs[d];
    }

    for (int q = 0; q < quads; ++q)
    {
        const auto* s = steps + 4 * q;
        // The set intrinsics take the highest lane first, so s[3] leads and detector 4 * q lands
        // in lane 0, where the loads and stores below expect it.
        rmsMask[q] = _mm256_castsi256_pd (
            _mm256_set_epi64x (s[3].rms ? -1 : 0, s[2].rms ? -1 : 0, s[1].rms ? -1 : 0, s[0].rms ? -1 : 0));
        attack[q] = _mm256_set_pd (s[3].attack, s[2].attack, s[1].attack, s[0].attack);
        release[q] = _mm256_set_pd (s[3].release, s[2].release, s[1].release, s[0].release);
        level[q] = _mm256_set_pd ((double) state[4 * q + 3], (double) state[4 * q + 2],
                                  (double) state[4 * q + 1], (double) state[4 * q]);
    }

    const auto p0 = 4 * quads;
    if (withPair)
    {
        pairRms = _mm_castsi128_pd (_mm_set_epi64x (steps[p0 + 1].rms ? -1 : 0, steps[p0].rms ? -1 : 0));
        pairAttack = _mm_set_pd (steps[p0 + 1].attack, steps[p0].attack);
        pairRelease = _mm_set_pd (steps[p0 + 1].release, steps[p0].release);
        pairLevel = _mm_set_pd ((double) state[p0 + 1], (double) state[p0]);
    }

    const auto signBit = _mm256_set1_pd (-0.0);
    const auto zero = _mm256_setzero_pd();

    // Each step needs the level left by the sample before, so the lanes run across detectors and
    // not along time.
    for (int i = 0; i < n; ++i)
    {
        for (int q = 0; q < quads; ++q)
        {
            const auto d = 4 * q;
            const auto low = _mm_loadh_pd (_mm_load_sd (x[d] + i), x[d + 1] + i);
            const auto high = _mm_loadh_pd (_mm_load_sd (x[d + 2] + i), x[d + 3] + i);
            const auto in = _mm256_insertf128_pd (_mm256_castpd128_pd256 (low), high, 1);
            // For a NaN or an infinity the difference is NaN, the ordered comparison fails and the
            // mask clears the lane to zero, as Step does with its isfinite test.
            const auto v = _mm256_and_pd (_mm256_cmp_pd (_mm256_sub_pd (in, in), zero, _CMP_EQ_OQ), in);
            const auto magnitude =
                selectFour (rmsMask[q], _mm256_mul_pd (v, v), _mm256_andnot_pd (signBit, v));
            const auto coef =
                selectFour (_mm256_cmp_pd (magnitude, level[q], _CMP_GT_OS), attack[q], release[q]);
            const auto y =
                _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (level[q], magnitude), coef), magnitude);
            // Rounds through float and back, as the scalar state does; the envelopes stored below
            // keep the unrounded y.
            level[q] = _mm256_cvtps_pd (_mm256_cvtpd_ps (y));
            const auto yLow = _mm256_castpd256_pd128 (y), yHigh = _mm256_extractf128_pd (y, 1);
            _mm_storel_pd (envelopes[d] + i, yLow);
            _mm_storeh_pd (envelopes[d + 1] + i, yLow);
            _mm_storel_pd (envelopes[d + 2] + i, yHigh);
            _mm_storeh_pd (envelopes[d + 3] + i, yHigh);
        }

        if (withPair)
        {
            const auto in = _mm_loadh_pd (_mm_load_sd (x[p0] + i), x[p0 + 1] + i);
            const auto v = _mm_and_pd (_mm_cmpeq_pd (_mm_sub_pd (in, in), _mm_setzero_pd()), in);
            const auto magnitude =
                fastmath::select (pairRms, _mm_mul_pd (v, v), _mm_andnot_pd (_mm_set1_pd (-0.0), v));
            const auto coef = fastmath::select (_mm_cmpgt_pd (magnitude, pairLevel), pairAttack, pairRelease);
            const auto y = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (pairLevel, magnitude), coef), magnitude);
            pairLevel = _mm_cvtps_pd (_mm_cvtpd_ps (y));
            _mm_storel_pd (envelopes[p0] + i, y);
            _mm_storeh_pd (envelopes[p0 + 1] + i, y);
        }
    }

    for (int q = 0; q < quads; ++q)
    {
        alignas (16) float narrowed[4];
        // The levels already hold float values, so this narrowing loses nothing.
        _mm_store_ps (narrowed, _mm256_cvtpd_ps (level[q]));
        for (int k = 0; k < 4; ++k)
            state[4 * q + k] = narrowed[k];
    }

    if (withPair)
    {
        alignas (16) float narrowed[4];
        _mm_store_ps (narrowed, _mm_cvtpd_ps (pairLevel));
        state[p0] = narrowed[0];
        state[p0 + 1] = narrowed[1];
    }
}

// Asked once as the library loads, before any block.
const bool hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2"));
#endif
} // namespace

// In rms mode the envelope stays a mean square, so a caller taking decibels uses 10 * log10 and
// needs no root. The settings are copied once and hold for the whole block.
void MLevelDetector::processEnvelope (const double* x, double* envelope, int n)
{
    const Step step (*this);
    auto s = state;

    for (int i = 0; i < n; ++i)
        envelope[i] = step (x[i], s);

    state = s;
}

// Interleaves two independent recursions, so the processor can overlap their steps instead of
// waiting on one chain. The detectors must be different objects: with the same one twice, both
// copies would start from one state and the second would overwrite the first.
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
    // Detectors past the limit get no envelope and keep their state, so larger sets have to be
    // split by the caller.
    count = juce::jmin (count, maxSideBySide);
    auto first = 0;

#if defined(__SSE2__)
    if (hasAvx2 && count >= 4)
    {
        Step steps[maxSideBySide] = {};
        float states[maxSideBySide];
        // With 11 detectors there are 2 quads and, as 11 % 4 is 3, a pair: 10 are joined, the
        // switch key is 2 * 2 + 1 = 5, and one detector is left for the scalar loop.
        const auto quads = count / 4;
        const auto withPair = count % 4 >= 2;
        const auto joined = 4 * quads + (withPair ? 2 : 0);

        for (int d = 0; d < joined; ++d)
        {
            steps[d] = Step (*detectors[d]);
            states[d] = detectors[d]->state;
        }

        // Turns the run-time counts into template arguments. Each key that count can produce needs
        // its own case, since the default computes no envelopes.
        switch (2 * quads + (withPair ? 1 : 0))
        {
            case 2:
                envelopesInFours<1, false> (steps, states, x, envelopes, n);
                break;
            case 3:
                envelopesInFours<1, true> (steps, states, x, envelopes, n);
                break;
            case 4:
                envelopesInFours<2, false> (steps, states, x, envelopes, n);
                break;
            case 5:
                envelopesInFours<2, true> (steps, states, x, envelopes, n);
                break;
            case 6:
                envelopesInFours<3, false> (steps, states, x, envelopes, n);
                break;
            case 7:
                envelopesInFours<3, true> (steps, states, x, envelopes, n);
                break;
            case 8:
                envelopesInFours<4, false> (steps, states, x, envelopes, n);
                break;
            default:
                break;
        }

        for (int d = 0; d < joined; ++d)
            detectors[d]->state = states[d];

        for (int d = joined; d < count; ++d)
            detectors[d]->processEnvelope (x[d], envelopes[d], n);
        return;
    }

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
        // The odd detector of a pair sits in the high lane.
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
        // The shuffle brings the second float down to the lowest place, the one _mm_cvtss_f32
        // reads.
        detectors[2 * p + 1]->state = _mm_cvtss_f32 (_mm_shuffle_ps (narrowed, narrowed, 1));
    }

    first = 2 * pairs;
#endif

    // Takes the odd detector left after the pairs, or all of them where SSE2 is absent and first
    // is still 0.
    for (int d = first; d < count; ++d)
        detectors[d]->processEnvelope (x[d], envelopes[d], n);
}
