#include "PresetManagerGui.h"

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

PresetManagerGui::PresetManagerGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
{
}

PresetManagerGui::~PresetManagerGui() = default;

void PresetManagerGui::clearRedDot()
{
    processor.redDotPending = false;
    processor.setExtraProperty (0, StateKeys::redDotState, StateKeys::extraType);
    repaint();
}
