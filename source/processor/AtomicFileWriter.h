#pragma once

#include <juce_core/juce_core.h>

// Replaces the content of a file so that a reader only ever finds the old bytes or the new ones.
//
// The new bytes go to a hidden temporary file in the folder that really holds the file (its name
// starts with a dot and keeps the file's extension). Only when every byte of it is known to be on
// the disk, and it has the old file's permissions, is it renamed over the file. A full disk, a
// missing or unwritable folder or a crash in the middle therefore leaves the old file as it was;
// at worst a temporary file stays behind.
class AtomicFileWriter
{
public:
    // Returns true when the target holds exactly these bytes afterwards. A target that already
    // holds them is not written again. A symbolic link is written through: the file it leads to
    // gets the bytes and keeps its permissions, and the link stays. Refused: empty data (it would
    // leave an empty file), a target without write access, a link that leads nowhere, and
    // anything that is not a regular file.
    static bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data);

    // Whether a file's name has the form of this writer's temporary files (which the framework's
    // own hidden temporary files share): only such files may be cleaned up as leftovers.
    static bool isTemporaryFileName (const juce::String& fileName);

private:
    static juce::File createUniqueTemporaryFile (const juce::File& target);
    static bool writeWholly (const juce::File& file, const juce::MemoryBlock& data);
    static bool moveOver (const juce::File& source, const juce::File& target);
    static bool holdsExactly (const juce::File& file, const juce::MemoryBlock& data);
};
