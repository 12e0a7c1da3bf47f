#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the limiter is built.
class MLimiter
{
public:
    struct Stage
    {
        void prepare (const juce::dsp::ProcessSpec&) {}
        void process (const juce::dsp::ProcessContextReplacing<double>&) {}
    };

    MLimiter() = default;

    void update() {}
    void reset() {}

    Stage stage1, stage2;
    double thresholdDb = 0.0;
    double releaseMs = 10.0;
    double sampleRate = 44100.0;
};
