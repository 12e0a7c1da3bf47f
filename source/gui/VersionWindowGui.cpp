#include "VersionWindowGui.h"

#include "processor/PluginProcessor.h"

namespace
{
const char* const makerWebAddress = "https://corvalis.example";
}

VersionWindowGui::VersionWindowGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , websiteLink ("corvalis.example", juce::URL (makerWebAddress))
    , processor (p)
{
    setSize (500, 250);
    addAndMakeVisible (websiteLink);
}

VersionWindowGui::~VersionWindowGui() = default;

void VersionWindowGui::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.03f * (float) getWidth());
}

void VersionWindowGui::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto linkWidth = (int) (w * 0.6), linkHeight = (int) (h * 0.07);
    websiteLink.setBounds ((int) (w * 0.5) - linkWidth / 2, (int) (h * 0.95) - linkHeight / 2, linkWidth,
                           linkHeight);
}
