#include "FXGUI.h"

#include "DesignGrid.h"
#include "EmbeddedResources.h"
#include "processor/PluginProcessor.h"

FXGUI::FXGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , backgroundImage (EmbeddedResources::loadImage ("_K530_background_fx_png"))
    , processor (p)
{
    for (auto* area : { &powerArea, &ipsArea, &thruArea, &tapeArea })
        area->setClickingTogglesState (true);

    powerArea.setLookAndFeel (&powerAreaLAF);
    ipsArea.setLookAndFeel (&ipsAreaLAF);
    thruArea.setLookAndFeel (&thruAreaLAF);
    tapeArea.setLookAndFeel (&tapeAreaLAF);
}

FXGUI::~FXGUI()
{
    for (auto* area : { &powerArea, &ipsArea, &thruArea, &tapeArea })
        area->setLookAndFeel (nullptr);
}

void FXGUI::paint (juce::Graphics& g)
{
    grid::drawBackground (g, backgroundImage, getWidth());
}

void FXGUI::resized() {}
