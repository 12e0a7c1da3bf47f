#pragma once

#include "dsp/DryWetStage.h"
#include "dsp/K_726.h"
#include "dsp/MClipper.h"
#include "dsp/MSmoother.h"
#include "dsp/RampedGain.h"
#include "dsp/stk/BBDelay.h"
#include "dsp/stk/DSPContext.h"
#include "dsp/stk/DelayL.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

// The tape echo: input gain, a short gliding offset per channel, a bucket-brigade echo line per
// channel, a low-pass and high-pass pair with gliding cut-offs, drive, output gain, a clipper,
// and a dry/wet blend.
//
// Setters may be called from any thread: they store what the audio thread takes at its next
// block. skipBlend and process belong to the audio thread; prepare runs while no audio does.
class K_714
{
public:
    explicit K_714 (stk::DSPContext& context);
    ~K_714();

    // What happens to the wet path's memory at each prepare, and whether it runs while unheard.
    enum class WetPath
    {
        kept,               // memory and filter states carry over, so an echo continues
        restartedOnPrepare, // each prepare starts it from silence
        // As restartedOnPrepare, and not run at all once the blend and the mixer rest at 0
        // (the output is then the dry input exactly). Only for a unit whose blend is raised by
        // nothing but prepare: what was skipped is never heard, because the next prepare
        // restarts the path from silence anyway.
        restartedAndSkippedWhenDry
    };
    void setWetPath (WetPath mode) { wetPath = mode; }

    void prepare (const juce::dsp::ProcessSpec& setup);
    // io holds the dry input on entry and the blend on return.
    void process (juce::AudioBuffer<double>& io);
    // Advances the blend ramp; called once per block before process.
    void skipBlend (int numSamples);

    //==============================================================================
    void setInputGain (float gain);
    void setOutputGain (float gain);
    // Offsets glide toward their targets, limited to 1 sample .. 1 s.
    void setOffsetDelays (float leftSeconds, float rightSeconds);
    void setLowPassCutoff (double hertz);
    void setHighPassCutoff (double hertz);
    // For these three, the first value set after a prepare is taken at once; later ones glide.
    void setEchoTime (double seconds);
    void setFeedback (double amount);
    void setEchoLevel (double level);
    void setLfoRate (double rate);
    void setLfoDepth (double depth);
    void setEchoSmootherTolerance (double tolerance);
    void setBlend (double amount);
    void setDrive (double amount);
    void setMixingRule (int rule);

    float getInputGain() const;
    float getOutputGain() const;
    float getOffsetDelay (int channel) const;
    double getLowPassCutoff() const { return lowPassTarget.load (std::memory_order_relaxed); }
    double getHighPassCutoff() const { return highPassTarget.load (std::memory_order_relaxed); }
    double getEchoTime() const { return echoTime.load (std::memory_order_relaxed); }
    double getFeedback() const { return feedback.load (std::memory_order_relaxed); }
    double getEchoLevel() const { return echoLevel.load (std::memory_order_relaxed); }
    double getLfoRate() const { return lfoRate.load (std::memory_order_relaxed); }
    double getLfoDepth() const { return lfoDepth.load (std::memory_order_relaxed); }
    double getEchoSmootherTolerance() const { return smootherTolerance.load (std::memory_order_relaxed); }
    double getBlend() const { return blendTarget.load (std::memory_order_relaxed); }
    double getDrive() const;
    int getMixingRule() const { return mixingRule.load (std::memory_order_relaxed); }

    //==============================================================================
    // What the audio thread has applied, for tests.
    double getCurrentBlend() const { return blend.getCurrentValue(); }
    double getAppliedLowPassCutoff() const { return appliedLowPass; }
    double getAppliedHighPassCutoff() const { return appliedHighPass; }
    const stk::BBDelay& getEchoLine (int channel) const { return channel == 1 ? echoRight : echoLeft; }
    const stk::DelayL& getOffsetLine (int channel) const { return channel == 1 ? offsetRight : offsetLeft; }
    // True when the last block skipped the wet path.
    bool skippedLastBlock() const { return skipped; }

private:
    // Marks the first value of a setting given after a prepare, for the echo lines to jump to:
    // the owner gives its settings right after each prepare, and a glide from whatever stood
    // before (the construction values at first) would be heard.
    class FirstSetAfterPrepare
    {
    public:
        void await()
        {
            jump.store (false);
            awaited.store (true);
        }
        // After the value itself is stored.
        void set()
        {
            if (awaited.exchange (false))
                jump.store (true);
        }
        // Before the value is read, so that a jump never takes the value from before the set.
        // Mostly there is none, and the load alone says so.
        bool takeJump() { return jump.load() && jump.exchange (false); }

    private:
        std::atomic<bool> awaited { false }, jump { false };
    };

    void takeSettings();
    void updateFilters();
    void restartWetPath();
    bool isDry() const;
    int mixerRampLength() const;
    static void tickDelayChannel (stk::DelayL& line, double* samples, int numSamples);

    stk::BBDelay echoLeft, echoRight;
    juce::dsp::ProcessSpec preparedSetup { 44100.0, 512, 2 };
    stk::DelayL offsetLeft, offsetRight;
    MSmoother lowPassSmoother, highPassSmoother;

    using Filter = juce::dsp::IIR::Filter<double>;
    using FilterCoefficients = juce::dsp::IIR::Coefficients<double>;
    juce::dsp::ProcessorDuplicator<Filter, FilterCoefficients> lowPass, highPass;

    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> blend { 0.0 };
    std::unique_ptr<RampedGain> inputGain, outputGain;
    std::unique_ptr<K_726> drive;
    std::unique_ptr<DryWetStage> dryWet;
    std::unique_ptr<MClipper> clipper;

    WetPath wetPath = WetPath::kept;
    bool skipped = false;
    // The mix and rule last handed to the dry/wet stage, and the samples its mixer may still be
    // ramping its volumes after their last change.
    float appliedMixInverse = 0.0f;
    int appliedRule = -1;
    int mixerRampLeft = 0;
    double appliedLowPass = 100.0, appliedHighPass = 100.0;

    // Set by any thread, taken by the audio thread.
    std::atomic<float> offsetLeftSeconds { 0.0f }, offsetRightSeconds { 0.0f };
    std::atomic<double> lowPassTarget { 10000.0 }, highPassTarget { 10.0 };
    std::atomic<double> echoTime { 18.0 }, feedback { 0.8 }, echoLevel { 1.0 };
    FirstSetAfterPrepare echoTimeSet, feedbackSet, echoLevelSet;
    std::atomic<double> lfoRate { 1.0 }, lfoDepth { 0.0 };
    std::atomic<double> smootherTolerance { 1.0 };
    std::atomic<double> blendTarget { 0.0 };
    std::atomic<int> mixingRule { 0 };
};
