/*
 * Draws an about window with a logo on the left, build and host details on the right and a web
 * link along the bottom. Positions and font height follow the window size, so the layout scales
 * with it.
 */
#include "VersionWindowGui.h"

#include "processor/PluginProcessor.h"

namespace
{
const char* const makerWebAddress = "https://corvalis.example";
const char* const makerWebText = "corvalis.example";
} // namespace

VersionWindowGui::VersionWindowGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , websiteLink (makerWebText, juce::URL (makerWebAddress))
    , processor (p)
    , logoImage ("logo_png")
{
    setSize (500, 250);
    addAndMakeVisible (websiteLink);
}

VersionWindowGui::~VersionWindowGui() = default;

juce::String VersionWindowGui::getAboutText() const
{
    return "K530 ZRV Tape " + versionString + "\n" + "Built " + buildDateString + "\n" + "(C) " +
           buildYearString + " Corvalis" + "\n" + processor.wrapperTypeName + " / " +
           processor.osName.substring (0, 7);
}

float VersionWindowGui::getTextHeight() const noexcept
{
    return (float) getHeight() * 15.0f / (float) windowDesignHeight;
}

juce::Rectangle<int> VersionWindowGui::getTextArea() const noexcept
{
    const auto W = getWidth();
    // The text column is 0.8 of the height wide, but no wider than the window: at 500 x 250 it
    // spans x from 300 to 500.
    const auto T = juce::jmin (W, (int) (0.8 * getHeight()));
    return { W - T, 0, T, getHeight() };
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.03f * W);
    g.setOpacity (1.0f);

    g.setFont (juce::Font (getTextHeight()));
    g.setColour (juce::Colours::white);

    // A square centred at 0.2 of the width and half the height: at 500 x 250 it starts at (25, 50)
    // with sides of 150, clear of the text column.
    logoImage.draw (g, { 0.2f * W - 0.15f * W, 0.5f * H - 0.15f * W, 0.3f * W, 0.3f * W });

    // A minimum scale of 1 keeps the text from being squeezed horizontally.
    g.drawFittedText (getAboutText(), getTextArea(), juce::Justification::centred, 10, 1.0f);
}

void VersionWindowGui::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At 500 x 250 the link is 300 x 17 and lands at (100, 229).
    const auto linkWidth = (int) (w * 0.6), linkHeight = (int) (h * 0.07);
    websiteLink.setBounds ((int) (w * 0.5) - linkWidth / 2, (int) (h * 0.95) - linkHeight / 2, linkWidth,
                           linkHeight);
}
