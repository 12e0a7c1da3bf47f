#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the tone section is built.
class ToneSection
{
public:
    ToneSection() = default;
};
