#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Couples two sliders: while linked, or while the user holds Shift (opposite direction) or
    Shift+Alt (same direction), moving one moves the other by the same amount. Ctrl with Shift
    couples nothing.

    Only the user's own changes couple: drags, clicks, wheel moves and typed values, which the
    framework slider reports between a drag start and a drag end. A preset load, a state restore
    or host automation moves one slider alone, and the references follow it, so the next gesture
    continues from there.

    A component only so that it hears the two sliders' mouse presses; never shown.
*/
class SliderLinker : public juce::Component, public juce::Slider::Listener
{
public:
    SliderLinker (juce::Slider& a, juce::Slider& b);
    ~SliderLinker() override;

    /** Couples without a modifier while on; takes both values as the new references. */
    void setLinked (bool shouldBeLinked);
    bool isLinked() const noexcept { return linked; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

private:
    struct Modifiers
    {
        bool shiftOnly = false, shiftAlt = false;
    };
    static Modifiers currentModifiers();
    void takeReferences();
    int& gesturesOf (juce::Slider* slider) { return slider == sliderA ? gesturesA : gesturesB; }

    juce::Slider* sliderA;
    juce::Slider* sliderB;
    bool linked = false;
    float startA = 0.0f, startB = 0.0f;
    bool lastShiftOnly = false, lastShiftAlt = false;
    int gesturesA = 0, gesturesB = 0;
    // How deep the partner's own echo of a coupled change runs: one echo is enough to hold the
    // driver back at a range end, and the limit makes sure the exchange ends.
    int echoDepth = 0;
    static constexpr int maxEchoDepth = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLinker)
};
