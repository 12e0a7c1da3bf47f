#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the lo-fi filter is built.
template<typename SampleType>
class API5500
{
public:
    explicit API5500 (const juce::String& /*name*/) {}

    void prepare (const juce::dsp::ProcessSpec&) {}
    void setGain (double) {}
    void setGainRampOn (bool) {}
    // Recomputes the coefficients after the owner has set mode, cutoff or resonance.
    void updateCoefficients() {}
    void process (juce::AudioBuffer<SampleType>&) {}

    int mode = 5;
    double cutoff = 1000.0;
    double resonance = 0.5;
};
