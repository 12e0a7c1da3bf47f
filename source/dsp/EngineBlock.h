#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the tape engine block is built.
class EngineBlock
{
public:
    EngineBlock() = default;
};
