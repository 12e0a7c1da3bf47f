/*
 * Drives a real MainGUI on top of a plugin processor and checks both ends: what the controls show
 * and what the processor's parameters hold. Changes enter as parameter values, as slider or button
 * values, or as mouse events sent through a window. Timer callbacks are called by hand, so a test
 * need not wait for a tick. The processor from the fixture is the state shared by panel and test;
 * the panel is built on a reference to it, so a test that replaces the processor or stores state
 * does so before opening the panel.
 */
#include "gui/MainGUI.h"
#include "EditorTestSupport.h"

using namespace k530test;

namespace
{
using Box = juce::Rectangle<int>;

// Adds to the editor fixture a bare panel without the surrounding editor, and access to parameters
// in their own units instead of the 0 to 1 the host sees.
struct MainGUITest : public EditorFixture
{
    // The panel comes back laid out but in no window. That is enough for bounds, values and
    // snapshots; mouse events need a ScopedWindow around it.
    std::unique_ptr<MainGUI> openPanel (int width = 784, int height = 255)
    {
        auto panel = std::make_unique<MainGUI> (*processor);
        panel->setSize (width, height);
        return panel;
    }

    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor->valueTreeState.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    float valueOf (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    // Acts as the host: the value is scaled to 0 to 1 and listeners are notified, so attached
    // controls follow. The tests read those controls straight afterwards, on the same thread.
    void setParameter (const char* id, float value)
    {
        parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value));
    }

    // Runs the message loop for the given time so that queued callbacks and timers are delivered;
    // without it they would stay pending while the test holds the thread.
    static void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // The current modifiers are global to the process and change with mouse events. Clearing them
    // keeps a button or key state from leaking into the next test.
    ~MainGUITest() override { juce::ModifierKeys::currentModifiers = {}; }
};

// Wraps the change in a drag start and a drag end, so listeners see a user's gesture and not just
// a new value. The synchronous notification means they have all run when this returns.
void userMoves (juce::Slider& s, double value)
{
    juce::Slider::ScopedDragNotification gesture (s);
    s.setValue (value, juce::sendNotificationSync);
}
} // namespace

TEST_F (MainGUITest, TheControlsSitOnTheDesignGridAtBothSizes)
{
    auto owner = openPanel();
    auto& panel = *owner;
    struct Case
    {
        const char* name;
        juce::Component* component;
        // Both results are written out because the larger one is not simply 1.5 times the smaller:
        // the link button's height goes from 20 to 29, not 30.
        Box at784, at1176;
    };
    const Case cases[] = {
        { "leftMeter", &panel.leftMeter, { 196, 25, 202, 101 }, { 294, 37, 303, 152 } },
        { "rightMeter", &panel.rightMeter, { 398, 25, 202, 101 }, { 597, 37, 303, 152 } },
        { "linkButton", &panel.linkButton, { 382, 231, 33, 20 }, { 573, 346, 49, 29 } },
        { "inputSlider", &panel.inputSlider, { 240, 138, 80, 115 }, { 360, 207, 120, 172 } },
        { "outputSlider", &panel.outputSlider, { 469, 138, 80, 115 }, { 704, 207, 120, 172 } },
        { "shelfUpperArea", &panel.shelfUpperArea, { 94, 65, 33, 17 }, { 141, 97, 50, 26 } },
        { "shelfPositionSlider", &panel.shelfPositionSlider, { 94, 74, 33, 42 }, { 141, 111, 50, 62 } },
        { "shelfLowerArea", &panel.shelfLowerArea, { 94, 102, 33, 17 }, { 141, 153, 50, 26 } },
        { "lowShelfButton", &panel.lowShelfButton, { 30, 42, 60, 17 }, { 45, 63, 90, 25 } },
        { "lowShelfGainSlider", &panel.lowShelfGainSlider, { 50, 70, 46, 65 }, { 75, 104, 69, 97 } },
        { "highShelfButton", &panel.highShelfButton, { 127, 42, 60, 17 }, { 191, 63, 90, 25 } },
        { "highShelfGainSlider", &panel.highShelfGainSlider, { 122, 70, 46, 65 }, { 183, 104, 69, 97 } },
        { "tapeModeSlider", &panel.tapeModeSlider, { 367, 136, 59, 95 }, { 550, 204, 88, 142 } },
        { "tapeFormulaSlider", &panel.tapeFormulaSlider, { 633, 69, 102, 50 }, { 949, 104, 153, 75 } },
        { "tapeSpeedSlider", &panel.tapeSpeedSlider, { 633, 160, 102, 50 }, { 949, 239, 153, 75 } },
        { "lowBiasButton", &panel.lowBiasButton, { 30, 134, 60, 17 }, { 45, 200, 90, 25 } },
        { "lowBiasSlider", &panel.lowBiasSlider, { 50, 161, 46, 65 }, { 75, 241, 69, 97 } },
        { "highBiasButton", &panel.highBiasButton, { 127, 134, 60, 17 }, { 191, 200, 90, 25 } },
        { "highBiasSlider", &panel.highBiasSlider, { 122, 161, 46, 65 }, { 183, 241, 69, 97 } },
        { "bandSelector", &panel.bandSelector, { 662, 150, 46, 64 }, { 993, 224, 69, 95 } },
        { "responseDisplay", &panel.responseDisplay, { 145, 30, 480, 200 }, { 217, 44, 720, 299 } },
        { "sideChainRangeSlider", &panel.sideChainRangeSlider, { 625, 30, 35, 200 }, { 937, 44, 52, 299 } },
        { "rangeUpButton", &panel.rangeUpButton, { 625, 30, 35, 40 }, { 937, 44, 52, 59 } },
        { "rangeDownButton", &panel.rangeDownButton, { 625, 185, 35, 40 }, { 937, 277, 52, 59 } },
    };

    // The first pass keeps the size the panel was opened with and so checks the initial layout;
    // the second resizes the same panel and checks that it is laid out anew. The panel stays at
    // 1176 x 382 for the checks after the loop.
    for (const auto& [width, height] : { std::pair (784, 255), std::pair (1176, 382) })
    {
        panel.setSize (width, height);
        for (const auto& c : cases)
            EXPECT_EQ (c.component->getBounds(), width == 784 ? c.at784 : c.at1176)
                << c.name << " at " << width;
    }

    // The band group and the limiter readout are laid out but never shown.
    std::vector<juce::Component*> hidden = { &panel.bandSelector,         &panel.responseDisplay,
                                             &panel.sideChainRangeSlider, &panel.rangeUpButton,
                                             &panel.rangeDownButton,      &panel.toast,
                                             &panel.gainReductionMeter,   &panel.infoDumpButton };
    for (auto& band : panel.bandPanels)
        hidden.push_back (&band);
    // A component without a parent is neither drawn nor clickable here, though five of these still
    // have bounds in the table above.
    for (auto* component : hidden)
        EXPECT_EQ (component->getParentComponent(), nullptr) << component->getName();
    EXPECT_TRUE (panel.gainReductionMeter.getBounds().isEmpty());
    // The index counts from 0 and the name from 1.
    EXPECT_EQ (panel.bandPanels[2].getName(), "Band 3");

    // Every shown control is a child of the panel: 19 of them.
    EXPECT_EQ (panel.getNumChildComponents(), (int) std::size (cases) - 5);
    // The count alone could be right with the wrong children, so each row is checked too. The last
    // five rows are in the hidden list and are skipped.
    for (const auto& c : cases)
        if (std::find (hidden.begin(), hidden.end(), c.component) == hidden.end())
        {
            EXPECT_EQ (c.component->getParentComponent(), &panel) << c.name;
        }

    // Drag distances: the shelf position switch and the hidden sliders have their own.
    EXPECT_EQ (panel.shelfPositionSlider.getMouseDragSensitivity(), (int) (0.8 * 62));
    // The distance is a share of the control's height at the current size, cut to whole pixels:
    // 1.3 * 95 = 123.5 gives 123, and 0.4 * 299 = 119.6 gives 119.
    EXPECT_EQ (panel.bandSelector.getMouseDragSensitivity(), (int) (1.3 * 95));
    EXPECT_EQ (panel.sideChainRangeSlider.getMouseDragSensitivity(), (int) (0.4 * 299));
    // 250 is the JUCE default, so these two knobs do not scale their drag distance with the panel.
    EXPECT_EQ (panel.inputSlider.getMouseDragSensitivity(), 250);
    EXPECT_EQ (panel.tapeModeSlider.getMouseDragSensitivity(), 250);
}

TEST_F (MainGUITest, TheFifteenAttachmentsCarryValuesBothWays)
{
    auto panel = openPanel();
    // Exactly one of slider and button is set in a row; the other is null and selects the branch
    // taken below.
    struct Case
    {
        const char* id;
        juce::Slider* slider;
        juce::Button* button;
        // The two values differ in each row. The second step is therefore a real change: setting a
        // control to the value it already has would notify nobody and prove nothing.
        float fromHost, fromControl;
    };
    const Case cases[] = {
        { ParamIDs::infoDump, nullptr, &panel->infoDumpButton, 1.0f, 0.0f },
        { ParamIDs::input, &panel->inputSlider, nullptr, 6.5f, -4.25f },
        { ParamIDs::output, &panel->outputSlider, nullptr, -3.75f, 12.0f },
        { ParamIDs::shelfPosition, &panel->shelfPositionSlider, nullptr, 1.0f, 0.0f },
        { ParamIDs::lowShelfOn, nullptr, &panel->lowShelfButton, 0.0f, 1.0f },
        { ParamIDs::lowShelfGain, &panel->lowShelfGainSlider, nullptr, 3.3f, -7.5f },
        { ParamIDs::highShelfOn, nullptr, &panel->highShelfButton, 0.0f, 1.0f },
        { ParamIDs::highShelfGain, &panel->highShelfGainSlider, nullptr, -2.2f, 9.0f },
        { ParamIDs::tapeSpeed, &panel->tapeSpeedSlider, nullptr, 1.0f, 0.0f },
        { ParamIDs::tapeMode, &panel->tapeModeSlider, nullptr, 1.0f, 0.0f },
        { ParamIDs::tapeFormula, &panel->tapeFormulaSlider, nullptr, 1.0f, 0.0f },
        { ParamIDs::lowBiasOn, nullptr, &panel->lowBiasButton, 0.0f, 1.0f },
        { ParamIDs::lowBias, &panel->lowBiasSlider, nullptr, 4.5f, -8.0f },
        { ParamIDs::highBiasOn, nullptr, &panel->highBiasButton, 0.0f, 1.0f },
        { ParamIDs::highBias, &panel->highBiasSlider, nullptr, -3.5f, 2.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_TRUE (panel->isAttached (c.id));
        if (c.slider != nullptr)
        {
            EXPECT_EQ (c.slider->getName(), c.id);
        }
        else if (c.button != &panel->infoDumpButton)
        {
            EXPECT_EQ (c.button->getName(), c.id);
        }

        setParameter (c.id, c.fromHost);
        // A button has no number of its own, so its toggle state is read as 1 or 0 to compare with
        // the parameter.
        const auto shown =
            c.slider != nullptr ? c.slider->getValue() : (c.button->getToggleState() ? 1.0 : 0.0);
        EXPECT_NEAR (shown, c.fromHost, 1e-4);

        // The notification must be synchronous, because the parameter is read on the next
        // statement without running the message loop.
        if (c.slider != nullptr)
            c.slider->setValue (c.fromControl, juce::sendNotificationSync);
        else
            c.button->setToggleState (c.fromControl != 0.0f, juce::sendNotificationSync);
        EXPECT_NEAR (valueOf (c.id), c.fromControl, 1e-4);
    }

    // These parameters exist without a control attached on this panel. For bypass, this means the
    // panel has to learn of a change some other way.
    EXPECT_FALSE (panel->isAttached (ParamIDs::bandSelector));
    EXPECT_FALSE (panel->isAttached (ParamIDs::sideChainGainRange));
    EXPECT_FALSE (panel->isAttached (ParamIDs::bypass));
}

TEST_F (MainGUITest, TheStoredLinkChoosesTheLinkAndAClickStoresItAndTellsTheHost)
{
    struct Case
    {
        // A void value stands for a state in which nothing was stored.
        juce::var stored;
        bool linked;
    };
    // Of these values only 1 means unlinked. A click stores 1 to unlink and 2 to link, so 0 or a
    // missing value can still be told from a choice and counts as linked.
    const Case cases[] = { { {}, true }, { 0, true }, { 1, false }, { 2, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString());
        // A new processor for each row, or the stored link, the parameters and the notice flag of
        // the previous row would carry over. The previous panel is already gone, as it lives
        // inside the loop body.
        processor = std::make_unique<PluginProcessor>();
        if (! c.stored.isVoid())
            store (StateKeys::link, c.stored);

        // Opened only after the value is stored, since the toggle state is expected to be right
        // without any further event.
        auto panel = openPanel();
        EXPECT_EQ (panel->linkButton.getToggleState(), c.linked);
        EXPECT_EQ (panel->ioLinker.isLinked(), c.linked);
        EXPECT_EQ (panel->linkButton.getName(), StateKeys::link);
        EXPECT_EQ (panel->linkButton.getButtonText(), StateKeys::link);

        // Linked, the output knob follows the input knob the other way.
        userMoves (panel->inputSlider, 3.0);
        EXPECT_NEAR (valueOf (ParamIDs::output), c.linked ? -3.0f : 0.0f, 1e-4);

        const auto infoDumpBefore = valueOf (ParamIDs::infoDump);
        {
            // The window lives just for the click, which needs a peer. The block ends before the
            // timer is called, so the remaining checks run on a panel without a window.
            ScopedWindow window (*panel, 784, 255);
            clickThroughPeer (panel->linkButton, panel->linkButton.getLocalBounds().getCentre());
        }
        EXPECT_EQ (panel->linkButton.getToggleState(), ! c.linked);
        EXPECT_EQ (panel->ioLinker.isLinked(), ! c.linked);
        EXPECT_EQ ((int) stored (StateKeys::link), c.linked ? 1 : 2);
        // The click only raises this flag. The tick below lowers it and moves the infoDump
        // parameter, and that change is what the host gets to see.
        EXPECT_TRUE (processor->noticeRequested.load());

        // Called directly instead of waiting out the 250 ms interval; the pump after it delivers
        // whatever the tick has queued.
        panel->timerCallback (MainGUI::noticeTimer);
        pump (50);
        EXPECT_FALSE (processor->noticeRequested.load());
        EXPECT_NE (valueOf (ParamIDs::infoDump), infoDumpBefore);

        // Without a new notice the next tick changes nothing.
        const auto afterNotice = valueOf (ParamIDs::infoDump);
        panel->timerCallback (MainGUI::noticeTimer);
        pump (50);
        EXPECT_EQ (valueOf (ParamIDs::infoDump), afterNotice);
        EXPECT_TRUE (panel->isTimerRunning (MainGUI::noticeTimer));
        EXPECT_EQ (panel->getTimerInterval (MainGUI::noticeTimer), 250);
    }
}

TEST_F (MainGUITest, BypassAndThruGreyTheSwitchesAndAZeroGainShowsTheNeutralMark)
{
    const auto orange = juce::Colour (0xffff8800), offColour = juce::Colour (0xff204060),
               overlayColour = juce::Colour (0xffff00ff), background = juce::Colour (0xff303030);
    // The pictures are declared before the panel so that they are in the cache when its looks load
    // theirs, and so that they are destroyed after it. The cache can drop them only once no look
    // holds them. Each is a solid colour, so a single pixel tells which picture was drawn.
    ScopedTestPicture strip ("K530_LED_M_BTN_png", colourStrip (8, 4, 2));
    ScopedTestPicture neutral ("K530_LED_BTN_orange_png", solidPicture (8, 4, orange));
    ScopedTestPicture dark ("K530_LED_M_BTN_OFF_png", solidPicture (8, 4, offColour));
    ScopedTestPicture overlay ("K530_X_overlay_VU_pwr_OFF_png", solidPicture (16, 8, overlayColour));
    ScopedTestPicture main ("_K530_background_main_png", solidPicture (16, 8, background));

    struct Case
    {
        bool bypass, thru, lowShelfOn;
        float lowShelfGain;
        // True just where bypass is off, the switch is on and the gain is exactly 0. Thru has no
        // influence, and a gain of -0.01 already removes the mark.
        bool neutralShown;
    };
    const Case cases[] = {
        { false, false, true, 0.0f, true },    { false, false, true, 0.5f, false },
        { false, false, false, 0.0f, false },  { true, false, true, 0.0f, false },
        { false, true, true, 0.0f, true },     { true, true, true, 0.5f, false },
        { false, false, true, -0.01f, false },
    };

    // One panel serves all rows, so a row also checks that the greying of the row before is
    // undone, as when bypass goes from on to off.
    auto panel = openPanel();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.bypass) + " " + juce::String ((int) c.thru) + " " +
                      juce::String ((int) c.lowShelfOn) + " " + juce::String (c.lowShelfGain));
        setParameter (ParamIDs::bypass, c.bypass ? 1.0f : 0.0f);
        setParameter (ParamIDs::tapeMode, c.thru ? 1.0f : 0.0f);
        setParameter (ParamIDs::lowShelfOn, c.lowShelfOn ? 1.0f : 0.0f);
        setParameter (ParamIDs::lowShelfGain, c.lowShelfGain);
        // The greying is brought up to date here: bypass has no attached control, so the tick has
        // to run before the looks are read.
        panel->timerCallback (MainGUI::noticeTimer);

        for (auto* look : { &panel->linkButtonLAF, &panel->lowShelfButtonLAF, &panel->highShelfButtonLAF,
                            &panel->lowBiasButtonLAF, &panel->highBiasButtonLAF })
            EXPECT_EQ (look->isInactive() != 0, c.bypass);
        EXPECT_EQ (panel->tapeModeLAF.isInactive(), c.bypass);
        // Thru greys the formula and speed selectors as well, but not the mode selector, which is
        // the control that leaves thru again.
        EXPECT_EQ (panel->tapeFormulaLAF.isInactive(), c.bypass || c.thru);
        EXPECT_EQ (panel->tapeSpeedLAF.isInactive(), c.bypass || c.thru);

        // Drawn afresh for each row, as the mark exists only in what the button paints. The centre
        // pixel is orange only if the neutral picture was used.
        const auto shot = snapshotOf (panel->lowShelfButton);
        const auto centre = panel->lowShelfButton.getLocalBounds().getCentre();
        EXPECT_EQ (shot.getPixelAt (centre.x, centre.y) == orange, c.neutralShown);

        // The power-off overlay covers the section while bypassed.
        EXPECT_EQ (snapshotOf (*panel).getPixelAt (2, 2), c.bypass ? overlayColour : background);
    }

    // The high shelf and both bias switches follow their own gains.
    setParameter (ParamIDs::bypass, 0.0f);
    panel->timerCallback (MainGUI::noticeTimer);
    for (const auto& [id, look] : { std::pair (ParamIDs::highShelfGain, &panel->highShelfButtonLAF),
                                    std::pair (ParamIDs::lowBias, &panel->lowBiasButtonLAF),
                                    std::pair (ParamIDs::highBias, &panel->highBiasButtonLAF) })
    {
        // No tick follows this change, so the value must reach the look without the timer. Going
        // to 2 first makes the return to 0 visible.
        setParameter (id, 2.0f);
        EXPECT_FLOAT_EQ (look->getLinkedValue(), 2.0f) << id;
        setParameter (id, 0.0f);
        EXPECT_EQ (look->getLinkedValue(), 0.0f) << id;
    }
}

TEST_F (MainGUITest, TheSwitchesTakeClicksOnlyOnTheirStripsAndTheShelfAreasSetThePosition)
{
    auto panel = openPanel();
    // Declared after the panel, so it is destroyed first and takes a living panel off the desktop.
    ScopedWindow window (*panel, 784, 255);

    struct Case
    {
        MToggleButton* button;
        const char* id;
        // Where to click, as a share of the button's width: on a 60 pixel wide button 0.2 is x =
        // 12 and 0.95 is x = 57. The low switches ignore their left part, the high switches their
        // right part.
        float fraction;
        bool toggles;
    };
    const Case cases[] = {
        { &panel->lowShelfButton, ParamIDs::lowShelfOn, 0.2f, false },
        { &panel->lowShelfButton, ParamIDs::lowShelfOn, 0.35f, true },
        { &panel->lowShelfButton, ParamIDs::lowShelfOn, 0.95f, true },
        { &panel->lowBiasButton, ParamIDs::lowBiasOn, 0.2f, false },
        { &panel->lowBiasButton, ParamIDs::lowBiasOn, 0.5f, true },
        { &panel->highShelfButton, ParamIDs::highShelfOn, 0.8f, false },
        { &panel->highShelfButton, ParamIDs::highShelfOn, 0.1f, true },
        { &panel->highBiasButton, ParamIDs::highBiasOn, 0.8f, false },
        { &panel->highBiasButton, ParamIDs::highBiasOn, 0.7f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.fraction));
        // Read anew for each row, because rows share parameters and an earlier click has changed
        // the value. Only a change counts, not its direction.
        const auto before = valueOf (c.id);
        const auto b = c.button->getLocalBounds();
        clickThroughPeer (*c.button, { (int) ((float) b.getWidth() * c.fraction), b.getHeight() / 2 });
        EXPECT_EQ (valueOf (c.id) != before, c.toggles);
    }

    // The upper area comes twice: the first click could pass on a parameter that was 1 from the
    // start, while the third has to bring it back from 0.
    for (const auto& [area, expected] :
         { std::pair (&panel->shelfUpperArea, 1.0f), std::pair (&panel->shelfLowerArea, 0.0f),
           std::pair (&panel->shelfUpperArea, 1.0f) })
    {
        // The areas overlap the position slider. The lower one spans y 102 to 119 and the slider
        // 74 to 116, so the centre at 110 lies in both, and the window decides which of them gets
        // the click.
        clickThroughPeer (*area, area->getLocalBounds().getCentre());
        EXPECT_EQ (valueOf (ParamIDs::shelfPosition), expected);
    }
}

TEST_F (MainGUITest, EachMeterReadsItsOwnSlotsOfTheProcessor)
{
    auto panel = openPanel();
    struct Case
    {
        int slot;
        IOMeter* meter;
        bool output;
    };
    // Slots 0 and 1 are the left and right input, 2 and 3 the left and right output, so each meter
    // reads two slots that are two apart.
    const Case cases[] = { { 0, &panel->leftMeter, false },
                           { 1, &panel->rightMeter, false },
                           { 2, &panel->leftMeter, true },
                           { 3, &panel->rightMeter, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        const auto level = [&] { return c.output ? c.meter->getOutputLevel() : c.meter->getInputLevel(); };
        // Each slot gets its own level, -20 to -23, so a meter reading the wrong slot shows a
        // wrong number.
        processor->meterPeak[(size_t) c.slot] = -20.0 - c.slot;
        processor->meterPeakFlag[(size_t) c.slot] = true;
        c.meter->timerCallback (IOMeter::pollTimer);
        // The meter shows the peak raised by 3: -20 in slot 0 reads as -17.
        EXPECT_FLOAT_EQ (level(), -17.0f - (float) c.slot);
        // Reading consumes the peak: the flag is lowered and the slot goes back to -60, ready to
        // collect the next one.
        EXPECT_FALSE (processor->meterPeakFlag[(size_t) c.slot].load());
        EXPECT_EQ (processor->meterPeak[(size_t) c.slot].load(), -60.0);

        // Without a new block the last value repeats.
        c.meter->timerCallback (IOMeter::pollTimer);
        // The slot now holds -60, but with the flag down the meter must not take it over, or it
        // would drop to the bottom between blocks.
        EXPECT_FLOAT_EQ (level(), -17.0f - (float) c.slot);
    }
}

TEST_F (MainGUITest, ALoadedStateReachesEveryParameterUnchangedWhileLinked)
{
    // The state to load: both gains and both bias ranges away from their defaults.
    const std::pair<const char*, float> changes[] = {
        { ParamIDs::input, 6.0f },     { ParamIDs::output, -4.0f },      { ParamIDs::lowBias, 3.0f },
        { ParamIDs::highBias, -2.0f }, { ParamIDs::lowShelfGain, 1.5f }, { ParamIDs::highShelfGain, 2.5f },
    };
    // Set before an editor exists, so no linker can touch the values. Input 6 and output -4 are
    // deliberately not opposites: a linker reacting to the load would turn the output into -6.
    for (const auto& [id, value] : changes)
        setParameter (id, value);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    std::vector<float> expected;
    for (auto* p : processor->getParameters())
        expected.push_back (p->getValue());
    // Moves the parameters away from the saved values; otherwise the comparison would pass even if
    // the load did nothing.
    for (const auto& change : changes)
        setParameter (change.first, 0.0f);

    auto editor = openEditor();
    // Stops the test if the link is off, since the load could not disturb the output then and the
    // result would mean nothing.
    ASSERT_TRUE (editor->pluginGUI.mainGUI.ioLinker.isLinked());
    pump (50);

    processor->setStateInformation (state.getData(), (int) state.getSize());
    pump (100);
    // The preset manager sends every parameter again after a load.
    for (auto* p : processor->getParameters())
        p->setValueNotifyingHost (p->getValue());
    // Gives a late reaction of the linker or of an attachment the time to show before the values
    // are compared.
    pump (100);

    const auto& parameters = processor->getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), expected[(size_t) i]) << parameters[i]->getName (64);
}

TEST_F (MainGUITest, AMouseDragOfTheInputKnobMovesTheOutputKnobTheOtherWay)
{
    auto panel = openPanel();
    ScopedWindow window (*panel, 784, 255);
    auto* peer = panel->getPeer();
    ASSERT_NE (peer, nullptr);
    // The looks attach themselves to their controls at the first draw.
    snapshotOf (*panel);

    // The panel itself is the window's component, so its coordinates can go to the peer without
    // conversion.
    const auto start = panel->inputSlider.getBounds().getCentre().toFloat();
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    auto time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods)
    {
        peer->handleMouseEvent (source, at, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time += 20);
    };
    // A move without a button comes first, so that the pointer is already over the knob when the
    // press arrives.
    send (start, {});
    send (start, down);
    // Twelve steps of 5 pixels upwards, with y shrinking. The 60 pixels are about a quarter of the
    // 250 that a full sweep takes.
    for (int dy = 5; dy <= 60; dy += 5)
        send (start.translated (0.0f, (float) -dy), down);
    send (start.translated (0.0f, -60.0f), {});

    const auto input = valueOf (ParamIDs::input);
    // Shows that the drag really moved the knob; with both values still at 0 the check below would
    // pass as well.
    EXPECT_GT (input, 1.0f);
    EXPECT_NEAR (valueOf (ParamIDs::output), -input, 0.011f);
}
