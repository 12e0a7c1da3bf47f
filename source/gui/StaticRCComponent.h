#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

class PluginProcessor;

/** The response display of the five equaliser bands: the curve of their set gains, the curve of
    the gains they apply now, the selected band's side-chain strip and one marker per band,
    whose invisible button selects that band.
*/
class StaticRCComponent : public juce::Component,
                          public juce::AudioProcessorParameter::Listener,
                          public juce::Timer,
                          public juce::Button::Listener
{
public:
    explicit StaticRCComponent (PluginProcessor& processor);
    ~StaticRCComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool) override {}

    /** The band selector the markers set; given by the owning panel. */
    juce::Slider* bandSelector = nullptr;

    static constexpr int numBands = 5;
    static constexpr juce::uint32 bandColours[numBands] = { 0xFF008000, 0xFF0000FF, 0xFFA52A2A, 0xFFDAA520,
                                                            0xFF8A2BE2 };

    /** The level range of the display, from the state's side-chain range key: 1 to 12 dB. */
    float levelRange();
    juce::Button& getBandButton (int band) noexcept { return bandButtons[(size_t) band]; }
    const juce::Path& getStaticCurve() const noexcept { return staticCurve; }
    const juce::Path& getDynamicCurve() const noexcept { return dynamicCurve; }

    // The plot area inside the display.
    static constexpr int marginX = 20, marginTop = 16, marginBottom = 6;

private:
    struct BandFilter
    {
        juce::dsp::IIR::Filter<float> filter;
        bool off = true;
        bool designed = false;
    };

    void designFilters();
    void rebuildCurves();
    void buildCurve (juce::Path& curve, const std::array<BandFilter, numBands>& filters, double sampleRate);
    float xOfFrequency (double frequency) const;
    float yOfLevel (float level, float range) const;

    PluginProcessor& processor;
    std::array<BandFilter, numBands> staticFilters, dynamicFilters;
    juce::Path staticCurve, dynamicCurve;
    std::array<juce::ToggleButton, numBands> bandButtons;
    std::atomic<bool> parametersChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StaticRCComponent)
};
