#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace art
{
/** One file of the resource set, as the catalogue lists it. */
struct Entry
{
    juce::String group;
    juce::String file;
    int width = 0, height = 0, frames = 0;

    bool isPicture() const { return file.endsWithIgnoreCase (".png"); }
    int getFrameHeight() const { return frames > 0 ? height / frames : height; }
};

/** Reads the catalogue text: one entry a line, '#' starts a comment. */
std::vector<Entry> readCatalogue (const juce::File& file);
} // namespace art
