#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <string>
#include <vector>

// The renders that the fast forms of the signal path are checked against. The same cases are
// rendered once by k530_reference_render, linked with the straightforward bodies, and once by
// the accuracy test, linked with the shared code as it ships; the two outputs must agree to
// within 120 dB of the signal.
namespace accuracy
{
struct Case
{
    std::string name;
    std::function<juce::AudioBuffer<double>()> render;
};

std::vector<Case> cases();

// Error energy over signal energy allowed between the two renders: -120 dB.
inline constexpr double maximumErrorRatio = 1.0e-12;

// Where the reference render of a case is kept, inside `folder`.
juce::File referenceFile (const juce::File& folder, const std::string& caseName);
bool writeRender (const juce::File& file, const juce::AudioBuffer<double>& render);
// An empty buffer when the file is missing or damaged.
juce::AudioBuffer<double> readRender (const juce::File& file);
} // namespace accuracy
