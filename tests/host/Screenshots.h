#pragma once

#include "host/ScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

// Taking and keeping screenshots of a plug-in window in the bundle tests.
namespace k530test
{
inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Screenshots land beside the test program, for people to look at.
inline juce::File screenshotFile (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                      .getParentDirectory()
                      .getChildFile ("screenshots");
    folder.createDirectory();
    return folder.getChildFile (name);
}

inline void saveScreenshot (const juce::Image& shot, const juce::String& name)
{
    auto file = screenshotFile (name);
    file.deleteFile();
    juce::PNGImageFormat png;
    if (auto stream = file.createOutputStream())
        png.writeImageToStream (shot, *stream);
}

inline juce::Image shootAndSave (juce::Component& window, const juce::String& name)
{
    const auto shot = ScreenCapture::capture (window.getScreenBounds());
    saveScreenshot (shot, name);
    return shot;
}

// The first open decodes every picture, which takes seconds on a loaded machine: shoot until the
// window shows what it should, or a generous time has passed, and keep the last shot.
inline juce::Image shootWhenDrawn (juce::Component& window, const juce::String& name,
                                   const std::function<bool (const juce::Image&)>& drawn, int pollMs = 500)
{
    juce::Image shot;
    for (const auto deadline = juce::Time::getMillisecondCounter() + 20000;
         juce::Time::getMillisecondCounter() < deadline;)
    {
        pump (pollMs);
        shot = ScreenCapture::capture (window.getScreenBounds());
        if (shot.isValid() && drawn (shot))
            break;
    }
    saveScreenshot (shot, name);
    return shot;
}

// Counts the distinct colours on a coarse grid: a window that drew nothing has one.
inline int distinctColours (const juce::Image& image, juce::Rectangle<int> area, int step)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += step)
        for (int x = area.getX(); x < area.getRight(); x += step)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}

inline int distinctColours (const juce::Image& image)
{
    return distinctColours (image, image.getBounds(), 4);
}
} // namespace k530test
