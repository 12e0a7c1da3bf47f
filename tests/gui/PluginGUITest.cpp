/*
 * Checks the panels below the top row without an editor around them: which sections the stored
 * expand states show, where they lie, and how the panels follow parameters. Each test prepares the
 * state, builds a PluginGUI on the fixture's processor at a chosen size, and reads component
 * bounds, flags or pixels of a snapshot. One test puts the panels in a real window and drives
 * hovering, modifier keys and the suspension timer by hand.
 */
#include "EditorTestSupport.h"

using namespace k530test;

namespace
{
using Box = juce::Rectangle<int>;

struct PluginGUITest : public EditorFixture
{
    // The panels read the expand states while they are being opened, so a test stores its keys
    // before calling this.
    std::unique_ptr<PluginGUI> openPanels (int width, int height)
    {
        auto panels = std::make_unique<PluginGUI> (*processor);
        panels->setSize (width, height);
        return panels;
    }

    // The modifier keys are global to the process. Clearing them here covers a test that stops
    // early at an assertion with Ctrl and Alt still set, which would otherwise leak into the next
    // test.
    ~PluginGUITest() override { juce::ModifierKeys::currentModifiers = {}; }
};

// Sends a mouse event with no button down to the centre of the target, given in the coordinates of
// the window that holds it. The target must be in a window, since there is no peer without one.
void moveMouseOver (juce::Component& target)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto inPeer =
        peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, {},
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}
} // namespace

TEST_F (PluginGUITest, TheStoredExpandStatesChooseTheSectionsAndTheDesignHeight)
{
    const auto woodColour = juce::Colour (0xff7a4a20);
    ScopedTestPicture wood ("_K530_background_main_woodbar_png", solidPicture (1568, 40, woodColour));

    struct Case
    {
        juce::var deck, bar;
        float designHeight;
        bool deckShown, barShown;
    };
    const juce::var none;
    // Only 1 and 2 are states of their own. A missing key or a 0 takes the default, which is an
    // open deck and a closed bar, so 0/0 gives 630 just as 2/1 does.
    const Case cases[] = {
        { 1, 1, 300.0f, false, false },      { 2, 2, 787.0f, true, true },
        { none, none, 630.0f, true, false }, { 1, 2, 457.0f, false, true },
        { 2, 1, 630.0f, true, false },       { 0, 0, 630.0f, true, false },
        { none, 2, 787.0f, true, true },     { 1, none, 300.0f, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deck.toString() + "/" + c.bar.toString());
        processor = std::make_unique<PluginProcessor>();
        if (! c.deck.isVoid())
            store (StateKeys::expandDeck, c.deck);
        if (! c.bar.isVoid())
            store (StateKeys::expandLowerBar, c.bar);

        // Opening at exactly the design height keeps the scale at 1, so the fixed pixel offsets
        // below hold for every case.
        auto panels = openPanels (784, (int) c.designHeight);
        EXPECT_EQ (processor->editorDesignHeight.load(), c.designHeight);
        EXPECT_EQ (panels->fxExpandButton.getToggleState(), c.deckShown);
        EXPECT_EQ (panels->lowBarExpandButton.getToggleState(), c.barShown);
        EXPECT_EQ (panels->fxGUI.isVisible(), c.deckShown);
        EXPECT_EQ (panels->barGUI.isVisible(), c.barShown);

        // The wooden strip closes the window while the lower bar is collapsed.
        const auto shot = snapshotOf (*panels);
        // The comparison works both ways: the strip's colour must be there with the bar closed and
        // must be gone with it open.
        EXPECT_EQ (shot.getPixelAt (10, panels->getHeight() - 5) == woodColour, ! c.barShown);
    }
}

TEST_F (PluginGUITest, TheSectionsStackByTheDesignGrid)
{
    struct Case
    {
        int width, height;
        bool barExpanded;
        Box deck, main, bar, deckButton, barButton, hiss;
    };
    // A closed bar keeps its box from 610 to 787, past the bottom of a window 630 high. Opening it
    // moves only the bar's own button, from 612 to 769, which is the 157 the window gains. At
    // double size that button is at 1225 and not 1224, so positions are scaled before they are
    // rounded.
    const Case cases[] = {
        { 784,
          630,
          false,
          { 0, 25, 784, 330 },
          { 0, 356, 784, 255 },
          { 0, 610, 784, 177 },
          { 388, 359, 19, 15 },
          { 388, 612, 19, 15 },
          { 606, 588, 46, 35 } },
        { 1568,
          1260,
          false,
          { 0, 50, 1568, 660 },
          { 0, 712, 1568, 510 },
          { 0, 1220, 1568, 354 },
          { 776, 718, 39, 30 },
          { 776, 1225, 39, 30 },
          { 1212, 1176, 93, 70 } },
        { 784,
          787,
          true,
          { 0, 25, 784, 330 },
          { 0, 356, 784, 255 },
          { 0, 610, 784, 177 },
          { 388, 359, 19, 15 },
          { 388, 769, 19, 15 },
          { 606, 588, 46, 35 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        processor = std::make_unique<PluginProcessor>();
        // Only the open case stores the key. The others rely on the default, which is why each
        // case gets a fresh processor.
        if (c.barExpanded)
            store (StateKeys::expandLowerBar, 2);

        auto panels = openPanels (c.width, c.height);
        EXPECT_EQ (panels->fxGUI.getBounds(), c.deck);
        EXPECT_EQ (panels->mainGUI.getBounds(), c.main);
        EXPECT_EQ (panels->barGUI.getBounds(), c.bar);
        EXPECT_EQ (panels->fxExpandButton.getBounds(), c.deckButton);
        EXPECT_EQ (panels->lowBarExpandButton.getBounds(), c.barButton);
        EXPECT_EQ (panels->hissSlider.getBounds(), c.hiss);
    }
}

TEST_F (PluginGUITest, TheHissLampShowsOnlyWhileHissIsAboveZero)
{
    const auto lampColour = juce::Colour (0xffff2020);
    // The flat colour makes the lamp recognisable by a single pixel. At 784 wide the picture is
    // drawn at half size, 15 by 6.5, and the pixel at 629, 584 is well inside that area.
    ScopedTestPicture lamp ("K530_X_overlay_HISS_png", solidPicture (30, 13, lampColour));
    auto panels = openPanels (784, 630);
    auto* hiss = processor->valueTreeState.getParameter (ParamIDs::hiss);
    ASSERT_NE (hiss, nullptr);

    hiss->setValueNotifyingHost (0.0f);
    EXPECT_NE (snapshotOf (*panels).getPixelAt (629, 584), lampColour);

    hiss->setValueNotifyingHost (0.01f);
    // The parameter could round so small a step down to zero. The slider must really be above zero
    // before the lamp is checked.
    ASSERT_GT (panels->hissSlider.getValue(), 0.0);
    EXPECT_EQ (snapshotOf (*panels).getPixelAt (629, 584), lampColour);
    EXPECT_EQ (panels->getHissLampArea(), juce::Rectangle<float> (622.0f, 581.0f, 15.0f, 6.5f));
}

TEST_F (PluginGUITest, CtrlAltSuspendsTheHoveredKnobUntilBothKeysAreReleased)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    // The wow and flutter knobs sit on the lower bar, so it has to be open for the mouse to reach
    // them.
    store (StateKeys::expandLowerBar, 2);
    auto panels = openPanels (784, 787);
    ScopedWindow window (*panels, 784, 787);
    auto& wow = panels->barGUI.wowSlider;
    auto& flutter = panels->barGUI.flutterSlider;
    // Stands for one run of the timer that looks at the hovered control and the keys. Nothing is
    // suspended or restored between ticks.
    const auto tick = [&panels] { panels->timerCallback (PluginGUI::suspensionTimer); };
    const auto allEnabled = [this]
    {
        for (const auto* id : { ParamIDs::wow, ParamIDs::flutter, ParamIDs::hiss, ParamIDs::lowShelfGain })
            if (! processor->isControlEnabled (id))
                return false;
        return true;
    };

    // Over a control that cannot be suspended, nothing happens.
    moveMouseOver (panels->mainGUI.tapeModeSlider);
    juce::ModifierKeys::currentModifiers =
        juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    tick();
    EXPECT_TRUE (allEnabled());

    moveMouseOver (wow);
    tick();
    EXPECT_FALSE (processor->isControlEnabled (ParamIDs::wow));
    EXPECT_FALSE (wow.isEnabled());
    EXPECT_NEAR (wow.getAlpha(), 0.5f, 0.01f); // alpha is kept in eight bits
    EXPECT_TRUE (processor->isControlEnabled (ParamIDs::flutter));
    EXPECT_TRUE (flutter.isEnabled());

    // Moving on with the keys still held adds the next knob to the suspended ones. The first one
    // stays off.
    moveMouseOver (flutter);
    tick();
    EXPECT_FALSE (processor->isControlEnabled (ParamIDs::flutter));
    EXPECT_FALSE (processor->isControlEnabled (ParamIDs::wow));

    // Letting go of one key must not restore anything. Only the tick that finds both released
    // brings back the knobs and their full alpha.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    tick();
    EXPECT_FALSE (processor->isControlEnabled (ParamIDs::wow));
    EXPECT_FALSE (wow.isEnabled());

    juce::ModifierKeys::currentModifiers = {};
    tick();
    EXPECT_TRUE (processor->isControlEnabled (ParamIDs::wow));
    EXPECT_TRUE (processor->isControlEnabled (ParamIDs::flutter));
    EXPECT_TRUE (wow.isEnabled());
    EXPECT_EQ (wow.getAlpha(), 1.0f);
}

TEST_F (PluginGUITest, TheDecksIpsAreaMirrorsTheIpsSwitch)
{
    auto panels = openPanels (784, 630);
    auto* speed = processor->valueTreeState.getParameter (ParamIDs::tapeSpeed);
    ASSERT_NE (speed, nullptr);

    // Hosts pass values from 0 to 1, so the plain value is converted first. Speed 0 turns the
    // deck's area on and speed 1 turns it off.
    speed->setValueNotifyingHost (speed->convertTo0to1 (0.0f));
    EXPECT_TRUE (panels->fxGUI.ipsArea.getToggleState());
    speed->setValueNotifyingHost (speed->convertTo0to1 (1.0f));
    EXPECT_FALSE (panels->fxGUI.ipsArea.getToggleState());
    // The deck refers to the main panel's own sliders and keeps no copies, so these addresses must
    // match.
    EXPECT_EQ (panels->fxGUI.ipsSwitchSlider, &panels->mainGUI.tapeSpeedSlider);
    EXPECT_EQ (panels->fxGUI.tapeSwitchSlider, &panels->mainGUI.tapeModeSlider);
}
