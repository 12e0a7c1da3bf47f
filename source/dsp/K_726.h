#pragma once

#include "dsp/stk/DSPContext.h"
#include "dsp/stk/OnePoleLP.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Output gains of the two transfer curves: -4 dB for the cubic, +4 dB for the sine fold.
inline constexpr float cubicCurveGainGlobal = 0.63095737f; // 10^-0.2
inline constexpr float sineCurveGainGlobal = 1.5848932f;   // 10^0.2

// Per-sample saturation: a waveshaped copy of the signal blended with the dry signal. The blend
// (the drive) ramps linearly over 0.6 s once prepared and jumps before that. Two curves: a
// cubic soft clipper, and a sine fold whose offset a DC blocker per channel removes.
//
// A stage at drive 0 costs one call per sample. setDrive, setMode and setDcCutoff may be called
// from a control thread while audio runs: what the audio thread reads is atomic.
class K_726
{
public:
    explicit K_726 (stk::DSPContext& context);
    virtual ~K_726() = default;

    //==============================================================================
    // Above 0.0001 the stage is driven with min (x, 1); otherwise it is bypassed at once.
    void setDrive (float x);
    float getDrive() const { return (float) targetDrive.load (std::memory_order_relaxed); }
    bool isActive() const { return processFn.load (std::memory_order_relaxed) == &processDriven; }

    // 0 cubic, 1 sine fold; other values are kept but leave the curve as it is.
    void setMode (int newMode);
    int getMode() const { return mode; }

    // Retunes both blockers and becomes the cut-off every stage in the process takes when it
    // is prepared. Negative or non-finite values are ignored.
    void setDcCutoff (float hz);

    // Takes the ramp length from the rate and the blockers' cut-off from the process-wide
    // setting; the drive stands at its target and the blockers keep their state.
    void prepare (const juce::dsp::ProcessSpec& setup);

    //==============================================================================
    // The stage's per-sample operation: drives or passes, as setDrive decided.
    void process (double& sample, int channel)
    {
        processFn.load (std::memory_order_relaxed) (*this, sample, channel);
    }

    void processSample (double& sample, int channel);
    void bypassSample (double& sample, int channel);

    // The same as process() on each sample in turn: a block of one channel, or two channels
    // taken sample by sample in turns (left, right, left...). The drive and the curve are read
    // once per block.
    void processBlock (double* samples, int numSamples, int channel);
    void processInterleaved (double* left, double* right, int numSamples);

    // The transfer curves, before the blend. The sine fold advances the channel's blocker.
    double cubicCurve (double x, int channel) const;
    double sineFoldCurve (double x, int channel);

    // Each sample blended with its curve at its own drive (a float's value, at most 1), as
    // the curve and the blend would treat it one sample at a time; a drive of 0 leaves its
    // sample, and the sine fold's blocker, as they are. The stage's own drive is not used.
    void blendCubicWithDrives (double* samples, const double* drives, int numSamples) const;
    void blendSineFoldWithDrives (double* samples, const double* drives, int numSamples, int channel);

private:
    using ProcessFunction = void (*) (K_726&, double&, int);
    using CurveFunction = double (*) (K_726&, double, int);

    static void processDriven (K_726& self, double& sample, int channel)
    {
        self.processSample (sample, channel);
    }
    static void processBypassed (K_726& self, double& sample, int channel)
    {
        self.bypassSample (sample, channel);
    }
    static double cubic (K_726& self, double x, int channel) { return self.cubicCurve (x, channel); }
    static double sineFold (K_726& self, double x, int channel) { return self.sineFoldCurve (x, channel); }

    void setDcCoefficients (double hz);
    template<bool sineFold>
    void processDrivenBlock (double* const* channels, int numChannels, int numSamples, int firstChannel);

    std::atomic<ProcessFunction> processFn { &processBypassed };
    std::atomic<CurveFunction> curveFn { &cubic };
    int mode = 0;
    stk::OnePoleLP dcBlock[2];
    int sampleRate = 44100;

    // The drive set by a control thread; the audio thread hands it to the ramp.
    std::atomic<double> targetDrive { 0.0 };
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> driveRamp { 0.0 };
};
