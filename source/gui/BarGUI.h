#pragma once

#include "Layout.h"
#include "controls/ButtonLAF.h"
#include "controls/MSlider.h"
#include "controls/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class PluginProcessor;

/** The lower effects bar, 784 x 177 design units: lo-fi, wow and flutter, and the tape delay.

    Placeholder: it draws the bar's background and already holds the eight knobs that the
    panel host suspends, named and attached to their parameters; the switches, selectors and
    the THRU veil come with the bar itself.
*/
class BarGUI : public juce::AudioProcessorEditor,
               public juce::Button::Listener,
               public juce::Slider::Listener,
               public juce::MultiTimer
{
public:
    explicit BarGUI (PluginProcessor& processor);
    ~BarGUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}

    static constexpr float designHeight = 177.0f;

    // The looks the editor reloads on a colour-blind change.
    LAFs::ButtonLAF loFiButtonLAF { 3, false, false }, modulationButtonLAF { 3, false, false },
        delayButtonLAF { 3, false, false };
    LAFs::SliderLAF delaySpeedSliderLAF { 14, 1 };

    LAFs::SliderLAF loFiRangeSliderLAF { 23, 0 };
    MSlider loFiRangeSlider;
    LAFs::SliderLAF flutterSliderLAF { 24, 0 };
    MSlider flutterSlider;
    LAFs::SliderLAF wowSliderLAF { 24, 0 };
    MSlider wowSlider;
    LAFs::SliderLAF delayFeedbackSliderLAF { 25, 0 };
    MSlider delayFeedbackSlider;
    LAFs::SliderLAF delayOffsetSliderLAF { 25, 0 };
    MSlider delayOffsetSlider;
    LAFs::SliderLAF delayBlendSliderLAF { 26, 0 };
    MSlider delayBlendSlider;
    LAFs::SliderLAF delayLowPassSliderLAF { 9, 0 };
    MSlider delayLowPassSlider;
    LAFs::SliderLAF delayHighPassSliderLAF { 9, 0 };
    MSlider delayHighPassSlider;

private:
    struct Control
    {
        MSlider* slider;
        LAFs::SliderLAF* look;
        layout::Box box;
        layout::Placement picture;
    };
    std::vector<Control> controls();

    juce::Image barBackgroundImage;
    PluginProcessor& processor;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarGUI)
};
