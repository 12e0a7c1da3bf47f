#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The preset folder and the preset files in it. Lists are passed and returned by value.
juce::File presetRootFolder();
juce::Array<juce::File> listPresetFiles (const juce::File& folder);
juce::Array<juce::File> ensureDefaultPreset (PluginProcessor& processor, juce::Array<juce::File> files);
juce::Array<juce::File> moveDefaultPresetFirst (juce::Array<juce::File> files);
juce::Array<juce::File> sortPresetFiles (juce::Array<juce::File> files);
juce::Array<juce::File> writePresetIndices (juce::Array<juce::File> files);
juce::Array<juce::File> writePresetNames (juce::Array<juce::File> files);
juce::MemoryBlock loadPresetFileData (const juce::File& file);
