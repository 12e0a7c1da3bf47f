#pragma once

#include "common/XErrors.h"
#include "gui/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace k530test
{
// Stands in for an embedded picture while it lives: the image cache is keyed by the address of
// the embedded bytes, so a picture cached under that address is what every look loads.
class ScopedTestPicture
{
public:
    ScopedTestPicture (const char* resourceName, const juce::Image& picture)
        : image (picture)
    {
        int size = 0;
        const auto* data = EmbeddedResources::getData (resourceName, size);
        EXPECT_NE (data, nullptr) << resourceName;
        // The first entry of an address wins: drop the decoded original while nothing holds it.
        juce::ImageCache::releaseUnusedImages();
        juce::ImageCache::addImageToCache (image, (juce::int64) (juce::pointer_sized_int) data);
    }

    ~ScopedTestPicture()
    {
        image = {};
        juce::ImageCache::releaseUnusedImages();
    }

private:
    juce::Image image;
};

// The colour that marks frame `index` of a test strip: its red channel is the index.
inline juce::Colour frameColour (int index, juce::uint8 green = 0x40, juce::uint8 blue = 0x80)
{
    return juce::Colour ((juce::uint8) index, green, blue);
}

// A strip of `frames` solid frames of width x frameHeight, frame i in frameColour (i, ...).
inline juce::Image colourStrip (int width, int frameHeight, int frames, juce::uint8 green = 0x40,
                                juce::uint8 blue = 0x80)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frames, true);
    juce::Graphics g (strip);

    for (int i = 0; i < frames; ++i)
    {
        g.setColour (frameColour (i, green, blue));
        g.fillRect (0, i * frameHeight, width, frameHeight);
    }

    return strip;
}

inline juce::Image solidPicture (int width, int height, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear (picture.getBounds(), colour);
    return picture;
}

// What a component draws, on transparent black.
inline juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

inline bool hasDisplay()
{
    const auto available = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    if (available)
        ignoreXErrors();
    return available;
}

// The time of the next gesture sent through a window: a second apart, so never a double click.
inline juce::int64 nextGestureTime()
{
    static juce::int64 time = 1000;
    return time += 1000;
}

// A press and release at `position` of `target`, delivered through its window as the system
// delivers them, so the framework's mouse sources and listeners all take part.
inline void clickThroughPeer (juce::Component& target, juce::Point<int> position,
                              juce::ModifierKeys modifiers = {})
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto inPeer = peer->getComponent().getLocalPoint (&target, position).toFloat();
    const auto time = nextGestureTime();

    const auto press = modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    peer->handleMouseEvent (source, inPeer, modifiers, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time);
    peer->handleMouseEvent (source, inPeer, press, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time + 10);
    peer->handleMouseEvent (source, inPeer, modifiers, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time + 20);
}

// A press at `position` of `target`, a drag by `distance` in a few steps and a release there,
// delivered through its window.
inline void dragThroughPeer (juce::Component& target, juce::Point<int> position, juce::Point<int> distance)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto start = peer->getComponent().getLocalPoint (&target, position).toFloat();
    auto time = nextGestureTime();
    const auto send = [&] (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time += 10);
    };
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    constexpr int steps = 4;

    send (start, {});
    send (start, left);
    for (int i = 1; i <= steps; ++i)
        send (start + distance.toFloat() * ((float) i / (float) steps), left);
    send (start + distance.toFloat(), {});
}

// A component in a window of its own for as long as it lives.
class ScopedWindow
{
public:
    ScopedWindow (juce::Component& c, int width, int height)
        : component (c)
    {
        ignoreXErrors();
        component.setBounds (20, 20, width, height);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
    }

    ~ScopedWindow()
    {
        component.setVisible (false);
        component.removeFromDesktop();
    }

private:
    juce::Component& component;
};
} // namespace k530test
