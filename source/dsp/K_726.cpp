#include "K_726.h"

#include "processor/ProcessWideSettings.h"

#include <cfloat>

#if defined(__SSE2__)
#include <emmintrin.h>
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

double K_726::sineFoldCurve (double x, int channel)
{
    constexpr auto offset = 0.1f;

    auto y = std::sin ((float) x);
    const auto y2 = y * y;
    const auto y4 = y2 * y2;
    y = y4 * y4 + y - offset;

    y = std::sin (y);
    const auto z2 = y * y;
    y = z2 * z2 + y - offset;

    y = std::sin (y);
    y = y * y + y - offset;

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

        for (int start = 0; start < numSamples; start += chunk)
        {
            const auto length = juce::jmin (chunk, numSamples - start);
            const auto count = length * numChannels;
            for (int k = 0; k < count; ++k)
                drives[k] = (double) (float) driveRamp.getNextValue();

            if (numChannels == 2)
            {
                auto* left = channels[0] + start;
                auto* right = channels[1] + start;
                for (int i = 0; i < length; ++i)
                {
                    double pair[2];
                    _mm_storeu_pd (pair,
                                   blendCubic (_mm_set_pd (right[i], left[i]), _mm_load_pd (drives + 2 * i)));
                    left[i] = pair[0];
                    right[i] = pair[1];
                }
            }
            else
            {
                auto* x = channels[0] + start;
                auto i = 0;
                for (; i + 2 <= length; i += 2)
                    _mm_storeu_pd (x + i, blendCubic (_mm_loadu_pd (x + i), _mm_load_pd (drives + i)));
                for (; i < length; ++i)
                    _mm_store_sd (x + i, blendCubic (_mm_load_sd (x + i), _mm_load_sd (drives + i)));
            }
        }
        return;
    }
#endif

    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < numChannels; ++c)
            blendOne (channels[c][i], firstChannel + c);
}
