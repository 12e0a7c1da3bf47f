// The straightforward form of the drive stage, kept to check the fast one against.

#include "dsp/K_726.h"

#include "processor/ProcessWideSettings.h"

#include <cfloat>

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
    // Silence runs through the three folds as -0.1, -0.1997 and -0.2590. Starting the blockers
    // there avoids a thump while they would otherwise settle.
    for (auto& blocker : dcBlock)
        blocker.setState (settledBlockerState);
}

//==============================================================================
void K_726::setDrive (float x)
{
    // A drive of 0.0001 or less selects the bypass function, and so does a NaN, because the
    // comparison is then false.
    const auto driven = x > 0.0001f;
    targetDrive.store (driven ? juce::jmin (1.0f, x) : 0.0f, std::memory_order_relaxed);
    processFn.store (driven ? &processDriven : &processBypassed, std::memory_order_relaxed);
}

void K_726::setMode (int newMode)
{
    if (newMode == mode)
        return;

    // Another mode number leaves the present curve in place but is still remembered as the mode.
    if (newMode == 1)
        curveFn.store (&sineFold, std::memory_order_relaxed);
    else if (newMode == 0)
        curveFn.store (&cubic, std::memory_order_relaxed);

    mode = newMode;
}

void K_726::setDcCutoff (float hz)
{
    // The negated comparison refuses NaN as well as negative values; the second test refuses
    // infinity.
    if (! (hz >= 0.0f) || ! std::isfinite (hz))
        return;

    // prepare loads its cutoff from this variable, so the value must be stored as well as sent to
    // the blockers. Otherwise the next prepare would bring back the earlier one.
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

    // The length counts calls to getNextValue: 48000 Hz gives 28800 steps. The next line then
    // starts the ramp at its target, so a prepared stage does not fade in.
    driveRamp.reset ((int) std::floor (sampleRate * rampSeconds));
    driveRamp.setCurrentAndTargetValue (targetDrive.load (std::memory_order_relaxed));
}

//==============================================================================
void K_726::processSample (double& sample, int channel)
{
    // The target only changes through setDrive; an unchanged one leaves a running ramp alone.
    driveRamp.setTargetValue (targetDrive.load (std::memory_order_relaxed));

    // The ramp is shared by the channels, and each processed sample of either one moves it a step.
    const auto df = (float) driveRamp.getNextValue();
    // Limited to the float range so an overflow cannot turn the sine fold's state into NaN.
    const auto in = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, df * sample);
    const auto wet = curveFn.load (std::memory_order_relaxed) (*this, in, channel);
    // The drive is both the gain into the curve and the share of dry signal removed. At 0.25 a
    // sample of 0.4 enters the curve as 0.1 and keeps 0.3 of itself.
    sample = wet + (1.0f - df) * sample;
}

void K_726::bypassSample (double&, int) {}

// The limit matters because 1.5 c - 0.5 c^3 turns back down beyond 1. At 1 it returns exactly 1,
// so the passes never leave the range. An input of 0.5 goes to 0.6875, 0.869 and 0.975 before the
// final gain.
double K_726::cubicCurve (double x, int) const
{
    auto c = juce::jlimit (-1.0f, 1.0f, (float) x);

    // The soft clipper 1.5 c - 0.5 c^3, three times over.
    for (int pass = 0; pass < 3; ++pass)
    {
        const auto squared = c * c;
        c = (float) ((1.0 - squared / 3.0) * (c * 3.0 * 0.5));
    }

    return c * cubicCurveGainGlobal;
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

    // The blocker is a low pass whose output is subtracted, which leaves the signal without its
    // slow offset. There are two of them, so other channel numbers must not index the array and
    // keep their offset.
    if (channel == 0 || channel == 1)
        y = (float) (y - dcBlock[channel].process (y));

    return y * sineCurveGainGlobal;
}

// Takes a drive for each sample from the caller and leaves driveRamp alone. A drive of exactly 0
// leaves the sample untouched. The curve ignores its channel argument, so 0 will do.
void K_726::blendCubicWithDrives (double* samples, const double* drives, int numSamples) const
{
    for (int i = 0; i < numSamples; ++i)
        if (drives[i] != 0.0)
        {
            const auto df = (float) drives[i];
            const auto in = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, df * samples[i]);
            samples[i] = cubicCurve (in, 0) + (1.0f - df) * samples[i];
        }
}

// Needs the real channel, since the fold updates that channel's blocker. Samples with a drive of 0
// skip the fold and do not advance the blocker.
void K_726::blendSineFoldWithDrives (double* samples, const double* drives, int numSamples, int channel)
{
    for (int i = 0; i < numSamples; ++i)
        if (drives[i] != 0.0)
        {
            const auto df = (float) drives[i];
            const auto in = (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, df * samples[i]);
            samples[i] = sineFoldCurve (in, channel) + (1.0f - df) * samples[i];
        }
}

void K_726::processBlock (double* samples, int numSamples, int channel)
{
    for (int i = 0; i < numSamples; ++i)
        process (samples[i], channel);
}

void K_726::processInterleaved (double* left, double* right, int numSamples)
{
    // The order matters while the shared ramp moves: here left and right take neighbouring steps,
    // whereas two processBlock calls would give the second channel a later stretch of the ramp.
    for (int i = 0; i < numSamples; ++i)
    {
        process (left[i], 0);
        process (right[i], 1);
    }
}
