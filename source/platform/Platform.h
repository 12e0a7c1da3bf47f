#pragma once

#include <juce_core/juce_core.h>

// The few operating-system services the plug-in needs.

// Where presets and user guides live. On Linux: $K530_SHARED_DOCUMENTS when set, else the
// user's Documents folder. Not created here.
juce::File sharedDocumentsFolder();

// Opens a PDF document with the desktop's viewer. Only an existing regular file ending in
// .pdf is opened; returns whether a viewer was started.
bool openDocument (const juce::File& file);
