#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's embedded resources, found by resource name (the file name with its dot replaced
    by an underscore, as in "KNB_main_png"); pictures are decoded through juce::ImageCache and
    cut into frames.

    Loads of one resource share one decoded image while the cache holds it, because the cache
    is keyed by the address of the embedded bytes. A resource that is missing or cannot be
    decoded gives an invalid image, which draws nothing.
*/
class EmbeddedResources
{
public:
    EmbeddedResources() = delete;

    /** The bytes of an embedded resource, or nullptr with a size of 0 when there is none. */
    static const char* getData (const char* resourceName, int& sizeInBytes);

    /** The names of every embedded resource, pictures and fonts alike. */
    static juce::StringArray getResourceNames();

    /** The decoded picture, shared through the image cache; invalid when missing. */
    static juce::Image loadImage (const char* resourceName);

    /** Frame `index` of a strip of `frameCount` frames stacked vertically, frame 0 at the top:
        the strip's full width and (height / frameCount) high, sharing the strip's pixels.
        Remainder rows at the bottom are never part of a frame. Invalid for an invalid strip,
        a frame count below 1 or an index outside the strip. */
    static juce::Image getFrame (const juce::Image& strip, int frameCount, int index);

    /** Every frame of a strip, in order; empty for an invalid strip. */
    static juce::Array<juce::Image> cutStrip (const juce::Image& strip, int frameCount);
};
