#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A black veil that fades in over its parent, runs one action at full black and fades out,
    hiding a re-layout of the window. Clicks pass through it to whatever lies below.

    The veil is three times as tall as its parent, so it still covers the window while the
    window grows during the action.
*/
class TransitionComponent : public juce::Component, public juce::MultiTimer
{
public:
    TransitionComponent();
    ~TransitionComponent() override;

    /** Shows the veil on top of `parent` and fades it in. A start while a transition runs
        continues from the current darkness; the action that is set at full black runs once. */
    void start (juce::Component& parent);

    void paintOverChildren (juce::Graphics& g) override;
    void timerCallback (int timerID) override;

    /** Run once at full black. */
    std::function<void()> onFullyDark;

    float getVeilAlpha() const noexcept { return veilAlpha; }

    static constexpr int fadeInTimer = 0;
    static constexpr int actionTimer = 1;
    static constexpr int fadeOutTimer = 2;
    static constexpr int tickMs = 5;
    static constexpr int stepsToDark = 10;

private:
    void setStep (int newStep);

    // Whole steps, so both fades take exactly stepsToDark ticks.
    int step = 0;
    float veilAlpha = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransitionComponent)
};
