#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

/** The About overlay: a translucent rounded panel in the middle of the editor.

    Placeholder: it draws its panel and holds the link and the request flags the editor drives;
    the logo and the texts come with the About window itself.
*/
class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    explicit VersionWindowGui (PluginProcessor& processor);
    ~VersionWindowGui() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::HyperlinkButton websiteLink;
    /** 1 while the window is wanted; written by the editor. */
    int aboutWindowShown = 0;
    /** The request state the editor's timer last applied. */
    int appliedShownState = -1;
    int windowDesignHeight = 250;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
