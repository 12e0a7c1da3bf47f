#pragma once

#include <juce_core/juce_core.h>

// The few operating-system services the plug-in needs.

// Where presets and user guides live. On Linux: $K530_SHARED_DOCUMENTS when set, else the
// user's Documents folder. Not created here.
juce::File sharedDocumentsFolder();

// Reads a regular file of at most `maxBytes` bytes whole into `bytes`. Anything else (a FIFO, a
// device, a folder, a larger file, one that cannot be opened) is refused at once, without waiting
// on it and without reading it: the result is false and `bytes` is empty.
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes);

// Opens a PDF document with the desktop's viewer. Only an existing regular file ending in
// .pdf is opened; returns whether a viewer was started.
bool openDocument (const juce::File& file);
