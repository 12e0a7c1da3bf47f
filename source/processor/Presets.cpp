#include "Presets.h"

#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "platform/Platform.h"

// Preset files are not read or written yet: every instance starts from its defaults.

juce::File presetRootFolder()
{
    return sharedDocumentsFolder()
        .getChildFile (ProductStrings::makerName)
        .getChildFile (ProductStrings::productName)
        .getChildFile ("Presets");
}

juce::Array<juce::File> listPresetFiles (const juce::File&)
{
    return {};
}
juce::Array<juce::File> ensureDefaultPreset (PluginProcessor&, juce::Array<juce::File> files)
{
    return files;
}
juce::Array<juce::File> moveDefaultPresetFirst (juce::Array<juce::File> files)
{
    return files;
}
juce::Array<juce::File> sortPresetFiles (juce::Array<juce::File> files)
{
    return files;
}
juce::Array<juce::File> writePresetIndices (juce::Array<juce::File> files)
{
    return files;
}
juce::Array<juce::File> writePresetNames (juce::Array<juce::File> files)
{
    return files;
}

juce::MemoryBlock loadPresetFileData (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        data.reset();
    return data;
}

void PluginProcessor::setDefaultPresetProperty (const juce::var&, const juce::String&, const juce::String&) {}

juce::var PluginProcessor::getDefaultPresetProperty (const juce::String&, const juce::String&)
{
    return -1;
}

void PluginProcessor::setAllPresetsProperty (const juce::var&, const juce::String&, const juce::String&,
                                             const juce::var&)
{
}
