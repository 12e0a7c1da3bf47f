#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** One band's panel of the dynamic equaliser. The main panel builds five and never shows them. */
class BandGUI : public juce::Component
{
public:
    BandGUI (PluginProcessor& processor, juce::String name);
    ~BandGUI() override = default;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandGUI)
};
