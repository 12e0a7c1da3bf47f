#pragma once

#include <juce_dsp/juce_dsp.h>

// Placeholder: passes audio through until the lo-fi filter is built.
template<typename SampleType>
class API5500
{
public:
    explicit API5500 (const char* /*mode*/) {}
};
