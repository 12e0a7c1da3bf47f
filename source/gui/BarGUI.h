#pragma once

#include "Layout.h"
#include "ScaledPicture.h"
#include "controls/ButtonLAF.h"
#include "controls/MSlider.h"
#include "controls/MToggleButton.h"
#include "controls/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class PluginProcessor;

/** The lower effects bar, 784 x 177 design units: lo-fi, wow and flutter, and the tape delay.

    Besides binding its controls to their parameters, the bar only manages looks: the controls
    of a switched-off section, and every section switch while the tape is at THRU or bypassed,
    look inactive, and a black veil fades over the bar while the tape is at THRU.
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
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;

    static constexpr float designHeight = 177.0f;

    /** Every 200 ms the section switches follow THRU and Bypass. */
    static constexpr int inactiveLookTimer = 0;
    static constexpr int inactiveLookIntervalMs = 200;
    /** Every 25 ms the THRU veil fades one step. */
    static constexpr int veilTimer = 8;
    static constexpr int veilIntervalMs = 25;
    static constexpr float veilMaximum = 0.4f;

    float getThruVeilAlpha() const noexcept { return thruVeilAlpha; }

private:
    float thruVeilAlpha = 0.0f;
    PluginProcessor& processor;
    ScaledPicture barBackgroundImage;

public:
    LAFs::ButtonLAF hitAreaLAF { 0, false, false };
    LAFs::ButtonLAF loFiButtonLAF { 3, false, false };
    MToggleButton loFiButton;
    LAFs::SliderLAF loFiRangeSliderLAF { 23, 0 };
    MSlider loFiRangeSlider;
    LAFs::ButtonLAF modulationButtonLAF { 3, false, false };
    MToggleButton modulationButton;
    LAFs::SliderLAF modModeSliderLAF { 27, 0 };
    MSlider modModeSlider;
    juce::ToggleButton modModeFastArea;
    juce::ToggleButton modModeSlowArea;
    LAFs::ButtonLAF flangeButtonLAF { 51, false, false };
    MToggleButton flangeButton;
    LAFs::SliderLAF flutterSliderLAF { 24, 0 };
    MSlider flutterSlider;
    LAFs::SliderLAF wowSliderLAF { 24, 0 };
    MSlider wowSlider;
    LAFs::ButtonLAF delayButtonLAF { 3, false, false };
    MToggleButton delayButton;
    LAFs::SliderLAF delaySpeedSliderLAF { 14, 1 };
    MSlider delaySpeedSlider;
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
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool syncNow);
    void setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look);
    void placeButton (const layout::Box& box, juce::Button& button, LAFs::ButtonLAF& look);
    void placeSlider (const layout::Box& box, MSlider& slider, LAFs::SliderLAF& look,
                      const layout::Placement& picture = {});
    void updateInactiveLooks();
    void stepVeil();

    template<typename Attachment, typename Control>
    std::unique_ptr<Attachment> attach (Control& control);

    // Made after the controls, so they go first.
    std::unique_ptr<ButtonAttachment> modulationAttachment;
    std::unique_ptr<SliderAttachment> modModeAttachment, wowAttachment, flutterAttachment;
    std::unique_ptr<ButtonAttachment> flangeAttachment, loFiAttachment;
    std::unique_ptr<SliderAttachment> loFiRangeAttachment;
    std::unique_ptr<ButtonAttachment> delayAttachment;
    std::unique_ptr<SliderAttachment> delayFeedbackAttachment, delayOffsetAttachment, delayBlendAttachment,
        delaySpeedAttachment, delayLowPassAttachment, delayHighPassAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarGUI)
};
