#pragma once

#include "dsp/K_726.h"
#include "dsp/stk/DSPContext.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

// Two drive stages in series under one control from 0 to 2: the first stage takes the range up
// to 1, the second the rest, so the first is fully driven before the second starts.
class DriveStagePair
{
public:
    DriveStagePair (stk::DSPContext& context, double dcCutoffHz = 15.0);

    void setDrive (float x);

    // Prepares both stages on the cubic curve with this pair's DC cut-off (which becomes the
    // process-wide one) and leaves them bypassed.
    void prepare (const juce::dsp::ProcessSpec& setup);

    // Channel by channel, every sample through the first stage and then the second.
    void process (juce::AudioBuffer<double>& buffer);

    const K_726& getFirst() const { return *first; }
    const K_726& getSecond() const { return *second; }

private:
    float dcCutoff;
    std::unique_ptr<K_726> first, second;
};
