#pragma once

#include "Layout.h"
#include "ScaledPicture.h"

#include <juce_graphics/juce_graphics.h>

/*  Pixels from the design grid. A panel's grid is twice its design size: 1568 columns by twice
    its design height. Values are scaled in single precision and truncated toward zero, so the
    whole interface scales uniformly with the window's fixed aspect ratio.
*/
namespace grid
{
/** A grid x or width in pixels of a panel `width` pixels wide. */
inline int scaleX (float x, float width) noexcept
{
    return (int) (x * 0.5f * width / layout::designWidth);
}

/** A grid y or height in pixels of a panel `height` pixels high whose design height is `designHeight`. */
inline int scaleY (float y, float height, float designHeight) noexcept
{
    return (int) (y * 0.5f * height / designHeight);
}

inline juce::Rectangle<int> place (const layout::Box& box, int width, int height, float designHeight) noexcept
{
    const auto w = (float) width, h = (float) height;
    return { scaleX (box.x, w), scaleY (box.y, h, designHeight), scaleX (box.w, w),
             scaleY (box.h, h, designHeight) };
}

/** The height at which a picture fills the width of a panel, by the picture's own proportions
    (integer arithmetic). */
inline int heightAtWidth (const ScaledPicture& picture, int width)
{
    const auto size = picture.getFrameBounds();
    return size.getWidth() > 0 ? width * size.getHeight() / size.getWidth() : 0;
}

/** Whether a picture drawn over the full width of a panel hides everything behind the panel, so
    that what lies behind need not be painted. */
inline bool coversPanel (const ScaledPicture& picture, int width, int height)
{
    return picture.isOpaque() && heightAtWidth (picture, width) >= height;
}

inline juce::Rectangle<float> backgroundBox (const ScaledPicture& picture, int width)
{
    return juce::Rectangle<int> (0, 0, width, heightAtWidth (picture, width)).toFloat();
}

/** Draws a picture stretched over the full width of a panel; a missing picture draws nothing. */
inline void drawBackground (juce::Graphics& g, ScaledPicture& picture, int width)
{
    picture.draw (g, backgroundBox (picture, width));
}
} // namespace grid
