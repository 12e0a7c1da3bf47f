#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the limiter is built.
class MLimiter
{
public:
    MLimiter() = default;
};
