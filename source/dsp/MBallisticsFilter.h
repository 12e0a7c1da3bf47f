#pragma once

#include <juce_dsp/juce_dsp.h>

// The attack/release one-pole shared by the engine's dynamics, with a configurable reference
// frequency that sets its time scale, plus a crest-factor analyser that derives attack and
// release times from the programme material.
//
// Owners write the settings below and then call updateCoefficients() (or the time setters);
// the running times and coefficients are read by the owner's per-sample envelope step.
class MBallisticsFilter
{
public:
    // Squared-level followers of the crest-factor analysis and the times they suggest (s).
    struct Analyser
    {
        double attack = 0.0, release = 0.14;
        double avgAttack = 0.0, avgRelease = 0.14;
        double peak = 0.0, rms = 0.0;
        double c = 0.0, oneMinusC = 1.0;
        double sampleRate = 44100.0;
        double maxAttack = 0.001, maxRelease = 1.0; // times at a crest factor of 1
        double crestSquared = 0.0;
    };

    // A first-order smoother of the averaged times; configured as a pass-through.
    struct TimeSmoother
    {
        double process (double value);
        void reset (double newTime);

        double a = 1.0, b = 0.0, state = 0.0, time = 0.0;
        int first = 1;
    };

    static constexpr int peakLevel = 0;
    static constexpr int rmsLevel = 1;

    explicit MBallisticsFilter (float referenceFrequencyHz = 1000.0f, int levelTypeToUse = rmsLevel);

    //==============================================================================================
    // Sets the rate of the ballistics and of the analyser, puts both smoothers back to
    // pass-through and recomputes the coefficients.
    void prepare (double newSampleRate);
    void setAnalyserSampleRate (double newSampleRate);

    // Recomputes the time scale from referenceFrequency and sampleRate, and both coefficients
    // from attackMs and releaseMs.
    void updateCoefficients();
    // Set the running time (ms) and its coefficient; below 0.001 ms the step is instant.
    void setAttackTime (double ms);
    void setReleaseTime (double ms);
    // The one-pole coefficient of a time (ms) on the present time scale.
    double coefficientFor (double ms) const;

    //==============================================================================================
    // Crest-factor analysis of one block: updates the followers and the block averages.
    void levelFollower (const double* x, int n);
    double getAverageAttack() const { return analyser.avgAttack; }
    double getAverageRelease() const { return analyser.avgRelease; }

    //==============================================================================================
    bool autoAttack = false, autoRelease = false;
    Analyser analyser;
    TimeSmoother attackSmoother, releaseSmoother;
    float attackFactor = 0.9f, releaseFactor = 0.9f;
    float referenceFrequency;
    double sampleRate = 44100.0;
    double expFactor = 0.0;
    double attackMs = 1.0, releaseMs = 100.0;
    double attackCoef = 0.0, releaseCoef = 0.0;
    int levelType;
};
