#pragma once

#include "ScaledPicture.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

/** The About overlay: a translucent rounded panel in the middle of the editor with the logo,
    the product and version, the build date, the maker, the plug-in format and system, and a
    link to the maker's web site. The editor shows and hides it through the request flag here.
*/
class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    explicit VersionWindowGui (PluginProcessor& processor);
    ~VersionWindowGui() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The text lines, as drawn; the system name is cut to seven characters. */
    juce::String getAboutText() const;
    /** The text's font height at the window's current height. */
    float getTextHeight() const noexcept;
    /** The right-hand part of the window that the text is fitted into. */
    juce::Rectangle<int> getTextArea() const noexcept;

    juce::HyperlinkButton websiteLink;
    juce::String versionString { "1.0.3" };
    juce::String buildDateString { "Apr  7 2025" };
    juce::String buildYearString { buildDateString.getLastCharacters (4) };
    /** 1 while the window is wanted; written by the editor. */
    int aboutWindowShown = 0;
    /** The request state the editor's timer last applied. */
    int appliedShownState = -1;
    int windowDesignHeight = 250;

private:
    PluginProcessor& processor;
    ScaledPicture logoImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
