#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The preset folder and the preset files in it. Lists are passed and returned by value.
//
// A preset file holds the bytes of a saved state. Everything here reads and writes whole files:
// call it on the message thread, never on the audio thread. The writes of one process are
// serialised, so two processors editing the same file never lose each other's edits, and every
// write replaces a file in one step (AtomicFileWriter), so a file is always either its old or
// its new self. Files that are not saved states are never edited.

// <shared documents>/Corvalis/K530 ZRV Tape/Presets; no file at all when the shared documents
// folder is unknown, so that nothing is ever written at the file system's root.
juce::File presetRootFolder();

// The preset files directly in the folder, in the order the file system lists them. Leftover
// temporary files of interrupted writes are deleted once they are older than a minute (a younger
// one may belong to a write in progress) and are never listed.
juce::Array<juce::File> listPresetFiles (const juce::File& folder);

// Appends the Default preset when the list has none, and writes it from the processor's current
// state when it is missing or of zero bytes (which no instance could load). The entry is added
// even when the file cannot be written, so the Default preset always leads the list.
juce::Array<juce::File> ensureDefaultPreset (PluginProcessor& processor, juce::Array<juce::File> files);

// Puts the Default preset at index 0.
juce::Array<juce::File> moveDefaultPresetFirst (juce::Array<juce::File> files);

// Sorts every entry but the first by preset name, case ignored.
juce::Array<juce::File> sortPresetFiles (juce::Array<juce::File> files);

// Writes each file's list position into its preset-index key, where it has one.
juce::Array<juce::File> writePresetIndices (juce::Array<juce::File> files);

// Writes each file's preset name into its preset-name key, adding the key when it is missing.
juce::Array<juce::File> writePresetNames (juce::Array<juce::File> files);

// The largest file read as a preset; the plug-in's own presets hold a few KiB.
inline constexpr size_t largestPresetFileSize = 16 * 1024 * 1024;

// The file's bytes, or an empty block when it cannot be read. Every read of a preset file goes
// through here: only a regular file of at most largestPresetFileSize bytes is read, and nothing
// else (a FIFO, a device, a larger file) is ever waited on or read.
juce::MemoryBlock loadPresetFileData (const juce::File& file);

// Whether the bytes are a saved state of this plug-in, one that a load would take.
bool holdsSavedState (const juce::MemoryBlock& bytes);

// Writes a saved state over (or as) a preset file; false when the file could not be written,
// in which case any old file is left as it was. A link is written through to the file it leads
// to, which keeps its permissions; a file too large to be read as a preset is never replaced.
bool writePresetFile (const juce::File& file, const juce::MemoryBlock& state);

// Whether the file is the Default preset ("Default.K530Preset", case ignored).
bool isDefaultPresetFile (const juce::File& file);

// The preset's name: its file name without the preset extension.
juce::String presetNameOf (const juce::File& file);
