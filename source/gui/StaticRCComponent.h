#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** The bands' response display. The main panel builds it and never shows it. */
class StaticRCComponent : public juce::Component
{
public:
    explicit StaticRCComponent (PluginProcessor& processor);
    ~StaticRCComponent() override = default;

    /** The band selector of the owning panel; set by the owner. */
    juce::Slider* bandSelector = nullptr;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StaticRCComponent)
};
