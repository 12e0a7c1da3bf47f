#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How every panel puts up its knobs and switches: the look, the panel as listener, shown.
namespace controls
{
inline void setUpKnob (juce::Component& panel, juce::Slider& slider, juce::LookAndFeel& look,
                       juce::Slider::Listener& listener)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setLookAndFeel (&look);
    slider.addListener (&listener);
    panel.addAndMakeVisible (slider);
}

inline void setUpSwitch (juce::Component& panel, juce::Button& button, juce::LookAndFeel& look,
                         juce::Button::Listener& listener)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    button.addListener (&listener);
    panel.addAndMakeVisible (button);
}
} // namespace controls
