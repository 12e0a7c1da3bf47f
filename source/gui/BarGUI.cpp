#include "BarGUI.h"

#include "DesignGrid.h"
#include "EmbeddedResources.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

BarGUI::BarGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , loFiRangeSlider (ParamIDs::loFiRange)
    , flutterSlider (ParamIDs::flutter)
    , wowSlider (ParamIDs::wow)
    , delayFeedbackSlider (ParamIDs::delayFeedback)
    , delayOffsetSlider (ParamIDs::delayOffset)
    , delayBlendSlider (ParamIDs::delayBlend)
    , delayLowPassSlider (ParamIDs::delayLowPass)
    , delayHighPassSlider (ParamIDs::delayHighPass)
    , barBackgroundImage (EmbeddedResources::loadImage ("_K530_background_lowfx_png"))
    , processor (p)
{
    for (auto& c : controls())
    {
        c.slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        c.slider->setLookAndFeel (c.look);
        c.slider->addListener (this);
        addAndMakeVisible (c.slider);
    }

    for (auto* slider : { &wowSlider, &flutterSlider, &loFiRangeSlider, &delayFeedbackSlider,
                          &delayOffsetSlider, &delayBlendSlider, &delayLowPassSlider, &delayHighPassSlider })
        if (processor.valueTreeState.getParameter (slider->getName()) != nullptr)
            attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                processor.valueTreeState, slider->getName(), *slider));
}

BarGUI::~BarGUI()
{
    attachments.clear();

    for (auto& c : controls())
        c.slider->setLookAndFeel (nullptr);
}

std::vector<BarGUI::Control> BarGUI::controls()
{
    namespace box = layout::lowerBar;
    return {
        { &loFiRangeSlider, &loFiRangeSliderLAF, box::loFiRangeSlider, {} },
        { &flutterSlider, &flutterSliderLAF, box::flutterSlider, {} },
        { &wowSlider, &wowSliderLAF, box::wowSlider, {} },
        { &delayFeedbackSlider, &delayFeedbackSliderLAF, box::delayFeedbackSlider, {} },
        { &delayOffsetSlider, &delayOffsetSliderLAF, box::delayOffsetSlider, {} },
        { &delayBlendSlider, &delayBlendSliderLAF, box::delayBlendSlider, {} },
        { &delayLowPassSlider, &delayLowPassSliderLAF, box::delayLowPassSlider, box::screwPicture },
        { &delayHighPassSlider, &delayHighPassSliderLAF, box::delayHighPassSlider, box::screwPicture },
    };
}

void BarGUI::paint (juce::Graphics& g)
{
    grid::drawBackground (g, barBackgroundImage, getWidth());
}

void BarGUI::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    for (auto& c : controls())
    {
        c.slider->setBounds (grid::place (c.box, getWidth(), getHeight(), designHeight));
        c.look->setImageBounds ((float) c.slider->getWidth(), (float) c.slider->getHeight(),
                                (float) grid::scaleX (c.picture.drawW, w),
                                (float) grid::scaleY (c.picture.drawH, h, designHeight), c.picture.centreX,
                                c.picture.centreY);
    }
}
