#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the dynamic-equaliser band is built.
class SubProcessor
{
public:
    SubProcessor() = default;

    void prepare (const juce::dsp::ProcessSpec&) {}
    void setParameter (int, float) {}
    void process (juce::AudioBuffer<double>&, juce::AudioBuffer<double>& /*sideChain*/) {}
};
