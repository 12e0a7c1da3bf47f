/*
 * Turns attack and release times into one-pole coefficients, and derives programme-dependent times
 * from the signal's crest factor. Both depend on the sample rate, so prepare recomputes
 * everything, while the time setters refresh just their own coefficient. The level follower
 * carries its peak and mean-square state from block to block but starts its averages afresh.
 */
#include "MBallisticsFilter.h"

#include <cmath>

double MBallisticsFilter::TimeSmoother::process (double value)
{
    if (first != 0)
    {
        state = value;
        first = 0;
    }

    state = state * b + value * a;
    return state;
}

// With a = 1 and b = 0, process returns its input unchanged; state and first are kept.
void MBallisticsFilter::TimeSmoother::reset (double newTime)
{
    time = newTime;
    a = 1.0;
    b = 0.0;
}

//==================================================================================================
MBallisticsFilter::MBallisticsFilter (float referenceFrequencyHz, int levelTypeToUse)
    : referenceFrequency (referenceFrequencyHz)
    , levelType (levelTypeToUse)
{
    setAnalyserSampleRate (sampleRate);
    updateCoefficients();
}

void MBallisticsFilter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    setAnalyserSampleRate (newSampleRate);
    attackSmoother.reset (newSampleRate);
    releaseSmoother.reset (newSampleRate);
    updateCoefficients();
}

void MBallisticsFilter::setAnalyserSampleRate (double newSampleRate)
{
    analyser.sampleRate = newSampleRate;
    analyser.c = std::exp (-1.0 / (0.2 * newSampleRate));
    analyser.oneMinusC = 1.0 - analyser.c;
}

void MBallisticsFilter::updateCoefficients()
{
    // Must come before the two coefficientFor calls, which read it.
    expFactor = (double) referenceFrequency * (-2.0 * juce::MathConstants<double>::pi) / sampleRate;
    attackCoef = coefficientFor (attackMs);
    releaseCoef = coefficientFor (releaseMs);
}

double MBallisticsFilter::coefficientFor (double ms) const
{
    // Longer times bring the result nearer 1: at 1000 Hz reference and 48 kHz, 10 ms gives exp
    // (-0.0131), about 0.987. The cut-off at 0.001 also keeps zero from dividing.
    return ms < 0.001 ? 0.0 : std::exp (expFactor / ms);
}

void MBallisticsFilter::setAttackTime (double ms)
{
    // Kept so that a later prepare can recompute the coefficient at the new rate.
    attackMs = ms;
    attackCoef = coefficientFor (ms);
}

void MBallisticsFilter::setReleaseTime (double ms)
{
    releaseMs = ms;
    releaseCoef = coefficientFor (ms);
}

//==================================================================================================
void MBallisticsFilter::levelFollower (const double* x, int n)
{
    auto& an = analyser;
    // Cleared before the early return, so an empty block reports 0 rather than the previous
    // averages.
    an.avgAttack = 0.0;
    an.avgRelease = 0.0;

    // An empty block has no first sample to seed the followers with.
    if (x == nullptr || n < 1)
        return;

    if (an.peak == 0.0)
        an.peak = x[0];
    if (an.rms == 0.0)
        an.rms = x[0];

    // The followers and sums in locals: the samples could otherwise be taken to overlap them,
    // and every step would wait on a store and a load of each.
    const auto c = an.c, oneMinusC = an.oneMinusC, maxAttack = an.maxAttack, maxRelease = an.maxRelease;
    auto rms = an.rms, peak = an.peak, crestSquared = an.crestSquared;
    auto attack = an.attack, release = an.release, avgAttack = 0.0, avgRelease = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const auto s = x[i] * x[i];
        rms = rms * c + oneMinusC * s;
        // Jumps at once to a larger square, then decays at the mean's rate.
        peak = std::max (peak * c + oneMinusC * s, s);

        // Silence leaves both followers at 0: no crest factor, and no 0/0 in the times.
        crestSquared = rms > 0.0 ? std::max (peak / rms, 0.0) : 0.0;

        if (crestSquared > 0.0)
        {
            // A squared crest of 4 gives half of maxAttack; peakier signals get shorter times.
            attack = 2.0 * maxAttack / crestSquared;
            release = 2.0 * maxRelease / crestSquared - attack;
            avgAttack += attack;
            avgRelease += release;
        }
    }

    an.rms = rms;
    an.peak = peak;
    an.crestSquared = crestSquared;
    an.attack = attack;
    an.release = release;
    // Samples skipped for a zero crest still count in n and pull the averages down.
    an.avgAttack = avgAttack / n;
    an.avgRelease = avgRelease / n;
}
