#pragma once

#include "Raster.h"

/*  Lettering: the Inter faces from the system's font package, engraved into metal, printed on
    meter faces and lit in lamp legends.
*/
namespace art::text
{
enum class Weight
{
    regular,
    medium,
    semiBold,
    bold,
    extraBold
};

/** Loads the faces from the font folder; must run once before any text is drawn. */
bool loadFonts (const juce::File& folder);

/** A face at a height in pixels, with extra letter spacing as a fraction of the height. */
juce::Font font (Weight weight, float height, float tracking = 0.0f);

/** Width of a one-line text in this font. */
float width (const juce::Font& font, const juce::String& text);

/** Off-white paint in engraved lettering. */
Rgba engravingColour();

/** Text cut into the panel and filled with paint: a dark lip above, a faint light lip below. */
void engrave (Canvas& canvas, const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
              juce::Justification justification, Rgba fill);

inline void engrave (Canvas& canvas, const juce::String& text, const juce::Font& font,
                     juce::Rectangle<float> area, juce::Justification justification)
{
    engrave (canvas, text, font, area, justification, engravingColour());
}

/** Flat printed text, optionally rotated about a point. */
void print (Canvas& canvas, const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
            juce::Justification justification, Rgba colour,
            juce::AffineTransform transform = juce::AffineTransform());

/** The coverage of a text as a canvas of the given size: white, alpha = ink. */
Canvas mask (int width, int height, const juce::String& text, const juce::Font& font,
             juce::Rectangle<float> area, juce::Justification justification,
             juce::AffineTransform transform = juce::AffineTransform());
} // namespace art::text
