#include "BandGUI.h"

BandGUI::BandGUI (PluginProcessor& p, juce::String name)
    : juce::Component (name)
    , processor (p)
{
    juce::ignoreUnused (processor);
}
