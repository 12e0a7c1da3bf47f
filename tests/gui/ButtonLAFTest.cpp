/*
 * Draws toggle buttons off screen through LAFs::ButtonLAF and checks which frame appears, how
 * strips are cut, and when the blink and auto-release timers run. Tests that must recognise a
 * frame register flat-coloured pictures before they build the look, so the colour of the centre
 * pixel names the frame. DrawnButton ties a look to a button, and its centre() draws again on each
 * call, so a state change can be read at once. Timer callbacks are called by hand instead of
 * waiting.
 */
#include "gui/controls/ButtonLAF.h"
#include "GuiTestSupport.h"

#include <vector>

using namespace k530test;

namespace
{
// One expected strip layout, with the size of a single frame. A frameWidth of 0 marks a style
// without a picture: its strip must be empty and invalid, yet getFrameCount() still has to give
// the count. Style 9, for example, reports 3 frames while its strip holds 0.
struct StyleRow
{
    int style, frames, frameWidth, frameHeight;
};

// Frame layout of every style that has a picture, and of the ones that have none.
const StyleRow styleTable[] = {
    { 2, 2, 120, 35 },
    { 3, 2, 200, 35 },
    { 5, 2, 60, 38 },
    { 6, 2, 58, 38 },
    { 17, 2, 64, 64 },
    { 18, 2, 70, 72 },
    { 19, 2, 96, 38 },
    { 20, 4, 64, 38 },
    { 21, 2, 46, 38 },
    { 25, 2, 70, 38 },
    { 26, 2, 70, 38 },
    { 27, 2, 22, 38 },
    { 28, 2, 22, 38 },
    { 29, 2, 50, 24 },
    { 33, 2, 66, 40 },
    { 46, 2, 33, 26 },
    { 47, 2, 33, 26 },
    { 48, 2, 50, 35 },
    { 51, 2, 102, 102 },
    { 1, 2, 58, 38 },
    { 30, 2, 270, 65 },
    { 38, 2, 102, 101 },
    { 41, 2, 29, 36 },
    { 50, 2, 58, 38 },
    // No picture: invisible click areas and unused numbers.
    { 0, 2, 0, 0 },
    { 4, 2, 0, 0 },
    { 7, 2, 0, 0 },
    { 8, 2, 0, 0 },
    { 9, 3, 0, 0 },
    { 12, 2, 0, 0 },
    { 16, 2, 0, 0 },
    { 22, 2, 0, 0 },
    { 24, 2, 0, 0 },
    { 44, 2, 0, 0 },
    { 52, 2, 0, 0 },
    { 99, 2, 0, 0 },
};

// A toggle drawn by its look, sized as the panels size it.
struct DrawnButton
{
    // The look is kept by reference, so the caller must build it first and keep it alive longer
    // than this object.
    explicit DrawnButton (LAFs::ButtonLAF& lookToUse, int width = 60, int height = 40)
        : look (lookToUse)
    {
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&look);
        button.setSize (width, height);
        look.setImageBounds ((float) width, (float) height);
    }

    // A JUCE component does not own its look, so the button lets go of it here, before the look
    // declared earlier in the test is destroyed.
    ~DrawnButton() { button.setLookAndFeel (nullptr); }

    juce::Colour centre()
    {
        return snapshotOf (button).getPixelAt (button.getWidth() / 2, button.getHeight() / 2);
    }

    LAFs::ButtonLAF& look;
    juce::ToggleButton button;
};

const auto red = juce::Colour (0xffd01010), green = juce::Colour (0xff10d010),
           orange = juce::Colour (0xffff9000), dark = juce::Colour (0xff202020),
           magenta = juce::Colour (0xffd010d0), cyan = juce::Colour (0xff10d0d0);

// What an arrow picture shows: how many chevrons cross its centre column, and whether their tips
// point up, that is whether the lit shape narrows toward its top.
struct Arrow
{
    int chevrons = 0;
    bool pointsUp = false;
};

// Works from the alpha of the picture alone. The chevrons are the separate lit runs down the
// centre column; the direction comes from comparing the widths of the top two lit rows with those
// of the bottom two. Row widths of 3, 5, 9 and 11 from the top give 8 < 20, so the arrow points
// up.
Arrow arrowIn (const juce::Image& picture)
{
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
    const auto lit = [&data] (int x, int y) { return data.getPixelColour (x, y).getAlpha() >= 128; };
    Arrow arrow;

    const auto centre = picture.getWidth() / 2;
    for (int y = 0; y < picture.getHeight(); ++y)
        if (lit (centre, y) && (y == 0 || ! lit (centre, y - 1)))
            ++arrow.chevrons;

    std::vector<int> rowWidths; // of the rows that hold lit pixels, top to bottom
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        int left = picture.getWidth(), right = -1;
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            if (lit (x, y))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }
        }

        if (right >= left)
            rowWidths.push_back (right - left + 1);
    }

    const auto rows = rowWidths.size();
    // With fewer than two lit rows the answer is false. The test on rows comes first because rows
    // is unsigned and rows - 2 would wrap. Taking two rows at each end keeps a single ragged row
    // from deciding.
    arrow.pointsUp = rows >= 2 && rowWidths[0] + rowWidths[1] < rowWidths[rows - 1] + rowWidths[rows - 2];
    return arrow;
}

// Stacks frame 0 (off) above frame 1 (on): a width of 120 and a frame height of 35 give a strip of
// 120 by 70.
juce::Image twoFrames (int width, int frameHeight, juce::Colour off, juce::Colour on)
{
    juce::Image strip (juce::Image::ARGB, width, 2 * frameHeight, true);
    strip.clear ({ 0, 0, width, frameHeight }, off);
    strip.clear ({ 0, frameHeight, width, frameHeight }, on);
    return strip;
}
} // namespace

TEST (ButtonLAF, EveryStyleCutsItsStripIntoTheFramesOfItsTable)
{
    for (const auto& row : styleTable)
    {
        LAFs::ButtonLAF look (row.style, false, false);
        SCOPED_TRACE (row.style);
        ASSERT_EQ (look.getFrameCount(), row.frames);
        EXPECT_EQ (look.getStrip().getNumFrames(), row.frameWidth > 0 ? row.frames : 0);
        EXPECT_EQ (look.getStrip().isValid(), row.frameWidth > 0);
        EXPECT_EQ (look.getFrameSize().getWidth(), row.frameWidth);
        EXPECT_EQ (look.getFrameSize().getHeight(), row.frameHeight);
    }
}

TEST (ButtonLAF, TheExpandButtonsShowTheirOwnArrowsFromTheEmbeddedArt)
{
    struct Case
    {
        int style;
        bool on;
        Arrow expected;
    };
    // The deck's button offers to open upward while the deck is collapsed; the lower bar's the
    // mirror image. The centroid of the lit pixels does not tell the direction; the shape does.
    const Case cases[] = {
        { 46, false, { 2, true } },
        { 46, true, { 1, false } },
        { 47, false, { 2, false } },
        { 47, true, { 1, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style) + (c.on ? " on" : " off"));
        LAFs::ButtonLAF look (c.style, false, false);
        // 33 by 26 is the frame size of styles 46 and 47, so the embedded picture is drawn without
        // stretching and keeps its shape.
        DrawnButton drawn (look, 33, 26);
        drawn.button.setToggleState (c.on, juce::dontSendNotification);
        const auto arrow = arrowIn (snapshotOf (drawn.button));
        EXPECT_EQ (arrow.chevrons, c.expected.chevrons);
        EXPECT_EQ (arrow.pointsUp, c.expected.pointsUp);
    }
}

TEST (ButtonLAF, ReloadingReplacesTheFramesInsteadOfAddingToThem)
{
    // The constructor has already loaded the four frames once. A reload that appended would give
    // 8, and switching the frame set back and forth must not change the count either.
    LAFs::ButtonLAF look (20, false, false);
    look.loadImages (20);
    look.setFrameSet (0, true);
    look.setFrameSet (0, false);
    EXPECT_EQ (look.getStrip().getNumFrames(), 4);
}

// Inactive shows the dark picture whatever the toggle and the value are; an off button shows frame
// 0 and ignores the value; an on button shows orange near zero and green otherwise.
TEST (ButtonLAF, StyleTwoShowsOnOffInactiveAndTheNeutralLedFromItsLinkedValue)
{
    ScopedTestPicture strip ("K530_LED_M_BTN_png", twoFrames (120, 35, red, green));
    ScopedTestPicture overlay ("K530_LED_BTN_orange_png", solidPicture (120, 35, orange));
    ScopedTestPicture off ("K530_LED_M_BTN_OFF_png", solidPicture (120, 35, dark));

    struct Case
    {
        bool on;
        int inactive;
        double linked;
        juce::Colour expected;
    };
    // The neutral band ends between 0.009 and 0.01: an on button with 0.009 or -0.009 is still
    // orange, with 0.01 it is green.
    const Case cases[] = {
        { false, 0, 0.0, red },   { false, 0, 0.5, red },     { true, 0, 0.0, orange },
        { true, 0, 0.5, green },  { true, 0, 0.009, orange }, { true, 0, -0.009, orange },
        { true, 0, 0.01, green }, { false, 1, 0.0, dark },    { true, 1, 0.0, dark },
        { true, 1, 0.5, dark },   { false, 1, 0.5, dark },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.on ? "on" : "off") + " inactive " + juce::String (c.inactive) +
                      " linked " + juce::String (c.linked));
        LAFs::ButtonLAF look (2, false, false);
        DrawnButton drawn (look);
        juce::Slider gain;
        // No interval is given, so the slider keeps 0.009 unrounded, and the range reaches below
        // zero so that -0.009 is not clamped.
        gain.setRange (-20.0, 20.0);
        gain.setValue (c.linked, juce::dontSendNotification);
        look.setLinkedValue (gain);
        look.setInactive (c.inactive);
        drawn.button.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (drawn.centre(), c.expected);
    }
}

TEST (ButtonLAF, AnInactiveIconShowsItsOffFrameInBothStates)
{
    ScopedTestPicture strip ("ICON_01_bypass_png", twoFrames (60, 38, red, green));
    LAFs::ButtonLAF look (5, false, false);
    DrawnButton drawn (look);
    drawn.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (drawn.centre(), green);
    look.setInactive (1);
    EXPECT_EQ (drawn.centre(), red);
}

TEST (ButtonLAF, PlacingTakesADrawHeightOnlyWithAPositiveDrawWidth)
{
    LAFs::ButtonLAF look (5, false, false);
    DrawnButton drawn (look);

    // A draw width of 0 means the whole button, even though a height of 25 is given.
    look.setImageBounds (60, 40, 0, 25, 0, 0);
    snapshotOf (drawn.button);
    EXPECT_EQ (look.getDrawArea(), juce::Rectangle<float> (0, 0, 60, 40));

    // The last two values are the centre of the picture: 15 - 20 / 2 = 5 and 8 - 10 / 2 = 3 give
    // its top left corner.
    look.setImageBounds (60, 40, 20, 10, 15, 8);
    snapshotOf (drawn.button);
    EXPECT_EQ (look.getDrawArea(), juce::Rectangle<float> (5, 3, 20, 10));
}

TEST (ButtonLAF, StyleZeroDrawsNothingButStillToggles)
{
    LAFs::ButtonLAF look (0, false, false);
    DrawnButton drawn (look);
    int clicks = 0;
    drawn.button.onClick = [&clicks] { ++clicks; };
    drawn.button.triggerClick();
    // triggerClick() only posts a message, so the loop has to run before the click has any effect.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (drawn.button.getToggleState());
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (drawn.centre().getAlpha(), 0);
}

TEST (ButtonLAF, AutoReleaseSwitchesOffWithoutTellingTheListeners)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    LAFs::ButtonLAF look (29, false, true);
    DrawnButton drawn (look);
    int clicks = 0;
    drawn.button.onClick = [&clicks] { ++clicks; };

    ScopedWindow window (drawn.button, 60, 40);
    snapshotOf (drawn.button); // the first draw attaches the look
    EXPECT_TRUE (look.isAttached());

    clickThroughPeer (drawn.button, { 30, 20 });
    EXPECT_TRUE (drawn.button.getToggleState());
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (look.isTimerRunning (LAFs::ButtonLAF::autoReleaseTimer));
    EXPECT_EQ (look.getTimerInterval (LAFs::ButtonLAF::autoReleaseTimer), 300);

    // Stands for the 300 ms having passed. The click count staying at 1 shows that switching off
    // sent no notification, and the timer stops after this one call.
    look.timerCallback (LAFs::ButtonLAF::autoReleaseTimer);
    EXPECT_FALSE (drawn.button.getToggleState());
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (look.isTimerRunning (LAFs::ButtonLAF::autoReleaseTimer));
}

TEST (ButtonLAF, ABlinkingLookAlternatesItsOnFrameAfterARelease)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    ScopedTestPicture strip ("ICON_10_save_as_png", twoFrames (70, 38, red, green));
    LAFs::ButtonLAF look (26, true, false);
    DrawnButton drawn (look, 70, 38);
    ScopedWindow window (drawn.button, 70, 38);
    snapshotOf (drawn.button);

    EXPECT_FALSE (look.isTimerRunning (LAFs::ButtonLAF::blinkTimer));
    clickThroughPeer (drawn.button, { 35, 19 });
    ASSERT_TRUE (drawn.button.getToggleState());
    EXPECT_TRUE (look.isTimerRunning (LAFs::ButtonLAF::blinkTimer));
    EXPECT_EQ (drawn.centre(), green);

    look.timerCallback (LAFs::ButtonLAF::blinkTimer);
    EXPECT_EQ (drawn.centre(), red);
    look.timerCallback (LAFs::ButtonLAF::blinkTimer);
    EXPECT_EQ (drawn.centre(), green);
    look.timerCallback (LAFs::ButtonLAF::blinkTimer);
    EXPECT_EQ (drawn.centre(), red);
}

TEST (ButtonLAF, TheSecondFrameSetExistsOnlyForTheCopyButton)
{
    ScopedTestPicture copyStrip ("ICON_12_state_copy_png", colourStrip (64, 38, 4));
    LAFs::ButtonLAF copy (20, false, false);
    DrawnButton drawn (copy, 64, 38);

    // The frame index is 2 for the second set plus 1 when the toggle is on, so the second set
    // shows frames 2 and 3 and the first set frames 0 and 1.
    copy.setFrameSet (0, true);
    EXPECT_EQ (drawn.centre(), frameColour (2));
    drawn.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (drawn.centre(), frameColour (3));
    copy.setFrameSet (1, false);
    EXPECT_EQ (drawn.centre(), frameColour (1));

    ScopedTestPicture switchStrip ("ICON_11_state_switch_png", colourStrip (96, 38, 2));
    LAFs::ButtonLAF other (19, false, false);
    DrawnButton otherDrawn (other, 96, 38);
    otherDrawn.button.setToggleState (true, juce::dontSendNotification);
    // Style 19 has two frames, so the request for a second set must have no effect; there is no
    // frame 3 to show.
    other.setFrameSet (0, true);
    EXPECT_EQ (otherDrawn.centre(), frameColour (1));
}

TEST (ButtonLAF, AColourBlindReloadSwapsTheLedsAndKeepsTheInactiveState)
{
    ScopedTestPicture strip ("K530_LED_L_BTN_png", twoFrames (200, 35, red, green));
    ScopedTestPicture blindStrip ("K530_LED_L_CB_BTN_png", twoFrames (200, 35, magenta, cyan));
    ScopedTestPicture off ("K530_LED_L_BTN_OFF_png", solidPicture (200, 35, dark));

    LAFs::ButtonLAF look (3, false, false);
    DrawnButton drawn (look, 200, 35);
    drawn.button.setToggleState (true, juce::dontSendNotification);
    look.setInactive (1);

    // The variant is set first, since it is the reload that brings in the other strip.
    look.colourBlindVariant = 1;
    look.loadImages (3);
    EXPECT_EQ (look.isInactive(), 1);
    EXPECT_EQ (drawn.centre(), dark);

    look.setInactive (0);
    EXPECT_EQ (drawn.centre(), cyan);
    drawn.button.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (drawn.centre(), magenta);
}
