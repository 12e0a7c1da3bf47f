#include "MainGUI.h"

#include "DesignGrid.h"
#include "EmbeddedResources.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

MainGUI::MainGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , lowShelfGainSlider (ParamIDs::lowShelfGain)
    , highShelfGainSlider (ParamIDs::highShelfGain)
    , lowBiasSlider (ParamIDs::lowBias)
    , highBiasSlider (ParamIDs::highBias)
    , tapeModeSlider (ParamIDs::tapeMode)
    , tapeSpeedSlider (ParamIDs::tapeSpeed)
    , bandPanels { { p, "Band 1" }, { p, "Band 2" }, { p, "Band 3" }, { p, "Band 4" }, { p, "Band 5" } }
    , bandSelector (ParamIDs::bandSelector)
    , responseDisplay (p)
    , sideChainRangeSlider (ParamIDs::sideChainGainRange)
    , linkButton (StateKeys::link)
    , backgroundImage (EmbeddedResources::loadImage ("_K530_background_main_png"))
    , powerOffOverlay (EmbeddedResources::loadImage ("K530_X_overlay_VU_pwr_OFF_png"))
    , processor (p)
{
    responseDisplay.bandSelector = &bandSelector;
    setUpSlider (lowShelfGainSlider, lowShelfGainLAF);
    setUpSlider (highShelfGainSlider, highShelfGainLAF);
    setUpSlider (lowBiasSlider, lowBiasLAF);
    setUpSlider (highBiasSlider, highBiasLAF);
    setUpSlider (tapeModeSlider, tapeModeLAF);
    setUpSlider (tapeSpeedSlider, tapeSpeedLAF);

    for (auto* slider : { &lowShelfGainSlider, &highShelfGainSlider, &tapeSpeedSlider, &tapeModeSlider,
                          &lowBiasSlider, &highBiasSlider })
        if (processor.valueTreeState.getParameter (slider->getName()) != nullptr)
            attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                processor.valueTreeState, slider->getName(), *slider));
}

MainGUI::~MainGUI()
{
    attachments.clear();

    for (auto* slider : { &lowShelfGainSlider, &highShelfGainSlider, &lowBiasSlider, &highBiasSlider,
                          &tapeModeSlider, &tapeSpeedSlider })
        slider->setLookAndFeel (nullptr);
}

void MainGUI::setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setLookAndFeel (&look);
    slider.addListener (this);
    addAndMakeVisible (slider);
}

void MainGUI::paint (juce::Graphics& g)
{
    grid::drawBackground (g, backgroundImage, getWidth());

    if (processor.bypass.load (std::memory_order_relaxed) != 0.0f && powerOffOverlay.isValid())
        g.drawImage (powerOffOverlay, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void MainGUI::resized()
{
    namespace box = layout::mainPanel;
    const std::pair<juce::Slider*, LAFs::SliderLAF*> controls[] = {
        { &lowShelfGainSlider, &lowShelfGainLAF }, { &highShelfGainSlider, &highShelfGainLAF },
        { &lowBiasSlider, &lowBiasLAF },           { &highBiasSlider, &highBiasLAF },
        { &tapeModeSlider, &tapeModeLAF },         { &tapeSpeedSlider, &tapeSpeedLAF },
    };
    const layout::Box boxes[] = { box::lowShelfGainSlider, box::highShelfGainSlider, box::lowBiasSlider,
                                  box::highBiasSlider,     box::tapeModeSlider,      box::tapeSpeedSlider };

    for (size_t i = 0; i < std::size (controls); ++i)
    {
        auto& [slider, look] = controls[i];
        slider->setBounds (grid::place (boxes[i], getWidth(), getHeight(), designHeight));
        look->setImageBounds ((float) slider->getWidth(), (float) slider->getHeight());
    }

    bandSelector.setBounds (grid::place (box::bandSelector, getWidth(), getHeight(), designHeight));
    responseDisplay.setBounds (grid::place (box::responseDisplay, getWidth(), getHeight(), designHeight));
    sideChainRangeSlider.setBounds (
        grid::place (box::sideChainRangeSlider, getWidth(), getHeight(), designHeight));
}
