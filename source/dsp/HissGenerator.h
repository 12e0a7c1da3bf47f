#pragma once

#include "dsp/stk/DSPContext.h"

#include <juce_dsp/juce_dsp.h>

// Placeholder: adds nothing until the hiss generator is built.
class HissGenerator
{
public:
    explicit HissGenerator (stk::DSPContext&) {}

    void prepare (const juce::dsp::ProcessSpec&) {}
    void setLevel (double) {}
    void setGain (double) {}
    void setVoicing (bool) {}
    void process (juce::AudioBuffer<double>&) {}
};
