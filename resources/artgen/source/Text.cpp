/*
 * Renders lettering as white coverage masks, tints them and draws them onto a Canvas. loadFonts
 * fills a shared table of typefaces that font() reads by weight, so it has to succeed before fonts
 * are requested. engrave and print both go through mask(), usually on a small layer cut to the
 * text's surroundings.
 */
#include "Text.h"

#include <array>

namespace art::text
{
namespace
{
// The shared table is created on first use and holds null pointers until loadFonts fills it. Its
// index is the numeric value of Weight.
std::array<juce::Typeface::Ptr, 5>& faces()
{
    static std::array<juce::Typeface::Ptr, 5> loaded;
    return loaded;
}

/** The part of the canvas a text can touch, with room for its lips. */
juce::Rectangle<int> textBounds (const Canvas& canvas, juce::Rectangle<float> area)
{
    return area.expanded (4.0f, 4.0f)
        .getSmallestIntegerContainer()
        .getIntersection ({0, 0, canvas.getWidth(), canvas.getHeight()});
}
} // namespace

bool loadFonts (const juce::File& folder)
{
    // The order must match the Weight enumeration, because font() turns the weight straight into
    // an index.
    const char* names[] = {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf",
                           "Inter-ExtraBold.otf"};

    for (size_t i = 0; i < faces().size(); ++i)
    {
        juce::MemoryBlock data;

        // Stops at the first file that cannot be read; faces loaded before it stay in the table.
        if (!folder.getChildFile (names[i]).loadFileAsData (data))
            return false;

        faces()[i] = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

        if (faces()[i] == nullptr)
            return false;
    }

    return true;
}

juce::Font font (Weight weight, float height, float tracking)
{
    juce::Font f (faces()[(size_t) weight]);
    f.setHeight (height);
    f.setExtraKerningFactor (tracking);
    return f;
}

float width (const juce::Font& f, const juce::String& text)
{
    return f.getStringWidthFloat (text);
}

Rgba engravingColour()
{
    return rgb (0xe9e4d6);
}

Canvas mask (int w, int h, const juce::String& text, const juce::Font& f, juce::Rectangle<float> area,
             juce::Justification justification, juce::AffineTransform transform)
{
    return Canvas::render (w, h,
                           [&] (juce::Graphics& g)
                           {
                               // The transform has to be set before drawing, as it affects later
                               // drawing alone. White ink leaves the colour to tinted().
                               g.addTransform (transform);
                               g.setColour (juce::Colours::white);
                               g.setFont (f);
                               g.drawText (text, area, justification, false);
                           });
}

void engrave (Canvas& canvas, const juce::String& text, const juce::Font& f, juce::Rectangle<float> area,
              juce::Justification justification, Rgba fill)
{
    const auto bounds = textBounds (canvas, area);

    if (bounds.isEmpty())
        return;

    // Moves the area into the layer's coordinates: an area at (100, 50) has bounds from (96, 46)
    // and becomes (4, 4).
    const auto local = area.translated ((float) -bounds.getX(), (float) -bounds.getY());
    const auto at = [&] (float dy) {
        return mask (bounds.getWidth(), bounds.getHeight(), text, f, local.translated (0.0f, dy),
                     justification);
    };

    // Both lips are the same text shifted by 0.9 pixels. The fill comes last and covers them,
    // leaving just their edges visible above and below.
    canvas.draw (at (-0.9f).tinted (rgb (0x000000, 0.55f)), bounds.getX(), bounds.getY());
    canvas.draw (at (0.9f).tinted (rgb (0xffffff, 0.10f)), bounds.getX(), bounds.getY());
    canvas.draw (at (0.0f).tinted (fill), bounds.getX(), bounds.getY());
}

void print (Canvas& canvas, const juce::String& text, const juce::Font& f, juce::Rectangle<float> area,
            juce::Justification justification, Rgba colour, juce::AffineTransform transform)
{
    if (transform.isIdentity())
    {
        // Only the text's own area needs a layer.
        const auto bounds = textBounds (canvas, area);

        if (!bounds.isEmpty())
            canvas.draw (mask (bounds.getWidth(), bounds.getHeight(), text, f,
                               area.translated ((float) -bounds.getX(), (float) -bounds.getY()),
                               justification)
                             .tinted (colour),
                         bounds.getX(), bounds.getY());

        return;
    }

    // A transform is expressed in canvas coordinates and can carry the text outside its area, so
    // the mask spans the full canvas.
    canvas.draw (
        mask (canvas.getWidth(), canvas.getHeight(), text, f, area, justification, transform).tinted (colour),
        0, 0);
}
} // namespace art::text
