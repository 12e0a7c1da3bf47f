// The straightforward form of the level history, kept to check the fast one against.

#include "processor/LevelHistory.h"

namespace LevelHistory
{
float blockLevelDb (const juce::AudioBuffer<double>& block, int channel)
{
    const auto rms = block.hasBeenCleared() || block.getNumSamples() == 0
                         ? 0.0
                         : block.getRMSLevel (channel, 0, block.getNumSamples());
    return rms > 0.0 ? juce::jmax (-100.0f, 20.0f * std::log10 ((float) rms)) : -100.0f;
}

std::optional<float> push (juce::Array<float>& history, int length, float levelDb)
{
    // Never touches more entries than the array holds. With none to write there is no mean, and
    // the caller gets an empty result.
    const auto stored = juce::jmin (length, history.size());
    if (stored < 1)
        return std::nullopt;

    auto* entries = history.getRawDataPointer();
    // The oldest level is at the front and drops out; the newest goes in at the end. With a length
    // of 3, pushing -40 onto -10, -20, -30 leaves -20, -30, -40 and returns -30.
    std::move (entries + 1, entries + stored, entries);
    entries[stored - 1] = levelDb;

    auto sum = 0.0f;
    for (int i = 0; i < stored; ++i)
        sum += entries[i];
    return sum / (float) length;
}
} // namespace LevelHistory
