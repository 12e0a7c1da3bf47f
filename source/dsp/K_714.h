#pragma once

#include "dsp/stk/DSPContext.h"

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the tape-delay unit is built. It keeps what its
// setters were given, so that the settings routed to it can be seen.
class K_714
{
public:
    explicit K_714 (stk::DSPContext&) {}

    void prepare (const juce::dsp::ProcessSpec&) {}
    void process (juce::AudioBuffer<double>&) {}
    void skipBlend (int /*numSamples*/) {}

    void setInputGain (float gain) { inputGain = gain; }
    void setOutputGain (float gain) { outputGain = gain; }
    void setOffsetDelays (float leftSeconds, float rightSeconds)
    {
        offsetLeftSeconds = leftSeconds;
        offsetRightSeconds = rightSeconds;
    }
    void setLowPassCutoff (double hertz) { lowPassCutoff = hertz; }
    void setHighPassCutoff (double hertz) { highPassCutoff = hertz; }
    void setEchoTime (double seconds) { echoTime = seconds; }
    void setFeedback (double amount) { feedback = amount; }
    void setEchoLevel (double level) { echoLevel = level; }
    void setLfoRate (double rate) { lfoRate = rate; }
    void setLfoDepth (double depth) { lfoDepth = depth; }
    void setEchoSmootherTolerance (double tolerance) { echoSmootherTolerance = tolerance; }
    void setBlend (double amount) { blend = amount; }
    void setDrive (double amount) { drive = amount; }
    void setMixingRule (int rule) { mixingRule = rule; }

    float getInputGain() const { return inputGain; }
    float getOutputGain() const { return outputGain; }
    float getOffsetDelay (int channel) const { return channel == 1 ? offsetRightSeconds : offsetLeftSeconds; }
    double getLowPassCutoff() const { return lowPassCutoff; }
    double getHighPassCutoff() const { return highPassCutoff; }
    double getEchoTime() const { return echoTime; }
    double getFeedback() const { return feedback; }
    double getEchoLevel() const { return echoLevel; }
    double getLfoRate() const { return lfoRate; }
    double getLfoDepth() const { return lfoDepth; }
    double getEchoSmootherTolerance() const { return echoSmootherTolerance; }
    double getBlend() const { return blend; }
    double getDrive() const { return drive; }
    int getMixingRule() const { return mixingRule; }

private:
    float inputGain = 1.0f, outputGain = 1.0f;
    float offsetLeftSeconds = 0.0f, offsetRightSeconds = 0.0f;
    double lowPassCutoff = 10000.0, highPassCutoff = 10.0, echoTime = 0.0, feedback = 0.0, echoLevel = 0.0;
    double lfoRate = 0.0, lfoDepth = 0.0, echoSmootherTolerance = 0.0, blend = 0.0, drive = 0.0;
    int mixingRule = 0;
};
