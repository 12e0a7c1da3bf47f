/*
 * Drives a slider through LAFs::SliderLAF with synthetic mouse events and checks the resulting
 * values, label state and drag settings. SliderInPanel builds the look, panel, slider and window,
 * and PeerMouse turns positions inside a component into window events that JUCE dispatches to
 * whatever lies under them. Style, mode, bounds and range select the behaviour under test: knob,
 * step icon, selector or value strip. The fade tests call the look's timerCallback directly
 * instead of waiting for real time. The tests need a display and skip themselves without one.
 */
#include "GuiTestSupport.h"
#include "gui/controls/MSlider.h"
#include "gui/controls/SliderLAF.h"

using namespace k530test;

namespace
{
using Mods = juce::ModifierKeys;

// Mouse events delivered through the window as the system delivers them. Keys held during a
// click live in the process-wide modifier state, which the mouse source reads.
struct PeerMouse
{
    explicit PeerMouse (juce::Component& windowContent)
        : window (windowContent)
    {
    }

    // Clears the process-wide modifier state so that keys left set here cannot leak into a later
    // test.
    ~PeerMouse() { Mods::currentModifiers = {}; }

    // The position is relative to target and is converted to window coordinates, so target only
    // supplies the origin; JUCE itself decides which component receives the event. Time advances
    // by 10 ms per event, which keeps successive events in order and close together.
    void send (juce::Component& target, juce::Point<int> position, Mods buttons)
    {
        auto* peer = window.getPeer();
        // A fatal assertion leaves only this function, not the calling test.
        ASSERT_NE (peer, nullptr);
        time += 10;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                window.getLocalPoint (&target, position).toFloat(), buttons,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
    }

    // Sends a hover, a press and a release. The hover comes first so that the pointer is already
    // over the spot when the button goes down. The keys are set before the first event and cleared
    // after the last, so they cover the whole click.
    void click (juce::Component& target, juce::Point<int> position, int button = Mods::leftButtonModifier,
                int keys = 0)
    {
        time += 1000; // never a double click
        Mods::currentModifiers = Mods (keys);
        send (target, position, {});
        send (target, position, Mods (button));
        send (target, position, {});
        Mods::currentModifiers = {};
    }

    juce::Component& window;
    juce::int64 time = 100000;
};

// Runs the message loop for 20 ms so that work posted by a click is handled before the value is
// read.
void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// A slider under its look inside a panel of the given width, in a window of its own, drawn once
// so that the look has attached itself.
struct SliderInPanel
{
    SliderInPanel (int style, int mode, int panelWidth, juce::Rectangle<int> bounds, double maximum,
                   double interval)
        : look (style, mode)
        , panel()
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (0.0, maximum, interval);
        slider.setLookAndFeel (&look);
        panel.addAndMakeVisible (slider);
        slider.setBounds (bounds);
        look.setImageBounds ((float) bounds.getWidth(), (float) bounds.getHeight());
        // The peer that PeerMouse needs comes from this window, so it must exist before an event
        // is sent.
        window = std::make_unique<ScopedWindow> (panel, panelWidth, 300);
        snapshotOf (slider);
    }

    // The window goes first, then the slider lets go of the look. The slider must not still point
    // at the look when the look is destroyed.
    ~SliderInPanel()
    {
        window.reset();
        slider.setLookAndFeel (nullptr);
    }

    // Declared before the slider, and so destroyed after it. The panel likewise outlives its child
    // slider and the mouse that refers to it.
    LAFs::SliderLAF look;
    juce::Component panel;
    MSlider slider { "test" };
    std::unique_ptr<ScopedWindow> window;
    PeerMouse mouse { panel };
};
} // namespace

TEST (SliderLAFMouse, TheValueLabelIsSizedFromThePanelWidth)
{
    if (! hasDisplay())
        GTEST_SKIP();

    // Worked for 784: 1.12725 % is 8.84, so the centre lies at 140 - 8.84 = 131.16, cut to 131.
    // For 1000 it is 140 - 11.27 = 128.73, cut to 128. The font is 0.8 of the label height: 17
    // gives 13.6 and 22 gives 17.6. The label is wider than the slider and starts left of it, at x
    // = -17 in the first case.
    struct Case
    {
        int panelWidth;
        juce::Rectangle<int> label;
        float fontHeight;
    };
    // Slider box 90 x 140: the label is centred at 45 and its centre lies 1.12725 % of the
    // panel width above the bottom.
    const Case cases[] = { { 784, { 45 - 62, 131 - 8, 125, 17 }, 13.6f },
                           { 1000, { 45 - 80, 128 - 11, 160, 22 }, 17.6f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panelWidth);
        SliderInPanel knob (24, 0, c.panelWidth, { 10, 10, 90, 140 }, 100.0, 0.1);
        auto* label = knob.look.getValueLabel();
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), c.label);
        EXPECT_NEAR (knob.look.getValueFont().getHeight(), c.fontHeight, 1.0e-4f);
        EXPECT_NEAR (label->getFont().getHeight(), c.fontHeight, 1.0e-4f);
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0x99000000));
        // Invisible until the pointer comes near.
        EXPECT_EQ (label->getAlpha(), 0.0f);
    }
}

// With a range of 0 to 2 in steps of 1, three clicks go once round in either direction: the left
// button wraps from 2 to 0, the right from 0 to 2.
TEST (SliderLAFMouse, TheStepIconStepsForwardWithTheLeftButtonAndBackWithTheRight)
{
    if (! hasDisplay())
        GTEST_SKIP();

    SliderInPanel icon (28, 2, 784, { 10, 10, 29, 19 }, 2.0, 1.0);
    const auto centre = icon.slider.getLocalBounds().getCentre();

    for (const auto& [button, expected] :
         { std::pair { (int) Mods::leftButtonModifier, std::vector { 1, 2, 0 } },
           std::pair { (int) Mods::rightButtonModifier, std::vector { 2, 1, 0 } } })
    {
        // Both directions start from 0, whatever the previous round left behind.
        icon.slider.setValue (0.0, juce::dontSendNotification);

        for (auto value : expected)
        {
            icon.mouse.click (icon.slider, centre, button);
            EXPECT_EQ (icon.slider.getValue(), (double) value) << button;
        }
    }
}

TEST (SliderLAFMouse, TheTapeSelectorPicksByHalfTogglesOnTheRightAndIgnoresKeys)
{
    if (! hasDisplay())
        GTEST_SKIP();

    SliderInPanel selector (18, 1, 784, { 10, 10, 59, 95 }, 1.0, 1.0);
    auto& s = selector.slider;
    // The slider is 95 high, so its halves meet at 47.5: y = 20 is in the upper one and y = 80 in
    // the lower.
    const juce::Point<int> top { 30, 20 }, bottom { 30, 80 };

    struct Step
    {
        juce::Point<int> where;
        int button, keys;
        double expected;
    };
    // The steps build on each other, starting from 0. A click with a key held is placed where a
    // plain click would change the value; the seventh step therefore sets 1 first, so that an
    // obeyed alt click on the top half would show as 0.
    const Step steps[] = {
        { bottom, Mods::leftButtonModifier, 0, 1.0 },
        { top, Mods::leftButtonModifier, 0, 0.0 },
        { top, Mods::rightButtonModifier, 0, 1.0 },
        { bottom, Mods::rightButtonModifier, 0, 0.0 },
        { bottom, Mods::leftButtonModifier, Mods::shiftModifier, 0.0 },
        { bottom, Mods::rightButtonModifier, Mods::ctrlModifier, 0.0 },
        { top, Mods::rightButtonModifier, 0, 1.0 },
        { top, Mods::leftButtonModifier, Mods::altModifier, 1.0 },
    };

    for (const auto& step : steps)
    {
        selector.mouse.click (s, step.where, step.button, step.keys);
        pump();
        EXPECT_EQ (s.getValue(), step.expected)
            << step.where.toString() << " " << step.button << " " << step.keys;
    }
}

TEST (SliderLAFMouse, TheDelaySpeedSelectorPicksItsLedsAndCyclesOnTheRight)
{
    if (! hasDisplay())
        GTEST_SKIP();

    // The slider is taller than the picture box, so its lowest strip lies outside the three zones.
    SliderInPanel selector (14, 1, 784, { 10, 10, 60, 90 }, 2.0, 1.0);
    // Shrinks the picture box from the full 60 x 90 to 60 x 60, so y = 75 is on the slider but
    // below the picture.
    selector.look.setImageBounds (60.0f, 60.0f);
    snapshotOf (selector.slider);
    auto& s = selector.slider;

    struct Step
    {
        juce::Point<int> where;
        int button;
        double expected;
    };
    // Left clicks at y = 5, 25 and 45 pick 0, 1 and 2, and at 75 leave the value at 1. The right
    // button ignores the position: it moves 1 to 2 even at 75, then wraps to 0 and goes on to 1.
    const Step steps[] = {
        { { 30, 45 }, Mods::leftButtonModifier, 2.0 },  { { 30, 5 }, Mods::leftButtonModifier, 0.0 },
        { { 30, 25 }, Mods::leftButtonModifier, 1.0 },  { { 30, 75 }, Mods::leftButtonModifier, 1.0 },
        { { 30, 75 }, Mods::rightButtonModifier, 2.0 }, { { 30, 5 }, Mods::rightButtonModifier, 0.0 },
        { { 30, 5 }, Mods::rightButtonModifier, 1.0 },
    };

    for (const auto& step : steps)
    {
        selector.mouse.click (s, step.where, step.button);
        pump();
        EXPECT_EQ (s.getValue(), step.expected) << step.where.toString() << " " << step.button;
    }
}

TEST (SliderLAFMouse, ASelectorsFirstPressAndDragLeavesItsValue)
{
    if (! hasDisplay())
        GTEST_SKIP();

    SliderInPanel selector (18, 1, 784, { 10, 10, 59, 95 }, 1.0, 1.0);
    auto& s = selector.slider;
    // Starts at the maximum because dragging a rotary slider down lowers its value; from 0 an
    // unwanted drag would not show.
    s.setValue (1.0, juce::dontSendNotification);
    auto& mouse = selector.mouse;

    // Pressed on its lower half (which keeps 1) and dragged far down.
    mouse.send (s, { 30, 60 }, {});
    mouse.send (s, { 30, 60 }, Mods (Mods::leftButtonModifier));
    for (int y = 70; y <= 260; y += 10)
        mouse.send (s, { 30, y }, Mods (Mods::leftButtonModifier));
    mouse.send (s, { 30, 260 }, {});
    pump();

    EXPECT_EQ (s.getValue(), 1.0);
}

TEST (SliderLAFMouse, APressSetsUpFineDrag)
{
    if (! hasDisplay())
        GTEST_SKIP();

    SliderInPanel knob (24, 0, 784, { 10, 10, 90, 140 }, 100.0, 0.1);
    // Makes sure the setting is not there before the click, so the checks below can credit the
    // press.
    ASSERT_NE (knob.slider.getVelocitySensitivity(), 0.01);

    knob.mouse.click (knob.slider, { 45, 40 });

    EXPECT_EQ (knob.slider.getVelocitySensitivity(), 0.01);
    EXPECT_EQ (knob.slider.getVelocityThreshold(), 0);
    EXPECT_EQ (knob.slider.getVelocityOffset(), 0.1);
    EXPECT_TRUE (knob.slider.getVelocityModeIsSwappable());
}

TEST (SliderLAFMouse, TheLabelFadesInWaitsASecondAndFadesOut)
{
    if (! hasDisplay())
        GTEST_SKIP();

    SliderInPanel knob (24, 0, 784, { 10, 10, 90, 140 }, 100.0, 0.1);
    auto& look = knob.look;
    auto* label = look.getValueLabel();
    ASSERT_NE (label, nullptr);
    auto& mouse = knob.mouse;
    // JUCE delivers timer callbacks through the message loop, which this test does not run while
    // counting, so the ticks below are the only ones.
    const auto tick = [&look] (int id) { look.timerCallback (id); };

    mouse.send (knob.slider, { 45, 40 }, {});
    ASSERT_TRUE (look.isTimerRunning (LAFs::SliderLAF::fadeInTimer));

    // Five ticks take the label from invisible to opaque, and the fifth also stops the timer.
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_LT (label->getAlpha(), 1.0f);
        tick (LAFs::SliderLAF::fadeInTimer);
        EXPECT_EQ (look.isTimerRunning (LAFs::SliderLAF::fadeInTimer), i < 5) << i;
    }
    EXPECT_EQ (label->getAlpha(), 1.0f);

    // Pressed on the knob and moved off it with the button held: the label waits.
    mouse.send (knob.slider, { 45, 40 }, Mods (Mods::leftButtonModifier));
    mouse.send (knob.panel, { 400, 250 }, Mods (Mods::leftButtonModifier));
    // Started by hand so that the two ticks act on a running wait while the button is still down.
    look.startTimer (LAFs::SliderLAF::fadeWaitTimer, LAFs::SliderLAF::fadeWaitMs);
    tick (LAFs::SliderLAF::fadeWaitTimer);
    tick (LAFs::SliderLAF::fadeWaitTimer);
    EXPECT_TRUE (look.isTimerRunning (LAFs::SliderLAF::fadeWaitTimer));
    EXPECT_FALSE (look.isTimerRunning (LAFs::SliderLAF::fadeOutTimer));
    EXPECT_EQ (label->getAlpha(), 1.0f);

    // Releasing the button off the knob ends the hold, so a single wait tick now hands over to the
    // fade-out.
    mouse.send (knob.panel, { 400, 250 }, {});
    ASSERT_TRUE (look.isTimerRunning (LAFs::SliderLAF::fadeWaitTimer));
    tick (LAFs::SliderLAF::fadeWaitTimer);
    EXPECT_FALSE (look.isTimerRunning (LAFs::SliderLAF::fadeWaitTimer));
    ASSERT_TRUE (look.isTimerRunning (LAFs::SliderLAF::fadeOutTimer));

    for (int i = 1; i <= 10; ++i)
    {
        EXPECT_GT (label->getAlpha(), 0.0f) << i;
        tick (LAFs::SliderLAF::fadeOutTimer);
        EXPECT_EQ (look.isTimerRunning (LAFs::SliderLAF::fadeOutTimer), i < 10) << i;
    }
    EXPECT_EQ (label->getAlpha(), 0.0f);

    // Coming back during a fade-out stops it and fades in again.
    look.startTimer (LAFs::SliderLAF::fadeOutTimer, LAFs::SliderLAF::fadeOutIntervalMs);
    mouse.send (knob.slider, { 45, 40 }, {});
    EXPECT_FALSE (look.isTimerRunning (LAFs::SliderLAF::fadeOutTimer));
    EXPECT_TRUE (look.isTimerRunning (LAFs::SliderLAF::fadeInTimer));
}

TEST (SliderLAFMouse, OnlyAVisibleLabelOpensOnAClickAndAFadeToZeroDiscardsWhatWasTyped)
{
    if (! hasDisplay())
        GTEST_SKIP();

    SliderInPanel knob (24, 0, 784, { 10, 10, 90, 140 }, 100.0, 0.1);
    auto& look = knob.look;
    auto* label = look.getValueLabel();
    ASSERT_NE (label, nullptr);
    knob.slider.setValue (40.0, juce::dontSendNotification);
    const auto inLabel = label->getBounds().getCentre();

    // Fully faded: a tick leaves it closed to clicks.
    look.timerCallback (LAFs::SliderLAF::fadeOutTimer);
    knob.mouse.click (knob.slider, inLabel);
    EXPECT_FALSE (label->isBeingEdited());

    for (int i = 0; i < 5; ++i)
        look.timerCallback (LAFs::SliderLAF::fadeInTimer);
    // Five ticks reach full opacity; this one arrives when the label is already there.
    look.timerCallback (LAFs::SliderLAF::fadeInTimer);
    knob.mouse.click (knob.slider, inLabel);
    ASSERT_TRUE (label->isBeingEdited());

    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // Had the text been committed, the slider would read 12 instead of 40 at the end.
    editor->setText ("12", false);

    for (int i = 0; i < 10; ++i)
        look.timerCallback (LAFs::SliderLAF::fadeOutTimer);

    EXPECT_FALSE (label->isBeingEdited());
    EXPECT_EQ (knob.slider.getValue(), 40.0);
}

TEST (SliderLAFMouse, AValueStripOpensItsHiddenLabelOnADoubleClickAndHidesItAfterwards)
{
    if (! hasDisplay())
        GTEST_SKIP();

    SliderInPanel strip (4, 3, 784, { 10, 10, 134, 34 }, 100.0, 0.1);
    auto* label = strip.look.getValueLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_FALSE (label->isVisible());
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0x00000000));
    // With JUCE's double-click reset enabled, the same gesture would also change the value.
    EXPECT_FALSE (strip.slider.isDoubleClickReturnEnabled());

    auto& mouse = strip.mouse;
    const juce::Point<int> at { 60, 5 };
    mouse.send (strip.slider, at, {});
    // Sent event by event because click() puts a second between clicks. Here the presses are 20 ms
    // apart, close enough to count as a double click.
    for (int i = 0; i < 2; ++i)
    {
        mouse.send (strip.slider, at, Mods (Mods::leftButtonModifier));
        mouse.send (strip.slider, at, {});
    }

    EXPECT_TRUE (label->isVisible());
    ASSERT_TRUE (label->isBeingEdited());

    // Passing true discards the editor's contents; closing the editor is what hides the label
    // again.
    label->hideEditor (true);
    EXPECT_FALSE (label->isVisible());
}
