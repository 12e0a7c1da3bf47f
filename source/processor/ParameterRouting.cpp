#include "PluginProcessor.h"

#include "ParameterIds.h"

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const auto index = parameterIDs.indexOf (parameterID);

    if (!juce::isPositiveAndBelow (index, numHostParameters))
        return;

    mirrors[(size_t) index]->exchange (newValue);

    if (parameterID == ParamIDs::modulationOn || parameterID == ParamIDs::delayOn ||
        parameterID == ParamIDs::flangeOn)
        updateLatency();
}
