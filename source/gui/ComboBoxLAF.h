#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the preset list: a light grey box with a black arrow, and a drop-down list of
    grey cells with black borders.

    It also records that the list has been drawn: the preset manager loads a chosen preset only
    once the user has seen the list, so the list's own initial selection never loads anything.
*/
class ComboBoxLAF : public juce::LookAndFeel_V4
{
public:
    ComboBoxLAF();

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                             juce::Label& label) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    /** Set to 1 whenever a list item is drawn; the preset manager's arrows set it too. */
    int listOpened = 0;
    juce::Colour cellColour { 0xFFC9C9C9 };
    juce::Colour highlightedTextColour { 0xFFFFFFFF };

    static constexpr int itemsPerColumn = 15;
    static constexpr int maximumColumns = 9;
};
