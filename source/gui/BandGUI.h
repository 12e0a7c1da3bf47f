#pragma once

#include "controls/ButtonLAF.h"
#include "controls/MSlider.h"
#include "controls/MToggleButton.h"
#include "controls/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

/** One dynamic-equaliser band's panel: on/off, frequency, Q, gain, the dynamics knobs and the
    band's side-chain filters. It is built by the main panel but never shown, and its controls
    are bound to nothing.
*/
class BandGUI : public juce::AudioProcessorEditor,
                public juce::Button::Listener,
                public juce::Slider::Listener,
                public juce::MultiTimer
{
public:
    BandGUI (PluginProcessor& processor, juce::String name);
    ~BandGUI() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;
    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button*) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    static constexpr int idleTimer = 0;
    static constexpr int repaintTimer = 8;
    /** The side-chain high-pass stays this far below the low-pass. */
    static constexpr double sideChainGapHz = 50.0;

    const juce::String bandName;

private:
    PluginProcessor& processor;

public:
    LAFs::ButtonLAF onOffLAF { 17, false, false };
    MToggleButton onOffButton;
    LAFs::SliderLAF frequencyLAF { 1, 0 };
    MSlider frequencySlider;
    LAFs::SliderLAF qLAF { 1, 0 };
    MSlider qSlider;
    LAFs::SliderLAF gainLAF { 1, 0 };
    MSlider gainSlider;
    LAFs::SliderLAF sideChainLowPassLAF { 1, 0 };
    MSlider sideChainLowPassSlider;
    LAFs::SliderLAF sideChainHighPassLAF { 1, 0 };
    MSlider sideChainHighPassSlider;
    LAFs::ButtonLAF listenLAF { 17, false, false };
    juce::ToggleButton listenButton;
    LAFs::SliderLAF thresholdLAF { 1, 0 };
    MSlider thresholdSlider;
    LAFs::SliderLAF attackLAF { 1, 0 };
    MSlider attackSlider;
    LAFs::SliderLAF releaseLAF { 1, 0 };
    MSlider releaseSlider;
    LAFs::SliderLAF ratioLAF { 1, 0 };
    MSlider ratioSlider;
    LAFs::SliderLAF kneeLAF { 1, 0 };
    MSlider kneeSlider;
    LAFs::ButtonLAF dynamicModeLAF { 18, false, false };
    MToggleButton dynamicModeButton;

    /** The area the last paint asked the repaint timer to refresh, in pixels. */
    juce::Rectangle<int> getRepaintArea() const noexcept { return repaintArea; }

private:
    struct Knob
    {
        MSlider* slider;
        LAFs::SliderLAF* look;
        const char* caption;
    };
    struct Switch
    {
        juce::Button* button;
        LAFs::ButtonLAF* look;
        const char* caption;
    };
    std::array<Knob, 10> knobs();
    std::array<Switch, 3> switches();

    juce::Rectangle<int> repaintArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandGUI)
};
