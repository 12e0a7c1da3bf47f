/*
 * Tests the effects bar: the veil shown in THRU, the inactive look of its controls, where clicks
 * count, parameter binding, layout and typed values. The fixture writes parameters in their own
 * units and opens bars of a chosen size. Most tests stop the bar's two timers and call their
 * callbacks by hand, so each change of look can be tied to one tick. A bar takes its starting look
 * from the parameters when it is built, and later changes arrive through a timer callback or a
 * click. Parameters are therefore set before openBar when the opening state is under test.
 */
#include "gui/BarGUI.h"
#include "EditorTestSupport.h"
#include "processor/ParameterIds.h"

using namespace k530test;

namespace
{
using Mods = juce::ModifierKeys;

// Counts the paints that cover the whole bar: the veil repaints all of it, a lamp only itself.
struct CountingBar : public BarGUI
{
    using BarGUI::BarGUI;

    void paint (juce::Graphics& g) override
    {
        if (g.getClipBounds() == getLocalBounds())
            ++fullPaints;
        BarGUI::paint (g);
    }

    int fullPaints = 0;
};

void pump (int ms = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

struct BarGUITest : public EditorFixture
{
    // The current modifiers are static and outlive the fixture, so they are reset to keep a mouse
    // button from looking held in the next test.
    ~BarGUITest() override { Mods::currentModifiers = {}; }

    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor->valueTreeState.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Takes the value in the parameter's own units, such as 4000 for 4 kHz, and converts it to the
    // 0 to 1 that the host side uses. valueOf converts back, so a value can differ in its last
    // digits after the round trip.
    void set (const char* id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float valueOf (const char* id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // Setting the size lays the controls out without a window on screen. Tests that click through
    // the peer add a ScopedWindow.
    std::unique_ptr<CountingBar> openBar (int width = 784, int height = 177)
    {
        auto bar = std::make_unique<CountingBar> (*processor);
        bar->setSize (width, height);
        return bar;
    }

    // The timers run by hand from here on.
    static void stopTimers (BarGUI& bar)
    {
        bar.stopTimer (BarGUI::inactiveLookTimer);
        bar.stopTimer (BarGUI::veilTimer);
    }

    // The position is given as fractions of the target's size, cut to whole pixels, so the tests
    // can aim at a drawn part without repeating its pixel box. It pumps afterwards so that the
    // parameter has its new value when read.
    void clickAt (juce::Component& window, juce::Component& target, float fx, float fy)
    {
        const auto at = juce::Point<int> ((int) ((float) target.getWidth() * fx),
                                          (int) ((float) target.getHeight() * fy));
        clickThroughPeer (target, at);
        juce::ignoreUnused (window);
        pump();
    }
};
} // namespace

TEST_F (BarGUITest, TheVeilReachesItsFullStrengthInEightTicksAndThenRests)
{
    if (! hasDisplay())
        GTEST_SKIP();

    auto bar = openBar();
    ScopedWindow window (*bar, 784, 177);
    stopTimers (*bar);
    ASSERT_EQ (bar->getThruVeilAlpha(), 0.0f);

    // A tape mode of 1 is THRU and 0 is the tape. The assertion below confirms that the
    // processor's own copy has followed, before the ticks are counted.
    set (ParamIDs::tapeMode, 1.0f);
    ASSERT_EQ (processor->tapeThru.load(), 1.0f);

    for (int tick = 1; tick <= 8; ++tick)
    {
        EXPECT_LT (bar->getThruVeilAlpha(), 0.4f);
        bar->timerCallback (BarGUI::veilTimer);
        EXPECT_NEAR (bar->getThruVeilAlpha(), 0.05f * (float) tick, 1.0e-6f) << tick;
    }
    // Adding 0.05f eight times need not give exactly 0.4f, so this exact check requires the veil
    // to be set to its limit at the last step.
    EXPECT_EQ (bar->getThruVeilAlpha(), 0.4f);

    pump (100);
    // Paints still pending from the fade are let through first, then the count restarts. From here
    // a tick at full strength must not ask for a repaint, or a bar at rest would be redrawn all
    // the time.
    bar->fullPaints = 0;

    for (int tick = 0; tick < 4; ++tick)
        bar->timerCallback (BarGUI::veilTimer);
    pump (100);

    EXPECT_EQ (bar->getThruVeilAlpha(), 0.4f);
    EXPECT_EQ (bar->fullPaints, 0);

    // Back to the tape: eight ticks to nothing, and rest again.
    set (ParamIDs::tapeMode, 0.0f);

    for (int tick = 1; tick <= 8; ++tick)
    {
        EXPECT_GT (bar->getThruVeilAlpha(), 0.0f);
        bar->timerCallback (BarGUI::veilTimer);
    }
    EXPECT_EQ (bar->getThruVeilAlpha(), 0.0f);
}

TEST_F (BarGUITest, ABarOpenedInThruShowsTheVeilAtOnceOverTheMiddleOfTheBar)
{
    const auto white = juce::Colours::white;
    // A white background makes the veil measurable: 40 % black over 255 leaves 255 * 0.6 = 153. At
    // 1568 x 354 the picture is twice the bar's size.
    ScopedTestPicture background ("_K530_background_lowfx_png", solidPicture (1568, 354, white));

    set (ParamIDs::tapeMode, 1.0f);
    auto bar = openBar();
    stopTimers (*bar);
    EXPECT_EQ (bar->getThruVeilAlpha(), 0.4f);

    // The veil spans 5 % to 95 % of the width and the top 88 % of the height, at 40 % black.
    const auto shot = snapshotOf (*bar);
    // On a bar of 784 x 177 the veil runs from about x = 39 to 745 and down to about y = 156. So
    // 50 and 730 lie inside, 20 and 770 outside, and y = 160 just below it.
    EXPECT_NEAR (shot.getPixelAt (50, 5).getRed(), 153, 2);
    EXPECT_EQ (shot.getPixelAt (20, 5).getRed(), 255);
    EXPECT_EQ (shot.getPixelAt (770, 5).getRed(), 255);
    EXPECT_NEAR (shot.getPixelAt (730, 150).getRed(), 153, 2);
    EXPECT_EQ (shot.getPixelAt (50, 160).getRed(), 255);

    // With the tape engaged a new bar shows none.
    set (ParamIDs::tapeMode, 0.0f);
    // The starting strength is taken when a bar is built, so a second bar is needed here; the
    // first one's timers are stopped and it would keep its veil.
    auto engaged = openBar();
    EXPECT_EQ (engaged->getThruVeilAlpha(), 0.0f);
    EXPECT_EQ (snapshotOf (*engaged).getPixelAt (50, 5).getRed(), 255);
}

TEST_F (BarGUITest, SwitchesLookInactiveUnderThruOrBypassAndDependentsFollowTheirSection)
{
    for (int thru = 0; thru < 2; ++thru)
        for (int bypass = 0; bypass < 2; ++bypass)
            for (int modulation = 0; modulation < 2; ++modulation)
                for (int delay = 0; delay < 2; ++delay)
                {
                    SCOPED_TRACE (juce::String::formatted ("thru %d bypass %d modulation %d delay %d", thru,
                                                           bypass, modulation, delay));
                    set (ParamIDs::tapeMode, (float) thru);
                    set (ParamIDs::bypass, (float) bypass);
                    set (ParamIDs::modulationOn, (float) modulation);
                    set (ParamIDs::delayOn, (float) delay);
                    // A fresh bar for each of the 16 combinations shows the look chosen at
                    // opening, before any tick.
                    auto bar = openBar();
                    stopTimers (*bar);

                    // With THRU on and modulation off, the switches look inactive but the
                    // modulation's dependents look active; with the tape running and modulation
                    // off, it is the other way round. Bypass reaches the dependents only while
                    // their section is on.
                    const auto switches = thru != 0 || bypass != 0;
                    // A section switched off shows its dependents inactive only while the tape runs.
                    const auto modulationDependents = modulation != 0 ? switches : thru == 0;
                    const auto delayDependents = delay != 0 ? switches : thru == 0;

                    EXPECT_EQ (bar->loFiButtonLAF.isInactive() != 0, switches);
                    EXPECT_EQ (bar->modulationButtonLAF.isInactive() != 0, switches);
                    EXPECT_EQ (bar->delayButtonLAF.isInactive() != 0, switches);
                    EXPECT_EQ (bar->modModeSliderLAF.isInactive(), modulationDependents);
                    EXPECT_EQ (bar->flangeButtonLAF.isInactive() != 0, modulationDependents);
                    EXPECT_EQ (bar->delaySpeedSliderLAF.isInactive(), delayDependents);
                }
}

TEST_F (BarGUITest, ASectionSwitchedOffKeepsItsDependentsInactiveWhateverTheTapeDoesLater)
{
    if (! hasDisplay())
        GTEST_SKIP();

    set (ParamIDs::modulationOn, 1.0f);
    set (ParamIDs::delayOn, 1.0f);
    auto bar = openBar();
    ScopedWindow window (*bar, 784, 177);
    stopTimers (*bar);
    ASSERT_EQ (bar->modModeSliderLAF.isInactive(), false);

    clickThroughPeer (bar->modulationButton, { 5, 5 });
    clickThroughPeer (bar->delayButton, { 5, 5 });
    // The click changes both the parameter and the dependents' look at once; no timer callback has
    // run yet.
    EXPECT_EQ (valueOf (ParamIDs::modulationOn), 0.0f);
    EXPECT_TRUE (bar->modModeSliderLAF.isInactive());
    EXPECT_NE (bar->flangeButtonLAF.isInactive(), 0);
    EXPECT_TRUE (bar->delaySpeedSliderLAF.isInactive());

    // THRU and back: the switches follow, the switched-off sections' dependents stay.
    for (auto thru : { 1.0f, 0.0f })
    {
        set (ParamIDs::tapeMode, thru);
        // This tick updates the switches on every pass, but touches a section's dependents only
        // while that section is on.
        bar->timerCallback (BarGUI::inactiveLookTimer);
        EXPECT_EQ (bar->loFiButtonLAF.isInactive() != 0, thru == 1.0f);
        EXPECT_TRUE (bar->modModeSliderLAF.isInactive());
        EXPECT_NE (bar->flangeButtonLAF.isInactive(), 0);
        EXPECT_TRUE (bar->delaySpeedSliderLAF.isInactive());
    }

    // Switched on again, they follow THRU.
    clickThroughPeer (bar->modulationButton, { 5, 5 });
    set (ParamIDs::tapeMode, 1.0f);
    bar->timerCallback (BarGUI::inactiveLookTimer);
    EXPECT_TRUE (bar->modModeSliderLAF.isInactive());
    set (ParamIDs::tapeMode, 0.0f);
    bar->timerCallback (BarGUI::inactiveLookTimer);
    EXPECT_FALSE (bar->modModeSliderLAF.isInactive());

    // Switched off while at THRU: the delay speed keeps its active look.
    clickThroughPeer (bar->delayButton, { 5, 5 });
    ASSERT_EQ (valueOf (ParamIDs::delayOn), 1.0f);
    // The tick at the tape gives the delay speed its active look again. THRU is then set without a
    // further tick, so the click below is what decides the look, by the same rule as at opening: a
    // section switched off under THRU leaves its dependents active.
    bar->timerCallback (BarGUI::inactiveLookTimer);
    set (ParamIDs::tapeMode, 1.0f);
    clickThroughPeer (bar->delayButton, { 5, 5 });
    EXPECT_EQ (valueOf (ParamIDs::delayOn), 0.0f);
    EXPECT_FALSE (bar->delaySpeedSliderLAF.isInactive());
}

TEST_F (BarGUITest, ClicksCountOnlyWhereTheControlsAreDrawnAndTheModeAreasSetTheMode)
{
    if (! hasDisplay())
        GTEST_SKIP();

    set (ParamIDs::loFiOn, 0.0f);
    // Starts on the middle step, so that both a missed click and a move to either end can be told
    // apart.
    set (ParamIDs::delaySpeed, 1.0f);
    set (ParamIDs::modulationMode, 0.0f);
    auto bar = openBar();
    ScopedWindow window (*bar, 784, 177);
    stopTimers (*bar);
    snapshotOf (*bar); // the selectors' looks attach at their first draw

    // A point right of the drawn switch but still inside its component must do nothing; the centre
    // then toggles it.
    clickAt (*bar, bar->loFiButton, 0.7f, 0.5f);
    EXPECT_EQ (valueOf (ParamIDs::loFiOn), 0.0f);
    clickAt (*bar, bar->loFiButton, 0.5f, 0.5f);
    EXPECT_EQ (valueOf (ParamIDs::loFiOn), 1.0f);

    // The delay speed's lowest LED, first beside it, then on it.
    clickAt (*bar, bar->delaySpeedSlider, 0.4f, 0.9f);
    EXPECT_EQ (valueOf (ParamIDs::delaySpeed), 1.0f);
    clickAt (*bar, bar->delaySpeedSlider, 0.3f, 0.9f);
    EXPECT_EQ (valueOf (ParamIDs::delaySpeed), 2.0f);
    // The selector runs downwards: its lowest LED is 2 and its top one 0.
    clickAt (*bar, bar->delaySpeedSlider, 0.1f, 0.1f);
    EXPECT_EQ (valueOf (ParamIDs::delaySpeed), 0.0f);

    // Upper area Slow (1), lower Fast (0), however often each is clicked.
    for (auto [area, expected] :
         { std::pair { &bar->modModeSlowArea, 1.0f }, std::pair { &bar->modModeSlowArea, 1.0f },
           std::pair { &bar->modModeFastArea, 0.0f }, std::pair { &bar->modModeFastArea, 0.0f },
           std::pair { &bar->modModeSlowArea, 1.0f } })
    {
        clickAt (*bar, *area, 0.5f, 0.5f);
        EXPECT_EQ (valueOf (ParamIDs::modulationMode), expected);
    }
}

TEST_F (BarGUITest, EveryControlIsBoundToTheParameterNamedLikeItBothWays)
{
    auto bar = openBar();
    stopTimers (*bar);

    struct Case
    {
        const char* id;
        float fromHost, fromControl;
    };
    // The two values in a row differ, so the control's write can't be mistaken for the value the
    // host left behind.
    const Case cases[] = {
        { ParamIDs::modulationOn, 1.0f, 0.0f },
        { ParamIDs::modulationMode, 1.0f, 0.0f },
        { ParamIDs::wow, 37.5f, 80.2f },
        { ParamIDs::flutter, 12.3f, 64.0f },
        { ParamIDs::flangeOn, 1.0f, 0.0f },
        { ParamIDs::loFiOn, 1.0f, 0.0f },
        { ParamIDs::loFiRange, -4.5f, 7.2f },
        { ParamIDs::delayOn, 1.0f, 0.0f },
        { ParamIDs::delayFeedback, 55.5f, 20.1f },
        { ParamIDs::delayOffset, 3.25f, 8.5f },
        { ParamIDs::delayBlend, 66.6f, 12.5f },
        { ParamIDs::delaySpeed, 2.0f, 0.0f },
        { ParamIDs::delayLowPass, 4000.0f, 12000.0f },
        { ParamIDs::delayHighPass, 150.0f, 900.0f },
    };

    int found = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        juce::Component* control = nullptr;
        // Controls are found by component name, which has to equal the parameter id. Renaming
        // either one alone makes the lookup fail.
        for (auto* child : bar->getChildren())
            if (child->getName() == c.id)
                control = child;
        ASSERT_NE (control, nullptr);
        ++found;

        set (c.id, c.fromHost);

        // No messages are pumped between a write and the check, as JUCE's attachments act at once
        // when called on the message thread. A control that is neither a slider nor a button would
        // write nothing and fail the last check with the host's value.
        if (auto* slider = dynamic_cast<juce::Slider*> (control))
        {
            EXPECT_NEAR (slider->getValue(), c.fromHost, 1.0e-3);
            slider->setValue (c.fromControl, juce::sendNotificationSync);
        }
        else if (auto* button = dynamic_cast<juce::Button*> (control))
        {
            EXPECT_EQ (button->getToggleState(), c.fromHost != 0.0f);
            button->setToggleState (c.fromControl != 0.0f, juce::sendNotificationSync);
        }

        EXPECT_NEAR (valueOf (c.id), c.fromControl, 1.0e-3f);
    }

    EXPECT_EQ (found, 14);
}

TEST_F (BarGUITest, AtDesignScaleAKnobCoversItsRangeInTwiceItsHeightAndTheModeSwitchInLess)
{
    auto bar = openBar (784, 177);
    stopTimers (*bar);

    // The drag distance is twice the height for the wow knob, 2 * 70 = 140, but only 33 pixels for
    // the mode switch, which is 42 high, so its two positions don't need a long drag.
    EXPECT_EQ (bar->wowSlider.getHeight(), 70);
    EXPECT_EQ (bar->wowSlider.getMouseDragSensitivity(), 140);
    EXPECT_EQ (bar->modModeSlider.getHeight(), 42);
    EXPECT_EQ (bar->modModeSlider.getMouseDragSensitivity(), 33);
    EXPECT_EQ (bar->delayFeedbackSlider.getMouseDragSensitivity(), 140);
    EXPECT_EQ (bar->delayLowPassSlider.getMouseDragSensitivity(), 70);

    // Twice the size: every box doubles, a draw size of 29.7 grid units included.
    auto big = openBar (1568, 354);
    stopTimers (*big);
    EXPECT_EQ (big->wowSlider.getBounds(), juce::Rectangle<int> (440, 155, 90, 140));
    EXPECT_EQ (big->wowSlider.getMouseDragSensitivity(), 280);
    EXPECT_EQ (big->delaySpeedSlider.getBounds(), juce::Rectangle<int> (1345, 148, 228, 120));
    EXPECT_EQ (big->flangeButton.getBounds(), juce::Rectangle<int> (292, 150, 102, 102));
}

TEST_F (BarGUITest, AValueTypedAsItIsShownGivesThatValue)
{
    if (! hasDisplay())
        GTEST_SKIP();

    auto bar = openBar();
    ScopedWindow window (*bar, 784, 177);
    stopTimers (*bar);
    snapshotOf (*bar); // the knobs' looks attach at their first draw

    struct Case
    {
        MSlider* slider;
        LAFs::SliderLAF* look;
        const char* id;
        const char* typed;
        float expected;
    };
    // The typed text includes the unit or word the knob itself shows: "4.5 kHz" has to become
    // 4500, not 4.5, and "slow" the mode's value of 1.
    const Case cases[] = {
        { &bar->delayLowPassSlider, &bar->delayLowPassSliderLAF, ParamIDs::delayLowPass, "4.5 kHz", 4500.0f },
        { &bar->delayHighPassSlider, &bar->delayHighPassSliderLAF, ParamIDs::delayHighPass, "250.0 Hz",
          250.0f },
        { &bar->modModeSlider, &bar->modModeSliderLAF, ParamIDs::modulationMode, "slow", 1.0f },
        { &bar->wowSlider, &bar->wowSliderLAF, ParamIDs::wow, "42.5", 42.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The value label belongs to the knob's look and is only there once the look is attached,
        // which is why the snapshot comes first.
        auto* label = c.look->getValueLabel();
        ASSERT_NE (label, nullptr);
        ASSERT_EQ (label->getParentComponent(), c.slider);

        label->showEditor();
        auto* editor = label->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // The text is set without a notification, and hideEditor (false) then keeps it and commits
        // it as pressing return would. Passing true would discard it and leave the parameter
        // unchanged.
        editor->setText (c.typed, false);
        label->hideEditor (false);

        EXPECT_NEAR (valueOf (c.id), c.expected, 1.0e-3f);
    }
}
