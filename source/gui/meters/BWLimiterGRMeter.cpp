/*
 * Smooths a polled gain reduction and prints it with one decimal. The timer drives the ramp, 102
 * of its 220 steps per poll, and paint only reads where it stands, so extra repaints do not alter
 * the reading.
 */
#include "BWLimiterGRMeter.h"

#include <cmath>

namespace meters
{
namespace
{
// Steps of one glide: 5 ms at the nominal rate.
const int glideSteps = (int) std::floor (44100.0f * 0.005f);
} // namespace

BWLimiterGRMeter::BWLimiterGRMeter (LevelSource source)
    : gainReductionSource (std::move (source))
{
    display.reset (glideSteps);
    display.setCurrentAndTargetValue (0.0f);
    loadImage();
    startTimer (pollTimer, pollIntervalMs);
}

BWLimiterGRMeter::~BWLimiterGRMeter()
{
    stopTimer (pollTimer);
}

void BWLimiterGRMeter::loadImage()
{
    plateImage.setSource ("ICON_21_LMTR_GR_png");
}

void BWLimiterGRMeter::timerCallback (int timerID)
{
    if (timerID != pollTimer)
        return;

    // The floor also catches negative readings. It lies below the 0.005 repaint threshold, so a
    // meter resting at it requests no repaints.
    gainReduction = juce::jmax (0.001f, gainReductionSource != nullptr ? gainReductionSource() : 0.0f);

    if (gainReduction != lastGainReduction)
    {
        display.setTargetValue (gainReduction);
        unchangedTicks = 0;
    }
    else if (++unchangedTicks > 10)
    {
        display.setTargetValue (0.0f);
        unchangedTicks = 0;
    }

    // A repaint is only queued here, so the text drawn shows the ramp after the further 101 steps
    // below.
    if (display.getNextValue() >= 0.005f)
        repaint();

    display.getNextValue();
    display.skip (100);
    lastGainReduction = gainReduction;
}

void BWLimiterGRMeter::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    plateArea = { 0.0f, 0.0f, w, h };
    textArea = { 0.05f * w, 0.0f, w, h };
}

void BWLimiterGRMeter::paint (juce::Graphics& g)
{
    plateImage.draw (g, plateArea);

    readoutFont.setHeight (0.86f * plateArea.getHeight());
    readoutFont.setHorizontalScale (0.65f);
    g.setFont (readoutFont);
    g.setColour (juce::Colour (0xff32cd32));
    g.drawText (getReadoutText(), textArea, juce::Justification::centred, true);
}
} // namespace meters
