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
};
