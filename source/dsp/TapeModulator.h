#pragma once

#include "dsp/BlockDelayLine.h"

#include <juce_dsp/juce_dsp.h>

// Placeholder until the wow-and-flutter modulator is built: the modulated delay at rest, a
// plain delay of its centre time, so the output stays aligned with the reported latency.
class TapeModulator
{
public:
    TapeModulator() = default;

    void prepare (const juce::dsp::ProcessSpec& setup)
    {
        centreDelay.setDelaySeconds ((float) (baseDelayMs / 1000.0));
        centreDelay.prepareFromSeconds (setup);
    }

    void update() {}
    void updateRates() {}

    void process (juce::AudioBuffer<double>& block)
    {
        if (! bypassed)
            centreDelay.process (block);
    }

    double mix = 1.0;
    double baseDelayMs = 1.1;
    bool bypassed = false;
    float wowPercent = 0.0f;
    float flutterPercent = 100.0f;
    bool wideRange = false;

private:
    BlockDelayLine centreDelay;
};
