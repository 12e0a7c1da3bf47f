#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's toggle button: the framework toggle with a hit rectangle given as fractions of
    its bounds. It draws nothing of its own; the attached look draws its pictures.
*/
class MToggleButton : public juce::ToggleButton
{
public:
    MToggleButton();
    ~MToggleButton() override = default;

    /** True inside (w * x, h * y, w * width, h * height) of `hitFractions`. */
    bool hitTest (int x, int y) override;

    /** Draws exactly as the framework button does, through the attached look. */
    void paint (juce::Graphics& g) override;

    /** x, y, width and height as fractions of the bounds; the whole button by default. */
    juce::Rectangle<float> hitFractions{0.0f, 0.0f, 1.0f, 1.0f};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MToggleButton)
};
