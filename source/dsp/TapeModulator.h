#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the wow-and-flutter modulator is built.
class TapeModulator
{
public:
    TapeModulator() = default;
};
