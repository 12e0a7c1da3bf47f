#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The engine's default settings by parameter index; an index past the end defaults to 0.
// Placeholder: empty until the tape engine block brings its table.
inline const juce::Array<float> engineDefaults;

// Placeholder until the tape engine block is built: it keeps its parameters and passes audio
// through.
class EngineBlock
{
public:
    static constexpr int numParameters = 65;

    EngineBlock() = default;

    void reset() {}
    void prepare (const juce::dsp::ProcessSpec&) {}

    void setParameter (int index, float value)
    {
        if (juce::isPositiveAndBelow (index, numParameters))
            parameters[(size_t) index].exchange (value);
    }

    float getParameter (int index) const
    {
        return juce::isPositiveAndBelow (index, numParameters) ? parameters[(size_t) index].load() : 0.0f;
    }

    void process (juce::AudioBuffer<double>&) {}

private:
    std::array<std::atomic<float>, numParameters> parameters {};
};
