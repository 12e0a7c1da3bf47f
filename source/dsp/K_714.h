#pragma once

#include "dsp/stk/DSPContext.h"

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the tape-delay unit is built.
class K_714
{
public:
    explicit K_714 (stk::DSPContext&) {}

    void prepare (const juce::dsp::ProcessSpec&) {}
    void process (juce::AudioBuffer<double>&) {}
    void skipBlend (int /*numSamples*/) {}

    void setInputGain (float) {}
    void setOutputGain (float) {}
    void setOffsetDelays (float /*leftSeconds*/, float /*rightSeconds*/) {}
    void setLowPassCutoff (double) {}
    void setHighPassCutoff (double) {}
    void setEchoTime (double /*seconds*/) {}
    void setFeedback (double) {}
    void setEchoLevel (double) {}
    void setLfoRate (double) {}
    void setLfoDepth (double) {}
    void setEchoSmootherTolerance (double) {}
    void setBlend (double) {}
    void setDrive (double) {}
    void setMixingRule (int) {}
};
