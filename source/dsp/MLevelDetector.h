#pragma once

#include "dsp/MBallisticsFilter.h"

// A single-channel level detector on the shared ballistics: RMS by default (square in, square
// root out), peak when the ballistics' levelType says so. One step per call, so the owner
// decides the rate: per sample in the band gain computers, per repaint in the VU meters.
class MLevelDetector
{
public:
    MLevelDetector() = default;

    // Rate of the ballistics and the analyser, coefficients recomputed, state cleared.
    void prepare (const juce::dsp::ProcessSpec& setup);
    void updateCoefficients() { ballistics.updateCoefficients(); }
    // Set a time (ms) with its coefficient.
    void setAttackTime (double ms) { ballistics.setAttackTime (ms); }
    void setReleaseTime (double ms) { ballistics.setReleaseTime (ms); }

    // One step of the envelope; returns the detected level (linear).
    double processSample (double x);
    // The same steps over a block, writing the envelope itself: for RMS the mean square, whose
    // root processSample returns, so a caller that wants decibels needs no square root.
    // Non-finite samples count as silence.
    void processEnvelope (const double* x, double* envelope, int n);
    // Two detectors over a block each, side by side, so that neither waits on the other's chain
    // of dependent steps.
    static void processEnvelopes (MLevelDetector& a, const double* xa, double* envelopeA, MLevelDetector& b,
                                  const double* xb, double* envelopeB, int n);
    // Up to maxSideBySide detectors, each over its own block, all side by side.
    static constexpr int maxSideBySide = 16;
    static void processEnvelopes (MLevelDetector* const* detectors, const double* const* x,
                                  double* const* envelopes, int count, int n);
    void reset() { state = 0.0f; }

    float getState() const { return state; }

    MBallisticsFilter ballistics { 1000.0f, MBallisticsFilter::rmsLevel };

private:
    float state = 0.0f;
};
