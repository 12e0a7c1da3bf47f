#pragma once

#include "dsp/stk/DSPContext.h"
#include <juce_dsp/juce_dsp.h>
// Placeholder: passes audio through until the drive stage is built.
class K_726
{
public:
    K_726 (stk::DSPContext&) {}
};
