#pragma once

#include "GuiTestSupport.h"
#include "gui/PluginEditor.h"
#include "processor/ProcessorTestSupport.h"

namespace k530test
{
// A processor in a preset folder of its own, whose state keys a test sets before it opens
// an editor on it.
class EditorFixture : public ::testing::Test
{
protected:
    void store (const char* key, const juce::var& value)
    {
        processor->setExtraProperty (value, key, StateKeys::extraType);
    }

    juce::var stored (const char* key) { return processor->getExtraProperty (key, StateKeys::extraType); }

    std::unique_ptr<PluginEditor> openEditor() { return std::make_unique<PluginEditor> (*processor); }

    FreshProcessWideSettings freshSettings;
    ScopedSharedDocuments documents;
    std::unique_ptr<PluginProcessor> processor = std::make_unique<PluginProcessor>();
};

// Every component below `root`, depth first.
inline void forEachDescendant (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : root.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}
} // namespace k530test
