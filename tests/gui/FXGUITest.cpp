/*
 * Tests the tape deck panel: which lamps light, where lamps and keys lie, what a timer tick
 * repaints and what the keys drive. The lamp tests write the processor's values directly, draw a
 * panel on its own and read pixels or boxes back. The key test instead opens a whole editor, since
 * clicks travel from the deck through the editor's controls to the processor. The tests that need
 * a real window skip themselves without a display, and they pump the message loop because paints
 * and clicks arrive as messages.
 */
#include "gui/FXGUI.h"
#include "EditorTestSupport.h"

using namespace k530test;

namespace
{
struct FXGUITest : public EditorFixture
{
    // Runs before the fixture's members are destroyed, so the processor still exists, and also
    // after an assertion has ended a test early.
    ~FXGUITest() override { processor->hostIsPlaying = false; }
};

// A deck that records how often it is painted and which area was asked for, while drawing as
// usual.
struct CountingDeck : public FXGUI
{
    using FXGUI::FXGUI;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        // Grows to the box around all clips since the last reset, so two small repaints far apart
        // yield one large box. Tests set it to empty before the event they want to measure.
        clip = clip.isEmpty() ? g.getClipBounds() : clip.getUnion (g.getClipBounds());
        FXGUI::paint (g);
    }
    int paints = 0;
    juce::Rectangle<int> clip;
};

void pump (int milliseconds)
{
    // Timers, repaints and window events are handled only while this loop runs, so a test has to
    // pump before it looks at their results.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Indexed by lamp number, so the order must match the lamp constants of FXGUI, and the sizes below
// must keep the same order.
const char* const lampPictures[] = { "K530_LED_panel_POWER_png", "K530_LED_panel_30_IPS_png",
                                     "K530_LED_panel_LOAD_png",  "K530_LED_panel_PRE_png",
                                     "K530_LED_panel_PLAY_png",  "K530_LED_panel_RECORD_png",
                                     "K530_LED_panel_STOP_png",  "K530_LED_panel_SYNC_png" };
const int lampSizes[][2] = { { 136, 75 }, { 99, 42 },  { 91, 41 }, { 87, 37 },
                             { 109, 37 }, { 109, 37 }, { 94, 37 }, { 90, 42 } };

juce::Colour lampColour (int lamp)
{
    // Red rises and blue falls with the number, so a lamp drawn in another's place is noticed.
    // Lamp 0 gives red 40 and blue 200, lamp 7 gives 215 and 60, both within a byte.
    return juce::Colour ((juce::uint8) (40 + 25 * lamp), 0xf0, (juce::uint8) (200 - 20 * lamp));
}
} // namespace

TEST_F (FXGUITest, TheLampsLightFromBypassThruSpeedAndTransport)
{
    const auto background = juce::Colour (0xff101820);
    ScopedTestPicture deck ("_K530_background_fx_png", solidPicture (1568, 660, background));
    // Tiny reel strips keep the test quick; they lie away from the lamps.
    std::vector<std::unique_ptr<ScopedTestPicture>> strips;
    for (const auto* strip :
         { "K530_TAPE_reel_L_900_15_png", "K530_TAPE_reel_L_456_15_png", "K530_TAPE_reel_R_900_15_png",
           "K530_TAPE_reel_R_456_15_png", "K530_TAPE_head_spin_15_png" })
        strips.push_back (std::make_unique<ScopedTestPicture> (strip, colourStrip (8, 4, 90)));
    std::vector<std::unique_ptr<ScopedTestPicture>> lamps;
    for (int lamp = 0; lamp < FXGUI::numLamps; ++lamp)
        lamps.push_back (std::make_unique<ScopedTestPicture> (
            lampPictures[lamp], solidPicture (lampSizes[lamp][0], lampSizes[lamp][1], lampColour (lamp))));

    // One bit per lamp, at the position of its number, so a case can list its lit lamps as a
    // single mask.
    enum : unsigned
    {
        POWER = 1u << FXGUI::power,
        IPS = 1u << FXGUI::ips30,
        LOAD = 1u << FXGUI::load,
        PRE = 1u << FXGUI::pre,
        PLAY = 1u << FXGUI::play,
        RECORD = 1u << FXGUI::record,
        STOP = 1u << FXGUI::stop,
        SYNC = 1u << FXGUI::sync
    };
    struct Case
    {
        float bypass, thru, speed;
        bool playing;
        unsigned lit;
    };
    // Bypass darkens every lamp whatever the rest says. THRU lights LOAD and PRE in place of SYNC,
    // and keeps 30 IPS dark even at speed 1, as the fourth case shows. The transport picks either
    // PLAY with RECORD or STOP.
    const Case cases[] = {
        { 1.0f, 0.0f, 1.0f, true, 0u },
        { 1.0f, 1.0f, 0.0f, false, 0u },
        { 0.0f, 0.0f, 0.0f, false, POWER | SYNC | STOP },
        { 0.0f, 1.0f, 1.0f, false, POWER | LOAD | PRE | STOP },
        { 0.0f, 0.0f, 1.0f, true, POWER | IPS | SYNC | PLAY | RECORD },
        { 0.0f, 1.0f, 0.0f, true, POWER | LOAD | PRE | PLAY | RECORD },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bypass) + " " + juce::String (c.thru) + " " + juce::String (c.speed) +
                      " " + juce::String ((int) c.playing));
        // Set before the panel is built, so each case starts with a new panel that has seen no
        // other state.
        processor->bypass = c.bypass;
        processor->tapeThru = c.thru;
        processor->tapeSpeed = c.speed;
        processor->hostIsPlaying = c.playing;

        // The real THRU overlay lies over the whole deck in THRU: its clear parts keep the lamps seen.
        FXGUI deckPanel (*processor);
        // Half the design size of 1568 by 660.
        deckPanel.setSize (784, 330);
        const auto shot = snapshotOf (deckPanel);

        for (int lamp = 0; lamp < FXGUI::numLamps; ++lamp)
        {
            SCOPED_TRACE (lampPictures[lamp]);
            // Read after the snapshot, because a panel has empty lamp boxes until it has been laid
            // out. The power lamp's centre of (139.5, 279.25) becomes pixel (139, 279).
            const auto centre = deckPanel.getLampBox (lamp).getCentre().toInt();
            const auto lit = (c.lit & (1u << lamp)) != 0;
            // An unlit lamp must show the exact deck colour, which proves that nothing is drawn in
            // its place.
            EXPECT_EQ (shot.getPixelAt (centre.x, centre.y), lit ? lampColour (lamp) : background);
        }
    }
}

TEST_F (FXGUITest, LampBoxesAndClickAreasScaleWithThePanel)
{
    using R = juce::Rectangle<float>;
    using I = juce::Rectangle<int>;
    struct Case
    {
        int width, height;
        R power, stop;
        I powerArea, ipsArea, tapeArea, thruArea;
    };
    // Grid x 0.5 x size / design size; the areas truncated, the lamp boxes not.
    const Case cases[] = {
        { 784, 330, R (105.5f, 260.5f, 68.0f, 37.5f), R (567.5f, 279.5f, 47.0f, 18.5f), I (110, 260, 60, 40),
          I (175, 260, 35, 20), I (220, 260, 35, 20), I (220, 280, 35, 20) },
        { 1176, 495, R (158.25f, 390.75f, 102.0f, 56.25f), R (851.25f, 419.25f, 70.5f, 27.75f),
          I (165, 390, 90, 60), I (262, 390, 52, 30), I (330, 390, 52, 30), I (330, 420, 52, 30) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        FXGUI deckPanel (*processor);
        for (int lamp = 0; lamp < FXGUI::numLamps; ++lamp)
            EXPECT_TRUE (deckPanel.getLampBox (lamp).isEmpty());

        deckPanel.setSize (c.width, c.height);
        snapshotOf (deckPanel);
        // Exact comparison works because the expected values are binary fractions. At 1176 wide
        // the first case grows by 1.5, so 105.5 becomes 158.25.
        EXPECT_EQ (deckPanel.getLampBox (FXGUI::power), c.power);
        EXPECT_EQ (deckPanel.getLampBox (FXGUI::stop), c.stop);
        EXPECT_EQ (deckPanel.powerArea.getBounds(), c.powerArea);
        // Truncation shows in the larger case: 175 x 1.5 = 262.5 becomes 262, and the width 35 x
        // 1.5 = 52.5 becomes 52.
        EXPECT_EQ (deckPanel.ipsArea.getBounds(), c.ipsArea);
        EXPECT_EQ (deckPanel.tapeArea.getBounds(), c.tapeArea);
        EXPECT_EQ (deckPanel.thruArea.getBounds(), c.thruArea);
        EXPECT_EQ (deckPanel.tapeAnimation.getBounds(), I (0, 0, c.width, c.height));

        // A deck on its own has nothing to drive: its keys do nothing.
        for (auto* area :
             { &deckPanel.powerArea, &deckPanel.ipsArea, &deckPanel.tapeArea, &deckPanel.thruArea })
            area->setToggleState (! area->getToggleState(), juce::sendNotification);
    }
}

TEST_F (FXGUITest, TheLampTimerRepaintsOnlyTheLamps)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    CountingDeck deckPanel (*processor);
    // With the timers stopped, the only tick is the one the test makes by hand, so no other
    // repaint widens the recorded clip.
    deckPanel.tapeAnimation.stopTimer (TapeFXAnimation::stateTimer);
    deckPanel.tapeAnimation.stopTimer (TapeFXAnimation::fadeTimer);
    deckPanel.stopTimer (FXGUI::lampTimer);
    // The deck's pictures are scaled at its first draw: done before the window opens, so that the
    // window's own first paints are over within the wait.
    deckPanel.setSize (784, 330);
    snapshotOf (deckPanel);
    // The snapshot painted the deck too; without this reset the check below would pass even if the
    // window never painted.
    deckPanel.paints = 0;
    ScopedWindow window (deckPanel, 784, 330);
    pump (200);
    ASSERT_GT (deckPanel.paints, 0);
    // The window's exposure can wait in the X queue until something is drawn next: a pixel is
    // drawn until nothing more is painted with it, so the exposure is handled before the tick.
    for (int pixels = 0; pixels < 20; ++pixels)
    {
        // Cleared each round, so the clip describes only the paints of this round. A clip of at
        // most one pixel means that no larger exposure came with it; after 20 rounds, about two
        // seconds, the test goes on regardless.
        deckPanel.clip = {};
        deckPanel.repaint (0, 0, 1, 1);
        pump (100);
        if (! deckPanel.clip.isEmpty() && deckPanel.clip.getWidth() <= 1 && deckPanel.clip.getHeight() <= 1)
            break;
    }

    deckPanel.paints = 0;
    deckPanel.clip = {};
    // Bypass puts the lamps out, so the tick has a change to show.
    processor->bypass = 1.0f;
    deckPanel.timerCallback (FXGUI::lampTimer);
    pump (100);
    // Without a paint the clip would stay empty, and the height check below would pass for
    // nothing.
    EXPECT_GT (deckPanel.paints, 0);

    // The box around all lamps, rounded to whole pixels, is the largest area the tick may touch.
    auto lamps = deckPanel.getLampBox (0).toNearestInt();
    for (int lamp = 1; lamp < FXGUI::numLamps; ++lamp)
        lamps = lamps.getUnion (deckPanel.getLampBox (lamp).toNearestInt());
    EXPECT_TRUE (lamps.contains (deckPanel.clip)) << deckPanel.clip.toString();
    // Sets a limit that does not depend on the lamp boxes: a repaint of the whole deck would be
    // 330 rows high.
    EXPECT_LT (deckPanel.clip.getHeight(), 60);
}

TEST_F (FXGUITest, TheDeckKeysDriveBypassSpeedAndTape)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    auto editor = openEditor();
    auto& deckPanel = editor->pluginGUI.fxGUI;
    auto& tapeSwitch = editor->pluginGUI.mainGUI.tapeModeSlider;
    auto& speedSwitch = editor->pluginGUI.mainGUI.tapeSpeedSlider;
    ScopedWindow window (*editor, editor->getWidth(), editor->getHeight());
    pump (100);

    // Sends the click through the window to the middle of the key, then pumps so that the controls
    // and the processor have followed before the checks run.
    const auto click = [&] (juce::Component& area)
    {
        clickThroughPeer (area, area.getLocalBounds().getCentre());
        pump (50);
    };

    // POWER toggles Bypass, and the power key follows the Bypass button back.
    ASSERT_TRUE (deckPanel.powerArea.getToggleState());
    // The key is on while Bypass is off, so the two toggle states stay opposite through both
    // clicks.
    click (deckPanel.powerArea);
    EXPECT_TRUE (editor->getBypassButton().getToggleState());
    EXPECT_EQ (processor->bypass.load(), 1.0f);
    EXPECT_FALSE (deckPanel.powerArea.getToggleState());
    click (deckPanel.powerArea);
    EXPECT_FALSE (editor->getBypassButton().getToggleState());
    EXPECT_EQ (processor->bypass.load(), 0.0f);
    EXPECT_TRUE (deckPanel.powerArea.getToggleState());

    // 30 IPS toggles the speed each time.
    ASSERT_EQ (speedSwitch.getValue(), 0.0);
    for (const auto expected : { 1.0, 0.0, 1.0 })
    {
        click (deckPanel.ipsArea);
        EXPECT_EQ (speedSwitch.getValue(), expected);
        EXPECT_EQ (processor->tapeSpeed.load(), (float) expected);
        // This key's toggle state also runs opposite to its value: at speed 1 it is off, at speed
        // 0 it is on.
        EXPECT_EQ (deckPanel.ipsArea.getToggleState(), expected == 0.0);
    }

    // PRE selects THRU, also when clicked twice; SYNC always returns to the tape.
    for (auto* area : { &deckPanel.thruArea, &deckPanel.thruArea, &deckPanel.tapeArea, &deckPanel.tapeArea,
                        &deckPanel.thruArea })
    {
        click (*area);
        // Depends only on the key clicked, not on the state before. The five clicks give 1, 1, 0,
        // 0, 1, so a key that merely toggled would fail at the second.
        const auto expected = area == &deckPanel.thruArea ? 1.0 : 0.0;
        EXPECT_EQ (tapeSwitch.getValue(), expected);
        EXPECT_EQ (processor->tapeThru.load(), (float) expected);
    }
}
