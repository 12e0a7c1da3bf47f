#include "K_726.h"

#include "dsp/FastMath.h"
#include "processor/ProcessWideSettings.h"

#include <cfloat>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// The sine fold's output for silence before the blocker, so a fresh stage starts settled.
constexpr double settledBlockerState = -0.2590427;
constexpr double rampSeconds = 0.6;

static_assert (std::atomic<double>::is_always_lock_free, "the audio thread must never wait for a drive");
} // namespace

K_726::K_726 (stk::DSPContext& owner)
    : dcBlock { stk::OnePoleLP (owner), stk::OnePoleLP (owner) }
{
    for (auto& blocker : dcBlock)
        blocker.setState (settledBlockerState);
}

//==============================================================================
void K_726::setDrive (float x)
{
    const auto driven = x > 0.0001f;
    targetDrive.store (driven ? juce::jmin (1.0f, x) : 0.0f, std::memory_order_relaxed);
    processFn.store (driven ? &processDriven : &processBypassed, std::memory_order_relaxed);
}

void K_726::setMode (int newMode)
{
    if (newMode == mode)
        return;

    if (newMode == 1)
        curveFn.store (&sineFold, std::memory_order_relaxed);
    else if (newMode == 0)
        curveFn.store (&cubic, std::memory_order_relaxed);

    mode = newMode;
}

void K_726::setDcCutoff (float hz)
{
    if (! (hz >= 0.0f) || ! std::isfinite (hz))
        return;

    driveDcCutoffGlobal.store (hz, std::memory_order_relaxed);
    setDcCoefficients (hz);
}

void K_726::setDcCoefficients (double hz)
{
    for (auto& blocker : dcBlock)
        blocker.setCutoff (hz);
}

void K_726::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = (int) setup.sampleRate;
    setDcCoefficients (driveDcCutoffGlobal.load (std::memory_order_relaxed));

    driveRamp.reset ((int) std::floor (sampleRate * rampSeconds));
    driveRamp.setCurrentAndTargetValue (targetDrive.load (std::memory_order_relaxed));
}

//==============================================================================
void K_726::processSample (double& sample, int channel)
{
    // The target only changes through setDrive; an unchanged one leaves a running ramp alone.
    driveRamp.setTargetValue (targetDrive.load (std::memory_order_relaxed));

    const auto df = (float) driveRamp.getNextValue();
    // Limited to the float range so an overflow cannot turn the sine fold's state into NaN.
    const auto in = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, df * sample);
    const auto wet = curveFn.load (std::memory_order_relaxed) (*this, in, channel);
    sample = wet + (1.0f - df) * sample;
}

void K_726::bypassSample (double&, int) {}

namespace
{
// The soft clipper 1.5 c - 0.5 c^3, three times over; a third is multiplied, not divided by.
inline double cubicOf (double x)
{
    constexpr double third = 1.0 / 3.0;
    auto c = juce::jlimit (-1.0f, 1.0f, (float) x);

    for (int pass = 0; pass < 3; ++pass)
    {
        const auto squared = c * c;
        c = (float) ((1.0 - squared * third) * (c * 1.5));
    }

    return c * cubicCurveGainGlobal;
}
} // namespace

double K_726::cubicCurve (double x, int) const
{
    return cubicOf (x);
}

namespace
{
constexpr float foldOffset = 0.1f;

// The sine fold's three folds before its blocker, in single precision, one sample at a time.
// The library's sine: the block form's own sine differs from it in the last bit now and then,
// and a stage run sample by sample stays exactly as it was.
inline float foldsOf (float x)
{
    auto y = std::sin (x);
    const auto y2 = y * y;
    const auto y4 = y2 * y2;
    y = y4 * y4 + y - foldOffset;

    y = std::sin (y);
    const auto z2 = y * y;
    y = z2 * z2 + y - foldOffset;

    y = std::sin (y);
    return y * y + y - foldOffset;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define K530_AVX2_PATHS 1
// foldBlock's loop with four double lanes and fused multiply-adds, for processors that have
// them. It rounds differently from the two-lane form only far below a float's precision.
// The sines of four doubles that hold floats, each rounded to a float.
__attribute__ ((target ("avx2,fma"))) inline __m128 sineOfFloatsAvx2 (__m256d v)
{
    const auto& c = fastmath::sinSeries;
    const auto magic = _mm256_set1_pd (6755399441055744.0);
    const auto shifted = _mm256_fmadd_pd (v, _mm256_set1_pd (fastmath::sinInversePi), magic);
    const auto k = _mm256_sub_pd (shifted, magic);
    const auto r = _mm256_fnmadd_pd (k, _mm256_set1_pd (fastmath::sinPiLow),
                                     _mm256_fnmadd_pd (k, _mm256_set1_pd (fastmath::sinPiHigh), v));
    const auto z = _mm256_mul_pd (r, r);
    const auto z2 = _mm256_mul_pd (z, z);
    const auto z4 = _mm256_mul_pd (z2, z2);
    const auto c01 = _mm256_fmadd_pd (_mm256_set1_pd (c[1]), z, _mm256_set1_pd (c[0]));
    const auto c23 = _mm256_fmadd_pd (_mm256_set1_pd (c[3]), z, _mm256_set1_pd (c[2]));
    const auto c45 = _mm256_fmadd_pd (_mm256_set1_pd (c[5]), z, _mm256_set1_pd (c[4]));
    const auto c67 = _mm256_fmadd_pd (_mm256_set1_pd (c[7]), z, _mm256_set1_pd (c[6]));
    const auto p = _mm256_fmadd_pd (z4, _mm256_fmadd_pd (z2, c67, c45), _mm256_fmadd_pd (z2, c23, c01));
    const auto sign = _mm256_slli_epi64 (_mm256_castpd_si256 (shifted), 63);
    return _mm256_cvtpd_ps (_mm256_xor_pd (_mm256_mul_pd (r, p), _mm256_castsi256_pd (sign)));
}

// Four floats' sines, each worked in double and rounded.
__attribute__ ((target ("avx2,fma"))) inline __m128 sineAvx2 (__m128 x)
{
    return sineOfFloatsAvx2 (_mm256_cvtps_pd (x));
}

// Lanes with arguments beyond the sine's range, or NaN: the scalar form handles those.
__attribute__ ((target ("avx2,fma"))) inline __m256d outsideSineAvx2 (const double* values)
{
    const auto magnitude = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffll));
    return _mm256_cmp_pd (_mm256_and_pd (_mm256_loadu_pd (values), magnitude),
                          _mm256_set1_pd (fastmath::sinLimit), _CMP_NLE_UQ);
}

// The folds of whole groups of four, one fold at a time over all of them: each pass's groups are
// independent, so their long chains of dependent steps overlap. The values hold floats already,
// so the first sine takes them as they lie. Stops before the first group with an argument out of
// range and returns how many values it folded.
__attribute__ ((target ("avx2,fma"))) int foldBlockAvx2 (double* values, int n)
{
    constexpr int most = 256;
    alignas (16) float between[most];
    const auto offset = _mm_set1_ps (foldOffset);

    auto done = 0;
    while (done + 4 <= n)
    {
        auto* x = values + done;
        const auto length = juce::jmin (most, n - done);
        auto m = 0;
        for (; m + 4 <= length; m += 4)
        {
            if (_mm256_movemask_pd (outsideSineAvx2 (x + m)) != 0)
                break;
            const auto y = sineOfFloatsAvx2 (_mm256_loadu_pd (x + m));
            const auto y2 = _mm_mul_ps (y, y);
            const auto y4 = _mm_mul_ps (y2, y2);
            _mm_store_ps (between + m, _mm_sub_ps (_mm_add_ps (_mm_mul_ps (y4, y4), y), offset));
        }

        for (int k = 0; k < m; k += 4)
        {
            const auto y = sineAvx2 (_mm_load_ps (between + k));
            const auto y2 = _mm_mul_ps (y, y);
            _mm_store_ps (between + k, _mm_sub_ps (_mm_add_ps (_mm_mul_ps (y2, y2), y), offset));
        }

        for (int k = 0; k < m; k += 4)
        {
            const auto y = sineAvx2 (_mm_load_ps (between + k));
            _mm256_storeu_pd (x + k,
                              _mm256_cvtps_pd (_mm_sub_ps (_mm_add_ps (_mm_mul_ps (y, y), y), offset)));
        }

        done += m;
        if (m < length - length % 4)
            break;
    }
    return done;
}

const bool hasAvx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#endif

// foldsOf in place over values that are floats.
void foldBlock (double* values, int n)
{
    auto i = 0;
#if defined(K530_AVX2_PATHS)
    if (hasAvx2)
        i = foldBlockAvx2 (values, n);
#endif
#if defined(__SSE2__)
    const auto limit = _mm_set1_pd (fastmath::sinLimit);
    const auto magnitude = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffll));
    const auto offset = _mm_set1_ps (foldOffset);

    // Four floats, their sines taken in double two at a time and rounded.
    const auto sine = [] (__m128 x)
    {
        const auto low = _mm_cvtpd_ps (fastmath::sin (_mm_cvtps_pd (x)));
        const auto high = _mm_cvtpd_ps (fastmath::sin (_mm_cvtps_pd (_mm_movehl_ps (x, x))));
        return _mm_movelh_ps (low, high);
    };

    for (; i + 4 <= n; i += 4)
    {
        const auto a = _mm_loadu_pd (values + i), b = _mm_loadu_pd (values + i + 2);
        // Arguments beyond the sine's range (and NaN) take the scalar form, which handles them.
        const auto outside = _mm_or_pd (_mm_cmpnle_pd (_mm_and_pd (a, magnitude), limit),
                                        _mm_cmpnle_pd (_mm_and_pd (b, magnitude), limit));
        if (_mm_movemask_pd (outside) != 0)
            break;

        auto y = sine (_mm_movelh_ps (_mm_cvtpd_ps (a), _mm_cvtpd_ps (b)));
        auto y2 = _mm_mul_ps (y, y);
        auto y4 = _mm_mul_ps (y2, y2);
        y = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (y4, y4), y), offset);

        y = sine (y);
        y2 = _mm_mul_ps (y, y);
        y = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (y2, y2), y), offset);

        y = sine (y);
        y = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (y, y), y), offset);

        _mm_storeu_pd (values + i, _mm_cvtps_pd (y));
        _mm_storeu_pd (values + i + 2, _mm_cvtps_pd (_mm_movehl_ps (y, y)));
    }
#endif
    for (; i < n; ++i)
        values[i] = foldsOf ((float) values[i]);
}
} // namespace

double K_726::sineFoldCurve (double x, int channel)
{
    auto y = foldsOf ((float) x);

    if (channel == 0 || channel == 1)
        y = (float) (y - dcBlock[channel].process (y));

    return y * sineCurveGainGlobal;
}

//==============================================================================
void K_726::processBlock (double* samples, int numSamples, int channel)
{
    if (processFn.load (std::memory_order_relaxed) != &processDriven)
        return;

    double* const channels[] = { samples };
    if (curveFn.load (std::memory_order_relaxed) == &sineFold)
        processDrivenBlock<true> (channels, 1, numSamples, channel);
    else
        processDrivenBlock<false> (channels, 1, numSamples, channel);
}

void K_726::processInterleaved (double* left, double* right, int numSamples)
{
    if (processFn.load (std::memory_order_relaxed) != &processDriven)
        return;

    double* const channels[] = { left, right };
    if (curveFn.load (std::memory_order_relaxed) == &sineFold)
        processDrivenBlock<true> (channels, 2, numSamples, 0);
    else
        processDrivenBlock<false> (channels, 2, numSamples, 0);
}

#if defined(__SSE2__)
namespace
{
// cubicOf and the blend for two samples, each with its own drive, step for step in doubles that
// are rounded to float wherever the single-sample form works in float.
inline __m128d blendCubic (__m128d sample, __m128d df)
{
    const auto toFloat = [] (__m128d x) { return _mm_cvtps_pd (_mm_cvtpd_ps (x)); };
    // max and min with the bound first pass NaN on, as jlimit does.
    const auto product = _mm_min_pd (_mm_set1_pd ((double) FLT_MAX),
                                     _mm_max_pd (_mm_set1_pd ((double) -FLT_MAX), _mm_mul_pd (df, sample)));
    auto c = _mm_min_pd (_mm_set1_pd (1.0), _mm_max_pd (_mm_set1_pd (-1.0), toFloat (product)));

    for (int pass = 0; pass < 3; ++pass)
    {
        const auto squared = toFloat (_mm_mul_pd (c, c));
        c = toFloat (
            _mm_mul_pd (_mm_sub_pd (_mm_set1_pd (1.0), _mm_mul_pd (squared, _mm_set1_pd (1.0 / 3.0))),
                        _mm_mul_pd (c, _mm_set1_pd (1.5))));
    }

    const auto wet = toFloat (_mm_mul_pd (c, _mm_set1_pd ((double) cubicCurveGainGlobal)));
    const auto dry = toFloat (_mm_sub_pd (_mm_set1_pd (1.0), df));
    return _mm_add_pd (wet, _mm_mul_pd (dry, sample));
}

// The sine fold's inputs for a left and a right channel taken in turns: each sample times its
// drive, limited to the float range and rounded to a float, two lanes at a time.
void foldInputsInTurns (const double* left, const double* right, const double* drives, double* folded,
                        int length)
{
    for (int i = 0; i < length; ++i)
    {
        const auto x = _mm_loadh_pd (_mm_load_sd (left + i), right + i);
        const auto product = _mm_min_pd (
            _mm_set1_pd ((double) FLT_MAX),
            _mm_max_pd (_mm_set1_pd ((double) -FLT_MAX), _mm_mul_pd (_mm_load_pd (drives + 2 * i), x)));
        _mm_store_pd (folded + 2 * i, _mm_cvtps_pd (_mm_cvtpd_ps (product)));
    }
}

// The blockers and the blend after the folds, left and right in the two lanes, in the steps of
// the single-sample form: the products of floats in floats, the rest in doubles.
void blockAndBlendInTurns (double* left, double* right, const double* folded, const double* drives,
                           int length, const double (&a)[2], double (&state)[2])
{
    const auto coefficient = _mm_set_pd (a[1], a[0]);
    const auto complement = _mm_set_pd (1.0 - a[1], 1.0 - a[0]);
    const auto gain = _mm_set1_ps (sineCurveGainGlobal);
    auto s = _mm_set_pd (state[1], state[0]);

    for (int i = 0; i < length; ++i)
    {
        const auto y = _mm_load_pd (folded + 2 * i);
        s = _mm_add_pd (_mm_mul_pd (complement, y), _mm_mul_pd (coefficient, s));
        const auto wet = _mm_cvtps_pd (_mm_mul_ps (_mm_cvtpd_ps (_mm_sub_pd (y, s)), gain));
        const auto dry =
            _mm_cvtps_pd (_mm_sub_ps (_mm_set1_ps (1.0f), _mm_cvtpd_ps (_mm_load_pd (drives + 2 * i))));
        const auto x = _mm_loadh_pd (_mm_load_sd (left + i), right + i);
        const auto out = _mm_add_pd (wet, _mm_mul_pd (dry, x));
        _mm_store_sd (left + i, out);
        _mm_storeh_pd (right + i, out);
    }

    _mm_storel_pd (state, s);
    _mm_storeh_pd (state + 1, s);
}

#if defined(K530_AVX2_PATHS)
__attribute__ ((target ("avx2"))) inline __m256d dryShareAvx2 (__m256d df)
{
    return _mm256_cvtps_pd (_mm256_cvtpd_ps (_mm256_sub_pd (_mm256_set1_pd (1.0), df)));
}

// blendCubic for four samples a group, the same steps in the same order, for processors with
// AVX2. A float's square or its product with a float, worked in double and rounded, is the
// float product itself, so those steps run on floats and skip a conversion each.
template<int groups>
__attribute__ ((target ("avx2"))) inline void blendCubicGroupsAvx2 (double* x, const double* drives)
{
    __m256d sample[groups], df[groups], c[groups];
    __m128 cf[groups];

    for (int g = 0; g < groups; ++g)
    {
        sample[g] = _mm256_loadu_pd (x + 4 * g);
        df[g] = _mm256_loadu_pd (drives + 4 * g);
        const auto product = _mm256_min_pd (
            _mm256_set1_pd ((double) FLT_MAX),
            _mm256_max_pd (_mm256_set1_pd ((double) -FLT_MAX), _mm256_mul_pd (df[g], sample[g])));
        // max and min with the bound first pass NaN on, in floats as in doubles.
        cf[g] = _mm_min_ps (_mm_set1_ps (1.0f), _mm_max_ps (_mm_set1_ps (-1.0f), _mm256_cvtpd_ps (product)));
        c[g] = _mm256_cvtps_pd (cf[g]);
    }

    for (int pass = 0; pass < 3; ++pass)
        for (int g = 0; g < groups; ++g)
        {
            const auto squared = _mm256_cvtps_pd (_mm_mul_ps (cf[g], cf[g]));
            cf[g] = _mm256_cvtpd_ps (_mm256_mul_pd (
                _mm256_sub_pd (_mm256_set1_pd (1.0), _mm256_mul_pd (squared, _mm256_set1_pd (1.0 / 3.0))),
                _mm256_mul_pd (c[g], _mm256_set1_pd (1.5))));
            c[g] = _mm256_cvtps_pd (cf[g]);
        }

    for (int g = 0; g < groups; ++g)
    {
        const auto wet = _mm256_cvtps_pd (_mm_mul_ps (cf[g], _mm_set1_ps (cubicCurveGainGlobal)));
        const auto dry = dryShareAvx2 (df[g]);
        _mm256_storeu_pd (x + 4 * g, _mm256_add_pd (wet, _mm256_mul_pd (dry, sample[g])));
    }
}

// blendCubicGroupsAvx2's steps one at a time over all whole groups of four: each pass's groups
// are independent, so their chains of dependent steps overlap. Returns how many samples it
// blended. With `steady`, every sample takes the first drive, and its dry share is taken once.
// (No vector arguments: a function that takes them may return without clearing the registers'
// upper halves, which slows the two-lane code after it.)
template<bool steady>
__attribute__ ((target ("avx2"))) int blendCubicPassesAvx2 (double* x, const double* drives, int n)
{
    const auto steadyDrive = _mm256_set1_pd (drives[0]);
    const auto steadyDry = dryShareAvx2 (steadyDrive);
    constexpr int most = 256;
    alignas (16) float curve[most];

    auto done = 0;
    while (done + 4 <= n)
    {
        const auto length = juce::jmin (most, n - done) & ~3;
        auto* samples = x + done;
        const auto* d = drives + done;

        for (int k = 0; k < length; k += 4)
        {
            const auto product =
                _mm256_min_pd (_mm256_set1_pd ((double) FLT_MAX),
                               _mm256_max_pd (_mm256_set1_pd ((double) -FLT_MAX),
                                              _mm256_mul_pd ((steady ? steadyDrive : _mm256_loadu_pd (d + k)),
                                                             _mm256_loadu_pd (samples + k))));
            _mm_store_ps (curve + k, _mm_min_ps (_mm_set1_ps (1.0f), _mm_max_ps (_mm_set1_ps (-1.0f),
                                                                                 _mm256_cvtpd_ps (product))));
        }

        for (int pass = 0; pass < 3; ++pass)
            for (int k = 0; k < length; k += 4)
            {
                const auto cf = _mm_load_ps (curve + k);
                const auto squared = _mm256_cvtps_pd (_mm_mul_ps (cf, cf));
                _mm_store_ps (curve + k,
                              _mm256_cvtpd_ps (_mm256_mul_pd (
                                  _mm256_sub_pd (_mm256_set1_pd (1.0),
                                                 _mm256_mul_pd (squared, _mm256_set1_pd (1.0 / 3.0))),
                                  _mm256_mul_pd (_mm256_cvtps_pd (cf), _mm256_set1_pd (1.5)))));
            }

        for (int k = 0; k < length; k += 4)
        {
            const auto wet =
                _mm256_cvtps_pd (_mm_mul_ps (_mm_load_ps (curve + k), _mm_set1_ps (cubicCurveGainGlobal)));
            const auto dry = steady ? steadyDry : dryShareAvx2 (_mm256_loadu_pd (d + k));
            _mm256_storeu_pd (samples + k,
                              _mm256_add_pd (wet, _mm256_mul_pd (dry, _mm256_loadu_pd (samples + k))));
        }

        done += length;
    }
    return done;
}

// With `steady`, every sample takes the first drive.
__attribute__ ((target ("avx2"))) int blendCubicAvx2 (double* x, const double* drives, int n, bool steady)
{
    return steady ? blendCubicPassesAvx2<true> (x, drives, n) : blendCubicPassesAvx2<false> (x, drives, n);
}

// blendCubicGroupsAvx2 where some samples are undriven (a drive of 0) and keep their values;
// groups that are all undriven are passed over.
template<int groups>
__attribute__ ((target ("avx2"))) inline void blendSomeCubicGroupsAvx2 (double* x, const double* drives)
{
    __m256d idle[groups], sample[groups];
    auto all = 15;
    for (int g = 0; g < groups; ++g)
    {
        idle[g] = _mm256_cmp_pd (_mm256_loadu_pd (drives + 4 * g), _mm256_setzero_pd(), _CMP_EQ_OQ);
        all &= _mm256_movemask_pd (idle[g]);
        sample[g] = _mm256_loadu_pd (x + 4 * g);
    }
    if (all == 15)
        return;

    blendCubicGroupsAvx2<groups> (x, drives);
    for (int g = 0; g < groups; ++g)
        _mm256_storeu_pd (x + 4 * g, _mm256_blendv_pd (_mm256_loadu_pd (x + 4 * g), sample[g], idle[g]));
}

__attribute__ ((target ("avx2"))) int blendSomeCubicAvx2 (double* x, const double* drives, int n)
{
    auto i = 0;
    for (; i + 16 <= n; i += 16)
        blendSomeCubicGroupsAvx2<4> (x + i, drives + i);
    for (; i + 4 <= n; i += 4)
        blendSomeCubicGroupsAvx2<1> (x + i, drives + i);
    return i;
}
#endif
} // namespace
#endif

template<bool sineFold>
void K_726::processDrivenBlock (double* const* channels, int numChannels, int numSamples, int firstChannel)
{
    driveRamp.setTargetValue (targetDrive.load (std::memory_order_relaxed));

    const auto blendOne = [this] (double& sample, int channel)
    {
        const auto df = (float) driveRamp.getNextValue();
        const auto in = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, df * sample);
        const auto wet = sineFold ? sineFoldCurve (in, channel) : cubicOf (in);
        sample = wet + (1.0f - df) * sample;
    };

#if defined(__SSE2__)
    // The cubic curve has no state: the drives are taken from the ramp first, in the order the
    // samples come, and the curve then runs on two samples at a time.
    if (! sineFold && (numChannels == 1 || numChannels == 2))
    {
        constexpr int chunk = 128;
        alignas (16) double drives[2 * chunk];
        alignas (16) double byChannel[2 * chunk];

        for (int start = 0; start < numSamples; start += chunk)
        {
            const auto length = juce::jmin (chunk, numSamples - start);
            // A ramp at rest gives its target every time, to both channels alike.
            const auto steady = ! driveRamp.isSmoothing();
            if (steady)
                std::fill (byChannel, byChannel + length, (double) (float) driveRamp.getTargetValue());
            else
                for (int k = 0; k < length * numChannels; ++k)
                    drives[k] = (double) (float) driveRamp.getNextValue();

            // The drives of one channel side by side, so that its samples can be loaded as they lie.
            for (int c = 0; c < numChannels; ++c)
            {
                auto* x = channels[c] + start;
                auto* d = steady ? byChannel : byChannel + c * chunk;
                if (! steady)
                    for (int i = 0; i < length; ++i)
                        d[i] = drives[i * numChannels + c];

                auto i = 0;
#if defined(K530_AVX2_PATHS)
                if (hasAvx2)
                    i = blendCubicAvx2 (x, d, length, steady);
#endif
                for (; i + 2 <= length; i += 2)
                    _mm_storeu_pd (x + i, blendCubic (_mm_loadu_pd (x + i), _mm_load_pd (d + i)));
                for (; i < length; ++i)
                    _mm_store_sd (x + i, blendCubic (_mm_load_sd (x + i), _mm_load_sd (d + i)));
            }
        }
        return;
    }
#endif

    // The folds have no state: the drives and the curve's inputs are taken in the order the
    // samples come, the folds run over them together, and the blockers and blends follow.
    if (sineFold && (numChannels == 1 || numChannels == 2))
    {
        constexpr int chunk = 128;
        alignas (16) double drives[2 * chunk];
        alignas (16) double folded[2 * chunk];
#if defined(__SSE2__)
        // Both channels blocked: each step takes the two in the lanes of one register.
        const auto inTurns = numChannels == 2 && firstChannel == 0;
#endif

        for (int start = 0; start < numSamples; start += chunk)
        {
            const auto length = juce::jmin (chunk, numSamples - start);
            // A ramp at rest gives its target every time.
            const auto steady = ! driveRamp.isSmoothing();
            const auto steadyDrive = (float) driveRamp.getTargetValue();
#if defined(__SSE2__)
            if (inTurns)
            {
                if (steady)
                    std::fill (drives, drives + 2 * length, (double) steadyDrive);
                else
                    for (int k = 0; k < 2 * length; ++k)
                        drives[k] = (float) driveRamp.getNextValue();

                foldInputsInTurns (channels[0] + start, channels[1] + start, drives, folded, length);
                foldBlock (folded, 2 * length);

                double a[2], state[2];
                for (int c = 0; c < 2; ++c)
                {
                    a[c] = dcBlock[c].getCoefficient();
                    state[c] = dcBlock[c].getState();
                }
                blockAndBlendInTurns (channels[0] + start, channels[1] + start, folded, drives, length, a,
                                      state);
                for (int c = 0; c < 2; ++c)
                    dcBlock[c].setState (state[c]);
                continue;
            }
#endif
            for (int i = 0, k = 0; i < length; ++i)
                for (int c = 0; c < numChannels; ++c, ++k)
                {
                    const auto df = steady ? steadyDrive : (float) driveRamp.getNextValue();
                    drives[k] = df;
                    folded[k] = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX,
                                                      df * channels[c][start + i]);
                }

            foldBlock (folded, length * numChannels);

            // The blockers' coefficients and states in locals, one per lane; a lane whose channel
            // has no blocker passes its folds as they are.
            bool blocked[2] {};
            double a[2] {}, state[2] {};
            for (int c = 0; c < numChannels; ++c)
            {
                const auto channel = firstChannel + c;
                blocked[c] = channel == 0 || channel == 1;
                if (blocked[c])
                {
                    a[c] = dcBlock[channel].getCoefficient();
                    state[c] = dcBlock[channel].getState();
                }
            }

            for (int i = 0, k = 0; i < length; ++i)
                for (int c = 0; c < numChannels; ++c, ++k)
                {
                    auto y = (float) folded[k];
                    if (blocked[c])
                    {
                        state[c] = (1.0 - a[c]) * y + a[c] * state[c];
                        y = (float) (y - state[c]);
                    }

                    auto& sample = channels[c][start + i];
                    sample = y * sineCurveGainGlobal + (1.0f - (float) drives[k]) * sample;
                }

            for (int c = 0; c < numChannels; ++c)
                if (blocked[c])
                    dcBlock[firstChannel + c].setState (state[c]);
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < numChannels; ++c)
            blendOne (channels[c][i], firstChannel + c);
}

//==============================================================================
void K_726::blendCubicWithDrives (double* samples, const double* drives, int numSamples) const
{
    const auto blendOne = [] (double& sample, double drive)
    {
        const auto df = (float) drive;
        const auto in = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, df * sample);
        sample = cubicOf (in) + (1.0f - df) * sample;
    };

    auto i = 0;
#if defined(K530_AVX2_PATHS)
    if (hasAvx2)
        i = blendSomeCubicAvx2 (samples, drives, numSamples);
#endif
#if defined(__SSE2__)
    const auto zero = _mm_setzero_pd();
    for (; i + 2 <= numSamples; i += 2)
    {
        const auto df = _mm_loadu_pd (drives + i);
        const auto idle = _mm_cmpeq_pd (df, zero);
        // Mostly neither sample is driven.
        if (_mm_movemask_pd (idle) == 3)
            continue;

        const auto sample = _mm_loadu_pd (samples + i);
        _mm_storeu_pd (samples + i, fastmath::select (idle, sample, blendCubic (sample, df)));
    }
#endif
    for (; i < numSamples; ++i)
        if (drives[i] != 0.0)
            blendOne (samples[i], drives[i]);
}

void K_726::blendSineFoldWithDrives (double* samples, const double* drives, int numSamples, int channel)
{
    constexpr int chunk = 256;
    double folded[chunk];
    int driven[chunk];
    const auto blocked = channel == 0 || channel == 1;
    auto* blocker = blocked ? &dcBlock[channel] : nullptr;

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);
        auto count = 0;

        // Only the driven samples are folded, and only they advance the blocker.
        for (int i = start; i < start + length; ++i)
            if (drives[i] != 0.0)
            {
                driven[count] = i;
                folded[count++] = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX,
                                                        (float) drives[i] * samples[i]);
            }

        if (count == 0)
            continue;

        foldBlock (folded, count);

        const auto a = blocked ? blocker->getCoefficient() : 0.0;
        auto state = blocked ? blocker->getState() : 0.0;

        for (int j = 0; j < count; ++j)
        {
            auto y = (float) folded[j];
            if (blocked)
            {
                state = (1.0 - a) * y + a * state;
                y = (float) (y - state);
            }

            auto& sample = samples[driven[j]];
            sample = y * sineCurveGainGlobal + (1.0f - (float) drives[driven[j]]) * sample;
        }

        if (blocked)
            blocker->setState (state);
    }
}
