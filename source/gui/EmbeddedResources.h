#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's embedded resources, found by resource name (the file name with its dot replaced
    by an underscore, as in "KNB_main_png").

    A picture put into juce::ImageCache under the address of a resource's embedded bytes stands
    in for that resource (the tests' colour-coded pictures); otherwise pictures are decoded from
    the embedded bytes. The editor draws them through ScaledPicture, which never holds them at
    full size. A resource that is missing or cannot be decoded gives an invalid image, which
    draws nothing.
*/
class EmbeddedResources
{
public:
    EmbeddedResources() = delete;

    /** The bytes of an embedded resource, or nullptr with a size of 0 when there is none. */
    static const char* getData (const char* resourceName, int& sizeInBytes);

    /** The names of every embedded resource, pictures and fonts alike. */
    static juce::StringArray getResourceNames();

    /** The picture at full size: the one in the image cache under the address of its embedded
        bytes, else decoded from them and not kept; invalid when missing. */
    static juce::Image loadImage (const char* resourceName);

    /** The picture the image cache holds under the address of the resource's embedded bytes;
        invalid when it holds none. */
    static juce::Image getCachedImage (const char* resourceName);

    /** Frame `index` of a strip of `frameCount` frames stacked vertically, frame 0 at the top:
        the strip's full width and (height / frameCount) high, sharing the strip's pixels.
        Remainder rows at the bottom are never part of a frame. Invalid for an invalid strip,
        a frame count below 1 or an index outside the strip. */
    static juce::Image getFrame (const juce::Image& strip, int frameCount, int index);

    /** Every frame of a strip, in order; empty for an invalid strip. */
    static juce::Array<juce::Image> cutStrip (const juce::Image& strip, int frameCount);
};
