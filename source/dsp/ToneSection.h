#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the tone section is built.
class ToneSection
{
public:
    ToneSection() = default;

    void prepare (const juce::dsp::ProcessSpec&) {}
    void update (float, float) {}
    void process (juce::AudioBuffer<double>&) {}

    float baseFrequency = 10.0f;
    float amount = -2.0f;
    float curveIndex = 1.0f;
    float gainOffsetDb = 0.0f;
};
