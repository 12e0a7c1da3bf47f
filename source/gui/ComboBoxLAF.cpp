/*
 * Draws a combo box and the list it opens, giving both the same cellColour so that they read as
 * one control. drawComboBox() paints the closed box, getOptionsForComboBoxPopupMenu() shapes the
 * list when it opens, and the two popup functions then paint its background and its rows. Drawing
 * a row also sets listOpened, which makes painting itself the sign that the list is on screen.
 */
#include "ComboBoxLAF.h"

ComboBoxLAF::ComboBoxLAF() = default;

void ComboBoxLAF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    // Inside a property panel the box gets square corners; elsewhere they are rounded by 3 pixels.
    const auto cornerSize =
        box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (cellColour);
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, width, height).toFloat(), cornerSize);

    // The label draws with the box's text colour, and the default scheme's is white on grey.
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xFF000000));

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // A one-pixel line is centred on its path, so the half-pixel inset keeps it inside the box: at
    // a width of 100 it runs from 0.5 to 99.5. The lower bounds stop a box of no size from giving
    // a negative rectangle.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f),
                            juce::jmax (0.0f, (float) height - 1.0f), cornerSize, 1.0f);

    const auto w = (float) width;
    const auto mid = (float) (height / 2);
    // An open V at a fixed distance from the right edge, whatever the width. A box of 100 x 24
    // gets the points (78, 10), (85, 15) and (92, 10).
    juce::Path arrow;
    arrow.startNewSubPath (w - 22.0f, mid - 2.0f);
    arrow.lineTo (w - 15.0f, mid + 3.0f);
    arrow.lineTo (w - 8.0f, mid - 2.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

// Rows take the label's height, so they match the closed box. The column count uses integer
// division: a list shorter than itemsPerColumn gets one column, and one of exactly that length
// already gets two.
juce::PopupMenu::Options ComboBoxLAF::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Changing the box's colour makes it rebuild its label, so the label is read first.
    const auto itemHeight = label.getHeight();

    // The list's background follows the box's.
    box.setColour (juce::ComboBox::backgroundColourId, cellColour);

    // Long lists spread over columns rather than scroll past the screen.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMinimumNumColumns (box.getNumItems() / itemsPerColumn + 1)
        .withMaximumNumColumns (maximumColumns)
        .withStandardItemHeight (itemHeight)
        .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards);
}

void ComboBoxLAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (cellColour);
    g.fillRect (0, 0, width, height);
}

void ComboBoxLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour*)
{
    g.setColour (cellColour);
    g.fillRect (area);
    g.setColour (juce::Colour (0xFF000000));
    // The frame starts at the origin, not at the area's corner, which fits because JUCE passes a
    // row its local bounds.
    g.drawRect (0, 0, area.getWidth(), area.getHeight(), 1);

    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Centres the one-pixel line: in a row 9 high, 4 pixels are cut off above it and 4 remain
        // below.
        r.removeFromTop (juce::roundToInt (((float) r.getHeight() * 0.5f) - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
    }
    else
    {
        auto r = area.reduced (1);

        // A disabled row is never highlighted, even under the mouse. The colour chosen here stays
        // current for the tick, text, submenu arrow and shortcut below.
        if (isHighlighted && isActive)
        {
            g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
            g.fillRect (r);
            g.setColour (highlightedTextColour);
        }
        else
        {
            g.setColour (juce::Colour (0xFF000000).withMultipliedAlpha (isActive ? 1.0f : 0.5f));
        }

        // The side padding is 5 pixels from a width of 100 upwards and shrinks below that, to 3 at
        // 60.
        r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

        auto font = getPopupMenuFont();
        const auto maxFontHeight = (float) r.getHeight();
        if (font.getHeight() > maxFontHeight)
            font.setHeight (maxFontHeight);
        g.setFont (font);

        // This column is cut off whether or not the row has an icon or tick, so plain and ticked
        // texts line up. A row 20 high leaves 18 inside its border and so a column of 13. An icon
        // takes precedence over a tick and pushes the text further right.
        const auto iconWidth =
            juce::jmin (r.getWidth(), juce::jmax (0, juce::roundToInt (maxFontHeight) - 5));
        const auto iconArea = r.removeFromLeft (iconWidth).toFloat();

        if (icon != nullptr)
        {
            icon->drawWithin (g, iconArea,
                              juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                              1.0f);
            r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
        }
        else if (isTicked)
        {
            const auto tick = getTickShape (1.0f);
            g.fillPath (tick,
                        tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
        }

        if (hasSubMenu)
        {
            // The arrow's strip comes off the right before the text is laid out, so the text ends
            // short of it.
            const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
            const auto x = (float) r.removeFromRight ((int) arrowH).getX();
            const auto halfH = (float) r.getCentreY();

            juce::Path path;
            path.startNewSubPath (x, halfH - arrowH * 0.5f);
            path.lineTo (x + arrowH * 0.6f, halfH);
            path.lineTo (x, halfH + arrowH * 0.5f);
            g.strokePath (path, juce::PathStrokeType (2.0f));
        }

        r.removeFromRight (3);
        g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

        if (shortcutKeyText.isNotEmpty())
        {
            // Works on a copy at three quarters of the height. The shortcut shares the text's
            // rectangle but is set against its right edge.
            auto shortcutFont = font;
            shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
            shortcutFont.setHorizontalScale (0.95f);
            g.setFont (shortcutFont);
            g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
        }
    }

    // Set for separators too, since it stands after both branches.
    listOpened = 1;
}
