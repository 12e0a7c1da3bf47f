#pragma once

#include "dsp/MLevelDetector.h"

// The static gain computer of a dynamic-equaliser band: the detector's level turned into a
// gain by a soft-knee downward compression law.
//
// Owners write the settings and call update(); bandGain() runs per sample on the audio thread.
class MDynamics
{
public:
    MDynamics();

    // Prepares the detector for the setup's rate, applies the times and clears its state.
    void prepare (const juce::dsp::ProcessSpec& setup);
    // Hands the attack and release times to the detector.
    void update();

    // Linear gain for one side-chain sample.
    double bandGain (double x);
    // The sum over a block of bandGain's results in dB (floor -100), non-finite samples
    // counting as silence; the detector and the last result advance as sample by sample.
    double gainDbSum (const double* x, int n);
    // gainDbSum for two gain computers over a block each, taken side by side.
    static void gainDbSums (MDynamics& a, const double* xa, double& sumA, MDynamics& b, const double* xb,
                            double& sumB, int n);
    // gainDbSum for up to MLevelDetector::maxSideBySide gain computers, each over its own block.
    static void gainDbSums (MDynamics* const* computers, const double* const* x, double* sums, int count,
                            int n);
    // The law's last result in dB.
    float getLastGainDb() const { return lastGainDb; }

    //==============================================================================================
    MLevelDetector detector;
    double thresholdDb = 0.0;
    double ratio = 1.0; // at or below 0 (or NaN): no compression
    double attackMs = 1.0, releaseMs = 100.0;
    double kneeDb = 0.0;
    // Only downward compression (0) exists; the band still writes its direction here.
    int mode = 0;

private:
    float lastGainDb = 0.0f;
};
