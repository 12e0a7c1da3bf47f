/*
 * Reads pixels straight from the X server's root window, with a display connection opened and
 * closed within each call, so no state is kept between them.
 */
#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>

namespace ScreenCapture
{
bool isAvailable()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        XCloseDisplay (display);
        return true;
    }
    return false;
}

juce::Image capture (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr || area.isEmpty())
        return {};

    // A failed read gives null and leaves the result an invalid image, which callers can detect
    // with isValid.
    auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                             (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    juce::Image result;

    if (image != nullptr)
    {
        result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // The shifts expect eight bits per colour with red on top: 0x336699 becomes red
                // 0x33, green 0x66 and blue 0x99.
                const auto p = XGetPixel (image, x, y);
                pixels.setPixelColour (x, y,
                                       juce::Colour ((juce::uint8) ((p & image->red_mask) >> 16),
                                                     (juce::uint8) ((p & image->green_mask) >> 8),
                                                     (juce::uint8) (p & image->blue_mask)));
            }
        // This frees the pixel data along with the structure.
        XDestroyImage (image);
    }

    XCloseDisplay (display);
    return result;
}
} // namespace ScreenCapture
