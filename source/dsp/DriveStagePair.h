#pragma once

#include "dsp/stk/DSPContext.h"

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the drive stages are built.
class DriveStagePair
{
public:
    DriveStagePair (stk::DSPContext&, double /*dcCutoffHz*/) {}

    void prepare (const juce::dsp::ProcessSpec&) {}
    void setDrive (float) {}
    double processSample (double sample, int /*channel*/) { return sample; }
};
