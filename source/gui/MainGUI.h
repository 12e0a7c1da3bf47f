#pragma once

#include "BandGUI.h"
#include "ScaledPicture.h"
#include "StaticRCComponent.h"
#include "ToastMessage.h"
#include "controls/ButtonLAF.h"
#include "controls/MSlider.h"
#include "controls/MToggleButton.h"
#include "controls/SliderLAF.h"
#include "controls/SliderLinker.h"
#include "meters/BWLimiterGRMeter.h"
#include "meters/IOMeter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class PluginProcessor;

/** The main section, 784 x 255 design units: input and output gains with their link, the two
    VU meters, the shelves, the bias ranges, the shelf position and the three tape switches.

    It also turns the editor's notice of changed non-parameter settings into a click of the
    hidden InfoDump parameter, so the host sees a change, and it owns the band group, which it
    lays out but never shows.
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
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int timerID) override;

    static constexpr float designHeight = 255.0f;
    static constexpr int noticeTimer = 0;
    static constexpr int noticeIntervalMs = 250;

    /** True when a control is bound to this parameter. */
    bool isAttached (const juce::String& parameterID) const;

private:
    ScaledPicture backgroundImage, powerOffOverlay;
    PluginProcessor& processor;

public:
    LAFs::ButtonLAF clickAreaLAF { 0, false, false };
    /** Never shown: its clicks tell the host that settings outside the parameters changed. */
    juce::ToggleButton infoDumpButton;

    // The band group: laid out, never shown.
    BandGUI bandPanels[5];
    LAFs::SliderLAF bandSelectorLAF { 1, 0 };
    MSlider bandSelector;

    IOMeter leftMeter, rightMeter;

    StaticRCComponent responseDisplay;
    LAFs::SliderLAF sideChainRangeLAF { 0, 0 };
    MSlider sideChainRangeSlider;
    MToggleButton rangeUpButton, rangeDownButton;

    LAFs::SliderLAF inputSliderLAF { 3, 0 };
    MSlider inputSlider;
    LAFs::SliderLAF outputSliderLAF { 2, 0 };
    MSlider outputSlider;
    LAFs::ButtonLAF linkButtonLAF { 33, false, false };
    juce::ToggleButton linkButton;

    meters::BWLimiterGRMeter gainReductionMeter;

    LAFs::ButtonLAF lowShelfButtonLAF { 2, false, false };
    MToggleButton lowShelfButton;
    LAFs::SliderLAF lowShelfGainLAF { 10, 0 };
    MSlider lowShelfGainSlider;
    LAFs::ButtonLAF highShelfButtonLAF { 2, false, false };
    MToggleButton highShelfButton;
    LAFs::SliderLAF highShelfGainLAF { 11, 0 };
    MSlider highShelfGainSlider;
    LAFs::ButtonLAF lowBiasButtonLAF { 2, false, false };
    MToggleButton lowBiasButton;
    LAFs::SliderLAF lowBiasLAF { 10, 0 };
    MSlider lowBiasSlider;
    LAFs::ButtonLAF highBiasButtonLAF { 2, false, false };
    MToggleButton highBiasButton;
    LAFs::SliderLAF highBiasLAF { 11, 0 };
    MSlider highBiasSlider;

    LAFs::SliderLAF tapeModeLAF { 18, 1 };
    MSlider tapeModeSlider;
    LAFs::SliderLAF tapeFormulaLAF { 20, 1 };
    MSlider tapeFormulaSlider;
    LAFs::SliderLAF tapeSpeedLAF { 19, 1 };
    MSlider tapeSpeedSlider;
    LAFs::SliderLAF shelfPositionLAF { 21, 0 };
    MSlider shelfPositionSlider;
    /** Invisible strips above and below the shelf-position switch. */
    MToggleButton shelfUpperArea, shelfLowerArea;

    SliderLinker ioLinker, biasLinker, shelfGainLinker;

    ToastMessage toast;

private:
    float readInputPeakLeft();
    float readOutputPeakLeft();
    float readInputPeakRight();
    float readOutputPeakRight();
    float readLimiterGainReduction();

    void makeAttachments();
    void restoreLink();
    void updateNeutralMarks();

    void setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look);
    void setUpButton (juce::Button& button, LAFs::ButtonLAF& look);
    void placeComponent (float x, float y, float w, float h, juce::Component& component);
    void placeSlider (float x, float y, float w, float h, juce::Slider& slider, LAFs::SliderLAF& look,
                      float imageW = 0.0f, float imageH = 0.0f, float centreX = 0.0f, float centreY = 0.0f);
    void placeButton (float x, float y, float w, float h, juce::Button& button, LAFs::ButtonLAF& look,
                      float imageW = 0.0f, float imageH = 0.0f, float centreX = 0.0f, float centreY = 0.0f);

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    juce::StringArray attachedIDs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainGUI)
};
