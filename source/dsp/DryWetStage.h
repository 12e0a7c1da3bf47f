#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: mixes nothing until the dry/wet stage is built.
class DryWetStage
{
public:
    DryWetStage() = default;
};
