#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A message strip that fades in over the middle of its parent, stays four seconds and fades out.
    It lets every click through.
*/
class ToastMessage : public juce::Component, public juce::MultiTimer
{
public:
    ToastMessage();
    ~ToastMessage() override;

    void paintOverChildren (juce::Graphics& g) override;
    void timerCallback (int timerID) override;

    static constexpr int fadeInTimer = 0;
    static constexpr int holdTimer = 1;
    static constexpr int fadeOutTimer = 2;

    bool shown = false;
    float alpha = 0.0f;
    juce::String text;
    juce::Rectangle<int> box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToastMessage)
};
