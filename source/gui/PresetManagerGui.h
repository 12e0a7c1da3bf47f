#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

/** The preset bar in the middle of the editor's top row, 225 x 19 design units.

    Placeholder: it holds the members the editor reaches; the list, the buttons and the
    changed-state dot come with the preset manager itself.
*/
class PresetManagerGui : public juce::AudioProcessorEditor
{
public:
    explicit PresetManagerGui (PluginProcessor& processor);
    ~PresetManagerGui() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    /** Clears the changed-state mark of the loaded preset. */
    void clearRedDot();

    /** Set after a load or a save; the editor's timer reads and clears it. */
    int presetLoadedFlag = 0;

    static constexpr float barDesignWidth = 225.0f, barDesignHeight = 19.0f;
    static constexpr float barGridWidth = 450.0f, barGridHeight = 38.0f;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerGui)
};
