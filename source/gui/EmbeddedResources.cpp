/*
 * Turns resource names into bytes and pictures, and cuts vertical strips into frames. Both picture
 * lookups go through getData first, because the address of the bytes is also the key into the
 * image cache. loadImage tries that cache before it decodes, and does not add its own result to
 * it.
 */
#include "EmbeddedResources.h"

#include "K530BinaryData.h"

const char* EmbeddedResources::getData (const char* resourceName, int& sizeInBytes)
{
    sizeInBytes = 0;

    if (resourceName == nullptr)
        return nullptr;

    const auto* data = BinaryData::getNamedResource (resourceName, sizeInBytes);

    // Keeps pointer and size in step, so a caller may test either.
    if (data == nullptr)
        sizeInBytes = 0;

    return data;
}

juce::StringArray EmbeddedResources::getResourceNames()
{
    juce::StringArray names;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        names.add (BinaryData::namedResourceList[i]);

    return names;
}

juce::Image EmbeddedResources::getCachedImage (const char* resourceName)
{
    int size = 0;
    const auto* data = getData (resourceName, size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data);
}

juce::Image EmbeddedResources::loadImage (const char* resourceName)
{
    int size = 0;
    const auto* data = getData (resourceName, size);

    if (data == nullptr || size <= 0)
        return {};

    // Not left in the cache, which would hold the decoded picture for seconds after its use.
    if (auto cached = juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data);
        cached.isValid())
        return cached;

    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

juce::Image EmbeddedResources::getFrame (const juce::Image& strip, int frameCount, int index)
{
    if (!strip.isValid() || frameCount < 1 || index < 0 || index >= frameCount)
        return {};

    // Integer division drops the remainder: 100 rows in 3 frames give 33 rows each, frame 2 starts
    // at row 66, and row 99 is unused.
    const auto frameHeight = strip.getHeight() / frameCount;

    if (frameHeight < 1)
        return {};

    return strip.getClippedImage ({0, index * frameHeight, strip.getWidth(), frameHeight});
}

juce::Array<juce::Image> EmbeddedResources::cutStrip (const juce::Image& strip, int frameCount)
{
    juce::Array<juce::Image> frames;

    if (!strip.isValid())
        return frames;

    // A strip with fewer rows than frames still gives frameCount entries, all of them invalid.
    for (int i = 0; i < frameCount; ++i)
        frames.add (getFrame (strip, frameCount, i));

    return frames;
}
