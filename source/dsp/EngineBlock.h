#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the tape engine block is built.
class EngineBlock
{
public:
    EngineBlock() = default;

    void reset() {}
    void prepare (const juce::dsp::ProcessSpec&) {}
    void setParameter (int /*index*/, float /*value*/) {}
    void process (juce::AudioBuffer<double>&) {}
};
