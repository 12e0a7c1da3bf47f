#include "MDynamics.h"

#include "dsp/FastMath.h"

#include <algorithm>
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

    const auto e = (float) (1.0 / ratio - 1.0);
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
} // namespace

// The dB of the gain are the law's own result, so no power of ten is taken and no logarithm of
// it. Below the knee the law gives exactly 0 dB: those samples are told by a threshold on the
// envelope itself, and only the rest takes a logarithm, two lanes at a time.
double MDynamics::gainDbSum (const double* x, int n)
{
    constexpr int chunk = 256;
    constexpr double log10Of2 = 0.30102999566398120;

    const auto rms = detector.ballistics.levelType == MBallisticsFilter::rmsLevel;
    const auto e = (float) (1.0 / ratio - 1.0);
    const auto h = (float) (kneeDb * 0.5);
    const Law law { (rms ? 10.0 : 20.0) * log10Of2, thresholdDb, e, h, (float) kneeDb, e * 0.5f };

    // Envelopes at or below this give d <= -h, whatever the rounding; the margin (dB) lies far
    // above the logarithm's error and the float rounding of d. A boundary under the floor would
    // also catch floored samples, which the law does not leave at 0 dB.
    const auto margin = 1.0e-4 + 1.0e-6 * std::abs ((double) h);
    const auto boundaryDb = thresholdDb - (double) h - margin;
    const auto silentBelow = boundaryDb > floorDb + margin && std::isfinite (boundaryDb)
                                 ? std::pow (10.0, boundaryDb / (rms ? 10.0 : 20.0))
                                 : -1.0;

    double envelope[chunk];
    float gainDb[chunk + 4];
    auto sum = 0.0;
    auto last = lastGainDb;

    for (int start = 0; start < n; start += chunk)
    {
        const auto length = std::min (chunk, n - start);
        detector.processEnvelope (x + start, envelope, length);

        // The samples the law acts on, in order; NaN stays, as the law floors it.
        auto count = 0;
        for (int i = 0; i < length; ++i)
        {
            envelope[count] = envelope[i];
            count += ! (envelope[i] <= silentBelow);
        }

        const auto lastActs = count > 0 && ! (envelope[length - 1] <= silentBelow);
        auto i = 0;
        auto pairSum = 0.0;

#if defined(__SSE2__)
        using namespace fastmath;
        auto sums = _mm_setzero_pd();
        for (; i + 2 <= count; i += 2)
        {
            const auto y = _mm_loadu_pd (envelope + i);
            const auto logDb = _mm_mul_pd (_mm_set1_pd (law.dbPerOctave), fastmath::log2 (y));
            const auto floor = _mm_set1_pd (floorDb);
            const auto finiteDb = select (_mm_cmpgt_pd (logDb, floor), logDb, floor);
            const auto realDb =
                select (_mm_cmple_pd (y, _mm_set1_pd (maxFinite)), finiteDb, _mm_set1_pd (infinity));
            const auto levelDb = select (_mm_cmpgt_pd (y, _mm_setzero_pd()), realDb, floor);

            const auto d = _mm_cvtpd_ps (_mm_sub_pd (levelDb, _mm_set1_pd (law.thresholdDb)));
            const auto hv = _mm_set1_ps (law.h);
            const auto dh = _mm_add_ps (d, hv);
            const auto inKnee = _mm_div_ps (_mm_mul_ps (_mm_mul_ps (dh, dh), _mm_set1_ps (law.eHalf)),
                                            _mm_set1_ps (law.knee));
            const auto above = _mm_mul_ps (d, _mm_set1_ps (law.e));
            const auto withinKnee = select (_mm_cmple_ps (d, hv), inKnee, above);
            const auto g =
                select (_mm_cmple_ps (d, _mm_sub_ps (_mm_setzero_ps(), hv)), _mm_setzero_ps(), withinKnee);
            _mm_storeu_ps (gainDb + i, g);

            const auto floorF = _mm_set1_ps (floorDbF);
            const auto floored = select (_mm_cmpgt_ps (g, floorF), g, floorF);
            const auto contribution =
                select (_mm_cmpgt_ps (g, _mm_set1_ps (overflowDb)), _mm_set1_ps ((float) infinity), floored);
            sums = _mm_add_pd (sums, _mm_cvtps_pd (contribution));
        }

        double lanes[2];
        _mm_storeu_pd (lanes, sums);
        pairSum = lanes[0] + lanes[1];
#endif

        for (; i < count; ++i)
        {
            auto contribution = 0.0f;
            gainDb[i] = law.gainDb (envelope[i], contribution);
            pairSum += (double) contribution;
        }

        sum += pairSum;
        if (length > 0)
            last = lastActs ? gainDb[count - 1] : 0.0f;
    }

    lastGainDb = last;
    return sum;
}
