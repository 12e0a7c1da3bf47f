#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: adds nothing until the hiss generator is built.
class HissGenerator
{
public:
    HissGenerator() = default;
};
