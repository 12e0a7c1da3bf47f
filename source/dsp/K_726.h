#pragma once

#include "dsp/stk/DSPContext.h"

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the drive stage is built.
class K_726
{
public:
    explicit K_726 (stk::DSPContext&) {}

    void prepare (const juce::dsp::ProcessSpec&) {}
    void setDrive (float) {}
    void setMode (int) {}
    void setDcCutoff (double) {}
    double processSample (double sample, int /*channel*/) { return sample; }
};
