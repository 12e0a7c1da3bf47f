#pragma once

#include "dsp/stk/DSPContext.h"
#include <juce_dsp/juce_dsp.h>
// Placeholder: passes audio through until the tape-delay unit is built.
class K_714
{
public:
    K_714 (stk::DSPContext&) {}
    void skipBlend (int /*numSamples*/) {}
};
