/*
 * Checks the popup options, the item drawing and the box drawing of ComboBoxLAF. Options are read
 * back as values; drawings go into small transparent images whose pixels are compared with the
 * expected greys, or by brightness where smoothed text and shapes give no exact colour.
 */
#include "gui/ComboBoxLAF.h"
#include "GuiTestSupport.h"

using namespace k530test;

// The minimum column count is items / 15 + 1 in whole numbers: 14 gives 1, 15 gives 2, 200 gives
// 14. It is not limited by the maximum, which stays 9.
TEST (ComboBoxLAF, TheListAsksForAColumnPerFifteenPresets)
{
    const std::pair<int, int> cases[] = { { 1, 1 }, { 14, 1 }, { 15, 2 }, { 29, 2 }, { 30, 3 }, { 200, 14 } };

    for (const auto& [items, columns] : cases)
    {
        SCOPED_TRACE (items);
        ComboBoxLAF look;
        juce::ComboBox box;
        box.setLookAndFeel (&look);
        box.setSize (250, 19);
        // Ids start at 1 because a JUCE combo box uses 0 for no selection; the id of the last item
        // therefore equals the item count.
        for (int i = 1; i <= items; ++i)
            box.addItem ("Preset " + juce::String (i), i);
        box.setSelectedId (items, juce::dontSendNotification);
        juce::Label label;
        label.setSize (200, 17);

        const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getMinimumNumColumns(), columns);
        EXPECT_EQ (options.getMaximumNumColumns(), 9);
        EXPECT_EQ (options.getTargetComponent(), &box);
        EXPECT_EQ (options.getItemThatMustBeVisible(), items);
        EXPECT_EQ (options.getInitiallySelectedItemId(), 0);
        EXPECT_EQ (options.getMinimumWidth(), 250);
        EXPECT_EQ (options.getStandardItemHeight(), 17);
        EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::downwards);
        EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFFC9C9C9));
        box.setLookAndFeel (nullptr);
    }
}

namespace
{
// The wide letters fill the text area with strokes, so a scan of it meets pixels in the text
// colour.
juce::Image drawnItem (ComboBoxLAF& look, bool active, bool highlighted, bool separator = false)
{
    juce::Image image (juce::Image::ARGB, 120, 20, true);
    juce::Graphics g (image);
    look.drawPopupMenuItem (g, { 0, 0, 120, 20 }, separator, active, highlighted, false, false, "WWWWWWWW",
                            {}, nullptr, nullptr);
    return image;
}

// The darkest and the lightest pixel of the text area.
std::pair<float, float> textBrightnessRange (const juce::Image& image)
{
    auto darkest = 1.0f, lightest = 0.0f;
    // Stays inside the cell, since the black border would otherwise be the darkest pixel.
    for (int y = 4; y < 16; ++y)
        for (int x = 10; x < 90; ++x)
        {
            const auto b = image.getPixelAt (x, y).getPerceivedBrightness();
            darkest = juce::jmin (darkest, b);
            lightest = juce::jmax (lightest, b);
        }
    return { darkest, lightest };
}
} // namespace

TEST (ComboBoxLAF, ItemsAreGreyCellsWithBlackBordersAndRecordThatTheListWasDrawn)
{
    ComboBoxLAF look;
    EXPECT_EQ (look.listOpened, 0);

    const auto plain = drawnItem (look, true, false);
    EXPECT_EQ (look.listOpened, 1);
    EXPECT_EQ (plain.getPixelAt (0, 0), juce::Colour (0xFF000000));
    EXPECT_EQ (plain.getPixelAt (119, 19), juce::Colour (0xFF000000));
    EXPECT_EQ (plain.getPixelAt (2, 2), juce::Colour (0xFFC9C9C9));
    EXPECT_LT (textBrightnessRange (plain).first, 0.1f); // black text

    const auto inactive = drawnItem (look, false, false);
    // The grey 0xC9 has a brightness of 201 / 255 = 0.79, and half-transparent black over it
    // leaves about 0.39.
    const auto faded = textBrightnessRange (inactive).first;
    EXPECT_GT (faded, 0.25f); // half-transparent black on grey
    EXPECT_LT (faded, 0.6f);

    const auto highlighted = drawnItem (look, true, true);
    EXPECT_EQ (highlighted.getPixelAt (2, 2),
               look.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    EXPECT_GT (textBrightnessRange (highlighted).second, 0.95f); // white text

    // A new look, because listOpened of the first one is already 1; a separator alone must set it
    // too.
    ComboBoxLAF separatorLook;
    drawnItem (separatorLook, true, false, true);
    EXPECT_EQ (separatorLook.listOpened, 1);
}

TEST (ComboBoxLAF, TheBoxIsGreyWithItsArrowFurtherRightAndFadedWhenDisabled)
{
    ComboBoxLAF look;
    juce::ComboBox box;
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFF000000));

    const auto draw = [&] (bool enabled)
    {
        box.setEnabled (enabled);
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        juce::Graphics g (image);
        // The button rectangle is all zero, so the arrow must be placed from the width: 200 - 15 =
        // 185.
        look.drawComboBox (g, 200, 20, false, 0, 0, 0, 0, box);
        return image;
    };

    const auto enabled = draw (true);
    EXPECT_EQ (enabled.getPixelAt (100, 10), juce::Colour (0xFFC9C9C9));
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), juce::Colour (0xFF000000));
    // The arrow's tip at (w - 15, mid + 3); the framework's would be at (w - 20, mid + 3).
    EXPECT_LT (enabled.getPixelAt (185, 12).getPerceivedBrightness(), 0.3f);
    EXPECT_GT (enabled.getPixelAt (180, 12).getPerceivedBrightness(), 0.7f);

    const auto disabled = draw (false);
    const auto faded = disabled.getPixelAt (185, 12).getPerceivedBrightness();
    // A faded arrow lies between the black of the enabled one and the grey's 0.79.
    EXPECT_GT (faded, 0.5f);
    EXPECT_LT (faded, 0.75f);
}
