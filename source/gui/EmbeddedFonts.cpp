/*
 * Hands out the embedded faces through one shared, locked map keyed by resource name. A first
 * request reads the bytes through EmbeddedResources and makes the face; later requests return the
 * same pointer from the map.
 */
#include "EmbeddedFonts.h"

#include "EmbeddedResources.h"

#include <map>
#include <string>

namespace
{
/** Holds the faces until the toolkit shuts down, before its font machinery goes away. */
class FaceHolder : public juce::DeletedAtShutdown
{
public:
    // Clears the singleton's static pointer, which would otherwise still point at the deleted
    // holder.
    ~FaceHolder() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get (const char* resourceName)
    {
        const juce::ScopedLock lock (faceLock);

        if (auto found = faces.find (resourceName); found != faces.end())
            return found->second;

        int size = 0;
        const auto* data = EmbeddedResources::getData (resourceName, size);
        auto face = data != nullptr ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size)
                                    : juce::Typeface::Ptr();
        // A null face is stored too, so a missing resource is not looked up again.
        faces[resourceName] = face;
        return face;
    }

    JUCE_DECLARE_SINGLETON (FaceHolder, false)

private:
    juce::CriticalSection faceLock;
    std::map<std::string, juce::Typeface::Ptr> faces;
};

JUCE_IMPLEMENT_SINGLETON (FaceHolder)
} // namespace

juce::Typeface::Ptr EmbeddedFonts::getMedium()
{
    return FaceHolder::getInstance()->get ("Inter_Medium_otf");
}

juce::Typeface::Ptr EmbeddedFonts::getRegular()
{
    return FaceHolder::getInstance()->get ("Inter_Regular_otf");
}

juce::Typeface::Ptr EmbeddedFonts::getSemiBoldItalic()
{
    return FaceHolder::getInstance()->get ("Inter_SemiBoldItalic_otf");
}
