/*
 * Draws the combined response of a set of peak filters on a logarithmic frequency grid, as a white
 * curve for the set gains and a red one for the gains the processor's meters report. A 100 ms
 * timer drives it: designFilters() turns processor values into coefficients, rebuildCurves()
 * samples them into two paths, and paint() strokes the paths as they stand. Design has to come
 * before sampling, because buildCurve() skips bands that were never designed. Transparent buttons
 * laid over the band markers turn clicks into values of the band selector.
 */
#include "StaticRCComponent.h"

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// The processor's values lie in one flat array, entry e of zero-based band b at 13 * b + e: the
// second band's frequency is at 13 + 1 = 14.
constexpr int parametersPerBand = 13;
constexpr int entryOn = 0, entryFrequency = 1, entryQ = 2, entryGain = 3, entryLowPass = 10,
              entryHighPass = 11;
// The ends of the x axis. Both must stay above zero, since positions are computed from their
// logarithms.
constexpr double lowestFrequency = 10.0, highestFrequency = 20000.0;
constexpr double gridFrequencies[] = { 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };
constexpr float floorDb = -100.0f;

// A gain the display can design with: at -100 dB and below it is silence in dB, and a zero
// factor is no valid peak filter.
float designGain (float decibels)
{
    // -20 dB gives 0.1 and 0 dB gives 1. The formula itself yields 1.0e-5 at -100 dB, so the floor
    // joins on without a step.
    return decibels <= floorDb ? 1.0e-5f : std::pow (10.0f, decibels / 20.0f);
}

juce::String frequencyLabel (double frequency)
{
    // The cast drops fractions, so 2000 reads "2kHz" but 1500 would read "1kHz"; grid lines above
    // 999 Hz need whole kilohertz.
    return frequency > 999.0 ? juce::String ((int) (frequency / 1000.0)) + "kHz"
                             : juce::String ((int) frequency) + "Hz";
}

juce::String levelLabel (float level)
{
    return (level > 0.0f ? "+" : "") + juce::String (level, 1);
}

int textWidth (const juce::Font& font, const juce::String& text)
{
    // Rounded up so that the last glyph still fits, and capped at 100 pixels.
    return juce::jmin (100, juce::roundToInt (std::ceil (font.getStringWidthFloat (text))));
}
} // namespace

StaticRCComponent::StaticRCComponent (PluginProcessor& p)
    : processor (p)
{
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);

    designFilters();
    rebuildCurves();
    startTimer (100);

    for (auto& button : bandButtons)
    {
        button.addListener (this);
        addAndMakeVisible (button);
        // A fully transparent component still receives clicks; the visible marker is drawn by
        // paint().
        button.setAlpha (0.0f);
    }
}

StaticRCComponent::~StaticRCComponent()
{
    stopTimer();

    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);

    for (auto& button : bandButtons)
        button.removeListener (this);
}

void StaticRCComponent::parameterValueChanged (int, float)
{
    // Hosts may call this from the audio thread, so it does no more than store an atomic flag: no
    // allocation, no repaint.
    parametersChanged.store (true, std::memory_order_relaxed);
}

float StaticRCComponent::levelRange()
{
    const auto stored =
        (float) (double) processor.getExtraProperty (StateKeys::sideChainGainRange, StateKeys::extraType);
    // The lower limit also protects yOfLevel(), which divides by the range: a stored 0 becomes 1.
    return juce::jlimit (1.0f, 12.0f, stored);
}

void StaticRCComponent::designFilters()
{
    const auto sampleRate = processor.getSampleRate();

    // Before preparation there is no rate to design at: the last designs stay.
    if (sampleRate <= 0.0)
        return;

    for (int b = 0; b < numBands; ++b)
    {
        const auto value = [this, b] (int entry)
        {
            return processor.internalParams[(size_t) (parametersPerBand * b + entry)].load (
                std::memory_order_relaxed);
        };

        const auto on = value (entryOn) > 0.5f;
        const auto frequency = value (entryFrequency), q = value (entryQ), gain = value (entryGain);
        const auto held = (float) processor.bands[b].getGainMeterValue();
        auto& fixed = staticFilters[(size_t) b];
        auto& dynamic = dynamicFilters[(size_t) b];
        // Set before the validity check below, so that switching a band off takes effect even when
        // its new design is skipped.
        fixed.off = dynamic.off = ! on;

        // A band set outside what a peak filter can be keeps its last design.
        if (! (frequency > 0.0f && frequency <= 0.5 * sampleRate && q > 0.0f))
            continue;

        fixed.filter.coefficients =
            juce::dsp::IIR::Coefficients<float>::makePeakFilter (sampleRate, frequency, q, designGain (gain));
        dynamic.filter.coefficients =
            juce::dsp::IIR::Coefficients<float>::makePeakFilter (sampleRate, frequency, q, designGain (held));
        // From here on buildCurve() may use the coefficients. The check above is written as a
        // negation so that a NaN frequency or Q fails it too and keeps the last design.
        fixed.designed = dynamic.designed = true;
    }
}

// Equal ratios take equal widths: 100 Hz lies log10(10) / log10(2000), about 0.30, of the way
// across. Frequencies off the axis land outside the plot; the limit only keeps the logarithm
// finite, for 0 Hz for instance.
float StaticRCComponent::xOfFrequency (double frequency) const
{
    const auto w = (double) (getWidth() - 2 * marginX);
    const auto f = juce::jlimit (1.0e-3, 1.0e9, frequency);
    return (float) (marginX + w * (std::log10 (f) - std::log10 (lowestFrequency)) /
                                  (std::log10 (highestFrequency) - std::log10 (lowestFrequency)));
}

// Maps -range to the bottom edge and +range to the top. With a range of 12, level 6 lies 18/24, or
// three quarters, of the way up.
float StaticRCComponent::yOfLevel (float level, float range) const
{
    const auto top = (float) marginTop, bottom = (float) (getHeight() - marginBottom);
    return bottom + (level + range) * (top - bottom) / (2.0f * range);
}

// Takes one sample per pixel column. The bands act in series, so their magnitudes multiply:
// factors of 2 and 0.5 cancel to 0 dB.
void StaticRCComponent::buildCurve (juce::Path& curve, const std::array<BandFilter, numBands>& filters,
                                    double sampleRate)
{
    const auto w = getWidth() - 2 * marginX;
    const auto top = (float) marginTop, bottom = (float) (getHeight() - marginBottom);
    const auto range = levelRange();
    const auto span = std::log10 (highestFrequency) - std::log10 (lowestFrequency);

    curve.clear();
    auto decibels = 0.0f;

    for (int i = 0; i < w; ++i)
    {
        // The inverse of xOfFrequency(): column 0 is 10 Hz and the middle column about 447 Hz, the
        // geometric mean of the ends.
        const auto f = std::pow (10.0, std::log10 (lowestFrequency) + span * i / w);

        // Past half the rate there is nothing to evaluate: the curve holds its last level.
        if (f < 0.5 * sampleRate)
        {
            auto m = 1.0;
            for (const auto& band : filters)
                if (! band.off && band.designed)
                    m *= band.filter.coefficients->getMagnitudeForFrequency (f, sampleRate);

            decibels = m <= 0.0 ? floorDb : juce::jmax (floorDb, (float) (20.0 * std::log10 (m)));
        }

        const auto y = yOfLevel (decibels, range);

        if (i == 0)
            curve.startNewSubPath ((float) marginX, y);

        // Levels beyond the range run along the plot's edge instead of leaving it.
        curve.lineTo ((float) (marginX + i), juce::jlimit (top, bottom, y));
    }
}

void StaticRCComponent::rebuildCurves()
{
    const auto sampleRate = processor.getSampleRate();

    // Without a rate or a plot area the previous paths stay. The size check also keeps top below
    // bottom, which the limit in buildCurve() relies on.
    if (sampleRate <= 0.0 || getWidth() <= 2 * marginX || getHeight() <= marginTop + marginBottom)
        return;

    buildCurve (staticCurve, staticFilters, sampleRate);
    buildCurve (dynamicCurve, dynamicFilters, sampleRate);
}

// Redesigns on each tick, so the red curve follows the meter values even while no parameter moves.
void StaticRCComponent::timerCallback()
{
    parametersChanged.store (false, std::memory_order_relaxed);
    designFilters();
    rebuildCurves();
    repaint();
}

void StaticRCComponent::resized()
{
    // The paths are in pixels, so a new size needs new curves, though not new filter designs.
    rebuildCurves();
}

void StaticRCComponent::buttonClicked (juce::Button* button)
{
    // The selector counts bands from 1, the buttons from 0.
    for (int b = 0; b < numBands; ++b)
        if (button == &bandButtons[(size_t) b] && bandSelector != nullptr)
            bandSelector->setValue (b + 1, juce::sendNotificationSync);
}

void StaticRCComponent::paint (juce::Graphics& g)
{
    const auto W = getWidth(), H = getHeight();
    const auto x0 = (float) marginX, top = (float) marginTop, bottom = (float) (H - marginBottom);
    const auto w = (float) (W - 2 * marginX), h = (float) (H - marginTop - marginBottom);
    const auto range = levelRange();
    const float levels[] = { -range, -range / 2.0f, 0.0f, range / 2.0f, range };

    g.fillAll (juce::Colour (0xFF000000));
    g.setColour (juce::Colour (0xFFF5F5F5));
    for (const auto f : gridFrequencies)
        g.drawLine (xOfFrequency (f), top, xOfFrequency (f), bottom, 1.0f);
    for (const auto level : levels)
        g.drawLine (x0, yOfLevel (level, range), x0 + w, yOfLevel (level, range), 1.0f);

    // The selected band's side-chain strip.
    const auto selection = processor.bandSelection;
    // Only a whole number from 1 to numBands gets a strip: 2.5 truncates to 2, no longer equals
    // the selection and is passed over.
    const auto selected = (int) selection;

    if ((float) selected == selection && selected >= 1 && selected <= numBands)
    {
        const auto base = parametersPerBand * (selected - 1);
        const auto highPassX =
            xOfFrequency (processor.internalParams[(size_t) (base + entryHighPass)].load());
        const auto lowPassX = xOfFrequency (processor.internalParams[(size_t) (base + entryLowPass)].load());

        g.setColour (juce::Colour (0xFFD3D3D3));
        g.drawLine (highPassX, top, highPassX, bottom, 1.0f);
        g.drawLine (lowPassX, top, lowPassX, bottom, 1.0f);

        const auto stripX = (int) highPassX;
        // A low-pass position left of the high-pass one gives an empty strip rather than a
        // negative width.
        const auto stripWidth = juce::jlimit (0, (int) w, (int) lowPassX - (int) highPassX);
        const juce::Rectangle<int> strip (stripX, (int) top, stripWidth, (int) (bottom - top));
        g.setColour (juce::Colour (bandColours[selected - 1]).withAlpha (0.3f));
        g.fillRect (strip);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 0.1f * h)));
        g.drawFittedText ("SC AREA", strip, juce::Justification::centredTop, 3);
    }

    g.setColour (juce::Colour (0xFFFF0000));
    g.strokePath (dynamicCurve, juce::PathStrokeType (2.0f));

    g.setFont (juce::Font (10.0f));
    g.setColour (juce::Colour (0xFFD3D3D3));
    for (const auto f : gridFrequencies)
    {
        const auto text = frequencyLabel (f);
        // Measured in a larger font than the one drawn with, which leaves slack around the centred
        // text.
        const auto width = textWidth (juce::Font (14.0f), text);
        g.drawText (text, juce::Rectangle<int> ((int) xOfFrequency (f) - width / 2, 1, width, 10),
                    juce::Justification::centred, false);
    }

    for (const auto level : levels)
    {
        const auto text = levelLabel (level);
        const auto width = textWidth (juce::Font(), text);
        g.setColour (juce::Colour (level == 0.0f ? 0xFF00AC01 : 0xFFD3D3D3));
        g.drawText (text, juce::Rectangle<int> (W - width, (int) (yOfLevel (level, range) - 5.0f), width, 10),
                    juce::Justification::centredLeft, false);
    }

    g.setColour (juce::Colour (0xFFFFFFFF));
    g.strokePath (staticCurve, juce::PathStrokeType (2.0f));

    if (! staticCurve.isEmpty() && ! dynamicCurve.isEmpty())
    {
        // Two closed outlines share the diagonal from the static curve's end to the dynamic
        // curve's start: one runs along the dynamic curve, the other along the static one.
        juce::Path between (dynamicCurve);
        between.lineTo (staticCurve.getCurrentPosition());
        between.addPath (staticCurve);
        between.lineTo (dynamicCurve.getPointAlongPath (0.0f));
        // With the even-odd rule, whatever both outlines cover cancels out, leaving just the area
        // between the curves, also where they cross.
        between.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (0xFFFF0000).withAlpha ((juce::uint8) 128));
        g.fillPath (between);
    }

    // Band markers; each band's invisible button lies over its marker.
    const auto mw = (int) (0.05f * w), mh = (int) (0.15f * h);
    // Button and marker both take their bounds from here, so the clickable area matches what is
    // drawn.
    const auto markerBox = [&] (int b)
    {
        const auto frequency =
            processor.internalParams[(size_t) (parametersPerBand * b + entryFrequency)].load();
        const auto xb = (int) xOfFrequency (frequency);
        return juce::Rectangle<int> (xb - mw / 2, (int) (0.9f * h), mw, mh);
    };
    const auto drawMarker = [&] (int b, juce::uint8 alpha, bool underlay)
    {
        const auto box = markerBox (b).toFloat();
        if (underlay)
        {
            // Opaque black first, so that the curves do not shine through the translucent band
            // colour.
            g.setColour (juce::Colours::black);
            g.fillRoundedRectangle (box, 0.3f * (float) mh);
        }
        g.setColour (juce::Colour (bandColours[b]).withAlpha (alpha));
        g.fillRoundedRectangle (box, 0.3f * (float) mh);
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.setFont (juce::Font (0.13f * h));
        g.drawText (juce::String (b + 1), box, juce::Justification::centred, false);
    };

    for (int b = 0; b < numBands; ++b)
    {
        // Placed during painting because the marker moves with the band's frequency.
        bandButtons[(size_t) b].setBounds (markerBox (b));
        drawMarker (b, 102, true);
    }

    // A second pass, so that the selected band's marker ends up above neighbours that overlap it.
    for (int b = 0; b < numBands; ++b)
    {
        bandButtons[(size_t) b].setBounds (markerBox (b));
        if ((float) (b + 1) == selection)
            drawMarker (b, 230, false);
    }

    g.setColour (juce::Colour (0xFFFFA500));
    g.drawRoundedRectangle (juce::Rectangle<float> (20.0f, 12.0f, (float) W - 40.0f, (float) H - 14.0f), 4.0f,
                            1.0f);
}
