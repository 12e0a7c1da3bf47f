#include "MDynamics.h"

#include "dsp/FastMath.h"

#include <algorithm>
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include <cmath>
#include <limits>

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

//==================================================================================================
namespace
{
constexpr double floorDb = -100.0;
constexpr float floorDbF = -100.0f;
// 10^(g/20) leaves the float range beyond this: the sum becomes infinite, as it always did.
constexpr float overflowDb = 770.6f;
constexpr double maxFinite = std::numeric_limits<double>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The law's constants for one block, in the precisions the law works in.
struct Law
{
    double dbPerOctave, thresholdDb;
    float e, h, knee, eHalf;
    // Envelopes at or below this leave the gain at exactly 0 dB.
    double silentBelow;

    // The law's gain in dB for an envelope value y, and what the sum takes of it.
    float gainDb (double y, float& contribution) const
    {
        const auto logDb = dbPerOctave * fastmath::log2 (y);
        const auto levelDb = y > 0.0 ? (y <= maxFinite ? std::max (logDb, floorDb) : infinity) : floorDb;

        const auto d = (float) (levelDb - thresholdDb);
        const auto g = d <= -h ? 0.0f : d <= h ? (d + h) * (d + h) * eHalf / knee : d * e;
        contribution = g > overflowDb ? (float) infinity : g > floorDbF ? g : floorDbF;
        return g;
    }
};

Law lawOf (const MDynamics& dynamics)
{
    constexpr double log10Of2 = 0.30102999566398120;
    const auto rms = dynamics.detector.ballistics.levelType == MBallisticsFilter::rmsLevel;
    // As in bandGain: a ratio at or below 0 gives unity.
    const auto e = dynamics.ratio > 0.0 ? (float) (1.0 / dynamics.ratio - 1.0) : 0.0f;
    const auto h = (float) (dynamics.kneeDb * 0.5);

    // Envelopes at or below the boundary give d <= -h, whatever the rounding; the margin (dB)
    // lies far above the logarithm's error and the float rounding of d. A boundary under the
    // floor would also catch floored samples, which the law does not leave at 0 dB.
    const auto margin = 1.0e-4 + 1.0e-6 * std::abs ((double) h);
    const auto boundaryDb = dynamics.thresholdDb - (double) h - margin;
    const auto silentBelow = boundaryDb > floorDb + margin && std::isfinite (boundaryDb)
                                 ? std::pow (10.0, boundaryDb / (rms ? 10.0 : 20.0))
                                 : -1.0;

    return { (rms ? 10.0 : 20.0) * log10Of2,
             dynamics.thresholdDb,
             e,
             h,
             (float) dynamics.kneeDb,
             e * 0.5f,
             silentBelow };
}

constexpr int chunk = 256;

#if defined(__SSE2__)
using fastmath::select;

// The law on two envelope values: their gains in dB and what the sum takes of each.
inline void lawOnTwo (const Law& law, const double* envelope, float* gainDb, float* contribution)
{
    const auto y = _mm_loadu_pd (envelope);
    const auto logDb = _mm_mul_pd (_mm_set1_pd (law.dbPerOctave), fastmath::log2 (y));
    const auto floor = _mm_set1_pd (floorDb);
    const auto finiteDb = select (_mm_cmpgt_pd (logDb, floor), logDb, floor);
    const auto realDb = select (_mm_cmple_pd (y, _mm_set1_pd (maxFinite)), finiteDb, _mm_set1_pd (infinity));
    const auto levelDb = select (_mm_cmpgt_pd (y, _mm_setzero_pd()), realDb, floor);

    const auto d = _mm_cvtpd_ps (_mm_sub_pd (levelDb, _mm_set1_pd (law.thresholdDb)));
    const auto hv = _mm_set1_ps (law.h);
    const auto dh = _mm_add_ps (d, hv);
    const auto inKnee =
        _mm_div_ps (_mm_mul_ps (_mm_mul_ps (dh, dh), _mm_set1_ps (law.eHalf)), _mm_set1_ps (law.knee));
    const auto above = _mm_mul_ps (d, _mm_set1_ps (law.e));
    const auto withinKnee = select (_mm_cmple_ps (d, hv), inKnee, above);
    const auto g = select (_mm_cmple_ps (d, _mm_sub_ps (_mm_setzero_ps(), hv)), _mm_setzero_ps(), withinKnee);

    const auto floorF = _mm_set1_ps (floorDbF);
    const auto floored = select (_mm_cmpgt_ps (g, floorF), g, floorF);
    const auto taken =
        select (_mm_cmpgt_ps (g, _mm_set1_ps (overflowDb)), _mm_set1_ps ((float) infinity), floored);
    _mm_storel_pi ((__m64*) gainDb, g);
    _mm_storel_pi ((__m64*) contribution, taken);
}

// The same on four values at once, where the processor has AVX2: every lane does the two-lane
// form's arithmetic, so a value gets the same result either way.
__attribute__ ((target ("avx2"))) void lawOnFours (const Law& law, const double* envelope, float* gainDb,
                                                   float* contribution, int count)
{
    // The law's constants in registers: the stores of results cannot be taken to change them.
    const auto dbPerOctave = _mm256_set1_pd (law.dbPerOctave), threshold = _mm256_set1_pd (law.thresholdDb);
    const auto hv = _mm_set1_ps (law.h), minusH = _mm_sub_ps (_mm_setzero_ps(), hv);
    const auto eHalf = _mm_set1_ps (law.eHalf), knee = _mm_set1_ps (law.knee), slope = _mm_set1_ps (law.e);

    // The logarithms first, in a pass of their own: their long chains of steps then overlap
    // across many values instead of waiting behind the law's other steps.
    alignas (32) double log2s[chunk];
    alignas (16) float differences[chunk];

    for (int i = 0; i + 4 <= count; i += 4)
        _mm256_store_pd (log2s + i, fastmath::log2 (_mm256_loadu_pd (envelope + i)));

    for (int i = 0; i + 4 <= count; i += 4)
    {
        const auto y = _mm256_loadu_pd (envelope + i);
        const auto logDb = _mm256_mul_pd (dbPerOctave, _mm256_load_pd (log2s + i));
        const auto floor = _mm256_set1_pd (floorDb);
        const auto finiteDb = fastmath::select (_mm256_cmp_pd (logDb, floor, _CMP_GT_OS), logDb, floor);
        const auto realDb = fastmath::select (_mm256_cmp_pd (y, _mm256_set1_pd (maxFinite), _CMP_LE_OS),
                                              finiteDb, _mm256_set1_pd (infinity));
        const auto levelDb =
            fastmath::select (_mm256_cmp_pd (y, _mm256_setzero_pd(), _CMP_GT_OS), realDb, floor);

        _mm_store_ps (differences + i, _mm256_cvtpd_ps (_mm256_sub_pd (levelDb, threshold)));
    }

    for (int i = 0; i + 4 <= count; i += 4)
    {
        const auto d = _mm_load_ps (differences + i);
        const auto dh = _mm_add_ps (d, hv);
        const auto inKnee = _mm_div_ps (_mm_mul_ps (_mm_mul_ps (dh, dh), eHalf), knee);
        const auto above = _mm_mul_ps (d, slope);
        const auto withinKnee = select (_mm_cmple_ps (d, hv), inKnee, above);
        const auto g = select (_mm_cmple_ps (d, minusH), _mm_setzero_ps(), withinKnee);

        const auto floorF = _mm_set1_ps (floorDbF);
        const auto floored = select (_mm_cmpgt_ps (g, floorF), g, floorF);
        const auto taken =
            select (_mm_cmpgt_ps (g, _mm_set1_ps (overflowDb)), _mm_set1_ps ((float) infinity), floored);
        _mm_storeu_ps (gainDb + i, g);
        _mm_storeu_ps (contribution + i, taken);
    }
}

// Asked once as the library loads, before any block.
const bool hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2"));
#endif

// The sum of the law over a chunk of envelope values, which it reorders; `last` becomes the
// last sample's gain in dB. The buffer holds `length` rounded up to four values at least.
double sumOverChunk (const Law& law, double* envelope, int length, float& last)
{
    if (length < 1)
        return 0.0;

    // The samples the law acts on, in order; NaN stays, as the law floors it. The boundary in a
    // local, so that the stores cannot be taken to change it.
    const auto silentBelow = law.silentBelow;
    const auto lastActs = ! (envelope[length - 1] <= silentBelow);
#if defined(__SSE2__)
    const auto count = hasAvx2 ? fastmath::keepAboveInFours (envelope, length, silentBelow)
                               : fastmath::keepAbove (envelope, length, silentBelow);
#else
    const auto count = fastmath::keepAbove (envelope, length, silentBelow);
#endif
    float gainDb[chunk + 4];
    auto i = 0;
    auto sum = 0.0;

#if defined(__SSE2__)
    float contribution[chunk + 4];
    auto computed = 0;
    if (hasAvx2 && count > 0)
    {
        // The last group of four filled up with copies of the last value, whose results go
        // unused: every value then takes the four-lane form, which gives what the others give.
        const auto filled = (count + 3) & ~3;
        for (int k = count; k < filled; ++k)
            envelope[k] = envelope[count - 1];
        lawOnFours (law, envelope, gainDb, contribution, filled);
        computed = count;
    }
    for (i = computed; i + 2 <= count; i += 2)
        lawOnTwo (law, envelope + i, gainDb + i, contribution + i);
    computed = std::max (computed, i);

    // Summed two lanes at a time, in the order the two-lane form always took.
    auto even = 0.0, odd = 0.0;
    i = count & ~1;
    for (int k = 0; k < i; k += 2)
    {
        even += (double) contribution[k];
        odd += (double) contribution[k + 1];
    }
    sum = even + odd;

    if (i < computed)
        sum += (double) contribution[i++];
#endif

    for (; i < count; ++i)
    {
        auto taken = 0.0f;
        gainDb[i] = law.gainDb (envelope[i], taken);
        sum += (double) taken;
    }

    last = lastActs ? gainDb[count - 1] : 0.0f;
    return sum;
}
} // namespace

// The dB of the gain are the law's own result, so no power of ten is taken and no logarithm of
// it. Below the knee the law gives exactly 0 dB: those samples are told by a threshold on the
// envelope itself, and only the rest takes a logarithm, two lanes at a time.
double MDynamics::gainDbSum (const double* x, int n)
{
    const auto law = lawOf (*this);
    double envelope[chunk];
    auto sum = 0.0;

    for (int start = 0; start < n; start += chunk)
    {
        const auto length = std::min (chunk, n - start);
        detector.processEnvelope (x + start, envelope, length);
        sum += sumOverChunk (law, envelope, length, lastGainDb);
    }

    return sum;
}

void MDynamics::gainDbSums (MDynamics& a, const double* xa, double& sumA, MDynamics& b, const double* xb,
                            double& sumB, int n)
{
    const auto lawA = lawOf (a), lawB = lawOf (b);
    double envelopeA[chunk], envelopeB[chunk];
    sumA = sumB = 0.0;

    for (int start = 0; start < n; start += chunk)
    {
        const auto length = std::min (chunk, n - start);
        MLevelDetector::processEnvelopes (a.detector, xa + start, envelopeA, b.detector, xb + start,
                                          envelopeB, length);
        sumA += sumOverChunk (lawA, envelopeA, length, a.lastGainDb);
        sumB += sumOverChunk (lawB, envelopeB, length, b.lastGainDb);
    }
}

void MDynamics::gainDbSums (MDynamics* const* computers, const double* const* x, double* sums, int count,
                            int n)
{
    constexpr int most = MLevelDetector::maxSideBySide;
    constexpr int shortChunk = 128;
    count = std::min (count, most);

    Law laws[most];
    MLevelDetector* detectors[most];
    double storage[most][shortChunk];
    double* envelopes[most];
    const double* inputs[most];

    for (int d = 0; d < count; ++d)
    {
        laws[d] = lawOf (*computers[d]);
        detectors[d] = &computers[d]->detector;
        envelopes[d] = storage[d];
        sums[d] = 0.0;
    }

    for (int start = 0; start < n; start += shortChunk)
    {
        const auto length = std::min (shortChunk, n - start);
        for (int d = 0; d < count; ++d)
            inputs[d] = x[d] + start;

        MLevelDetector::processEnvelopes (detectors, inputs, envelopes, count, length);

        for (int d = 0; d < count; ++d)
            sums[d] += sumOverChunk (laws[d], envelopes[d], length, computers[d]->lastGainDb);
    }
}
