#include "StaticRCComponent.h"

StaticRCComponent::StaticRCComponent (PluginProcessor& p)
    : processor (p)
{
    juce::ignoreUnused (processor);
}
