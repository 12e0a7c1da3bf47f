#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the two-channel filter is built.
class StereoFilter
{
public:
    enum Type
    {
        firstOrderLowPass = 0,
        lowPass,
        firstOrderHighPass,
        highPass,
        peak,
        bandPass,
        bandEq,
        lowShelf,
        highShelf
    };

    explicit StereoFilter (int /*type*/) {}

    void prepare (const juce::dsp::ProcessSpec&) {}
    void process (juce::AudioBuffer<double>&) {}
    void setFrequency (float, float) {}
    void setQ (float, float) {}
    void setGain (float, float) {}
    void setSmoothing (bool) {}
    bool isBypassed() const { return bypassed; }
    void setBypassed (bool shouldBeBypassed) { bypassed = shouldBeBypassed; }

private:
    bool bypassed = false;
};
