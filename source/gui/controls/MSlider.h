#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's slider: the framework slider with a configurable hit area, so that a control
    whose picture fills only part of its bounds reacts to the mouse only where it is drawn.

    It draws nothing of its own; the look attached by the owning panel draws every picture.
    The owner writes the hit settings directly after construction and never changes them.
*/
class MSlider : public juce::Slider
{
public:
    /** The circle of hit mode 2, as factors of the half-size and of the smaller half-side. */
    struct HitCircle
    {
        float centreX = 0.0f, centreY = 0.0f, radius = 0.0f;
    };

    explicit MSlider (const juce::String& name);
    ~MSlider() override = default;

    /** 0 (and any unknown value): the whole bounds; 1: `hitRect`; 2: `hitCircle` plus the
        value-label strip `labelRect`. */
    bool hitTest (int x, int y) override;

    /** Draws exactly as the framework slider does, through the attached look. */
    void paint (juce::Graphics& g) override;

    HitCircle hitCircle;
    int hitMode = 0;
    /** Fractions of the bounds; the initial value hits nowhere, so mode 1 always comes with
        its own rectangle. */
    juce::Rectangle<float> hitRect{1.0f, 1.0f, 1.0f, 1.0f};
    /** The label strip in pixels, as the last mode-2 hit test computed it. */
    juce::Rectangle<float> labelArea;
    /** The value-label strip under a knob, as fractions of the bounds. */
    juce::Rectangle<float> labelRect{0.1f, 0.8f, 0.8f, 0.2f};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSlider)
};
