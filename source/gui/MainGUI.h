#pragma once

#include "BandGUI.h"
#include "StaticRCComponent.h"
#include "ToastMessage.h"
#include "controls/ButtonLAF.h"
#include "controls/MSlider.h"
#include "controls/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class PluginProcessor;

/** The main section, 784 x 255 design units: gains, meters, shelves, bias and tape switches.

    Placeholder: it draws the section's background and already holds the controls other
    panels reach (the Tape and IPS switches and the four shelf and bias gains), named and
    attached to their parameters; the rest of the section comes with the panel itself.
*/
class MainGUI : public juce::AudioProcessorEditor,
                public juce::Button::Listener,
                public juce::Slider::Listener,
                public juce::MultiTimer
{
public:
    explicit MainGUI (PluginProcessor& processor);
    ~MainGUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}

    static constexpr float designHeight = 255.0f;

    LAFs::SliderLAF lowShelfGainLAF { 10, 0 };
    MSlider lowShelfGainSlider;
    LAFs::SliderLAF highShelfGainLAF { 11, 0 };
    MSlider highShelfGainSlider;
    LAFs::SliderLAF lowBiasLAF { 10, 0 };
    MSlider lowBiasSlider;
    LAFs::SliderLAF highBiasLAF { 11, 0 };
    MSlider highBiasSlider;
    LAFs::SliderLAF tapeModeLAF { 18, 1 };
    MSlider tapeModeSlider;
    LAFs::SliderLAF tapeSpeedLAF { 19, 1 };
    MSlider tapeSpeedSlider;

    // The band group: built and owned here, never shown.
    BandGUI bandPanels[5];
    LAFs::SliderLAF bandSelectorLAF { 1, 0 };
    MSlider bandSelector;
    StaticRCComponent responseDisplay;
    LAFs::SliderLAF sideChainRangeLAF { 0, 0 };
    MSlider sideChainRangeSlider;
    ToastMessage toast;

    // What the editor restores after a preset load and reloads on a colour-blind change.
    LAFs::ButtonLAF linkButtonLAF { 33, false, false };
    juce::ToggleButton linkButton;
    LAFs::ButtonLAF lowShelfButtonLAF { 2, false, false }, highShelfButtonLAF { 2, false, false },
        lowBiasButtonLAF { 2, false, false }, highBiasButtonLAF { 2, false, false };

private:
    void setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look);

    juce::Image backgroundImage, powerOffOverlay;
    PluginProcessor& processor;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainGUI)
};
