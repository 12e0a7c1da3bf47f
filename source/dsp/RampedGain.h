#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: unity until the ramped gain is built.
class RampedGain
{
public:
    RampedGain() = default;

    void setGain (float) {}
    void setCurrentAndTargetGain (float) {}
    void process (juce::AudioBuffer<double>&) {}
};
