#pragma once

#include "Catalogue.h"

#include <juce_graphics/juce_graphics.h>

/*  Review pictures: the contact sheet of the whole resource set, the frames of one strip, and
    the editor assembled from the pictures at the layout's boxes. Pictures are drawn afresh, or
    read from a folder of generated files when one is given.
*/
namespace art
{
bool writeContactSheet (const std::vector<Entry>& catalogue, const juce::File& out, const juce::File& from);
bool writeFrameSheet (const std::vector<Entry>& catalogue, const juce::String& file, const juce::File& out,
                      const juce::File& from, const juce::Array<int>& pick = {}, float scale = 1.0f);
bool writePreview (const std::vector<Entry>& catalogue, const juce::File& out, const juce::File& from,
                   bool allLit, juce::Rectangle<int> crop = {}, float zoom = 1.0f);

/** Copies part of a PNG, scaled: for looking closely at any picture. */
bool writeCrop (const juce::File& in, const juce::File& out, juce::Rectangle<int> crop, float zoom);
} // namespace art
