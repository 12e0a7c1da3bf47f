#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A short message strip. The main panel builds it and never shows it. */
class ToastMessage : public juce::Component
{
public:
    ToastMessage();
    ~ToastMessage() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToastMessage)
};
