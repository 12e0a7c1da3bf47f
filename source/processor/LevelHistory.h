#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

// Block levels in dB, oldest first: the meters' histories and the level tracker's window.
namespace LevelHistory
{
// The RMS level of one channel over the block in dB, -100 for silence or a cleared block.
float blockLevelDb (const juce::AudioBuffer<double>& block, int channel);

// Drops the oldest of the first `length` entries, appends `levelDb`, and returns their mean over
// `length`. The array never grows (it is sized in prepare); with no room, nothing is written.
std::optional<float> push (juce::Array<float>& history, int length, float levelDb);
} // namespace LevelHistory
