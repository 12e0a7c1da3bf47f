#pragma once

#include <juce_graphics/juce_graphics.h>

/** The faces embedded with the editor: Inter, from the system's font package.

    Each face is made once, the first time it is asked for, and released when the toolkit shuts
    down. A face whose data is missing gives nullptr; callers then keep the toolkit's default.
*/
class EmbeddedFonts
{
public:
    EmbeddedFonts() = delete;

    /** Inter Medium: the editor's default sans-serif typeface. */
    static juce::Typeface::Ptr getMedium();

    /** Inter Regular. */
    static juce::Typeface::Ptr getRegular();

    /** Inter SemiBold Italic. */
    static juce::Typeface::Ptr getSemiBoldItalic();
};
