#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the dynamic-equaliser band is built.
class SubProcessor
{
public:
    SubProcessor() = default;
};
