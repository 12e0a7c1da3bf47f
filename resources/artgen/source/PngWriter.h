#pragma once

#include <juce_graphics/juce_graphics.h>

/*  PNG files as small as the pictures allow: the strongest deflate setting, and for the long
    film strips an exact-enough palette of 256 colours with alpha (the strips hold a few hues in
    many shades, so a palette keeps them smooth at a fraction of the size). No chunk carries a
    time or anything else that changes from run to run.
*/
namespace art::png
{
enum class Encoding
{
    trueColour,
    palette
};

juce::MemoryBlock encode (const juce::Image& image, Encoding encoding);
} // namespace art::png
