#pragma once

#include "BarGUI.h"
#include "FXGUI.h"
#include "MainGUI.h"
#include "ScaledPicture.h"
#include "TransitionComponent.h"
#include "controls/ButtonLAF.h"
#include "controls/MSlider.h"
#include "controls/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class PluginProcessor;

/** The panel host: fills the editor behind its top row and stacks the tape deck, the main
    section and the lower bar, with the strips that frame them, the two expand buttons (whose
    clicks the editor handles), the Hiss knob and its lamp, and the Ctrl+Alt suspension of the
    13 knobs whose effect can be held off for a moment.
*/
class PluginGUI : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::MultiTimer
{
public:
    explicit PluginGUI (PluginProcessor& processor);
    ~PluginGUI() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int timerID) override;

    void suspendControlPair (juce::Slider& a, juce::Slider& b);
    void resumeControlPair (juce::Slider& a, juce::Slider& b);

    /** The design height for the expand states of the two buttons: 787, 630, 457 or 300. */
    static float designHeightFor (bool deckExpanded, bool lowerBarExpanded) noexcept;

    static constexpr int suspensionTimer = 8;
    static constexpr int suspensionIntervalMs = 20;

    juce::Rectangle<float> getHissLampArea() const noexcept { return hissLampArea; }
    const std::array<juce::Slider*, 13>& getSuspendableControls() const noexcept
    {
        return suspendableControls;
    }

private:
    PluginProcessor& processor;

public:
    LAFs::ButtonLAF fxExpandButtonLAF { 46, false, false };
    /** On while the deck is expanded. */
    juce::ToggleButton fxExpandButton;
    LAFs::ButtonLAF lowBarExpandButtonLAF { 47, false, false };
    /** On while the lower bar is expanded. */
    juce::ToggleButton lowBarExpandButton;
    /** Shown on the editor during a layout change, never added here. */
    TransitionComponent transition;
    FXGUI fxGUI;
    MainGUI mainGUI;
    BarGUI barGUI;

private:
    void setUpButton (juce::Button& button, LAFs::ButtonLAF& look);
    void setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look);
    void mirrorIpsSwitch();

    ScaledPicture hissLampImage;
    juce::Rectangle<float> hissLampArea;

public:
    LAFs::SliderLAF hissSliderLAF { 9, 0 };
    MSlider hissSlider;

private:
    ScaledPicture topStripImage, woodStripImage;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> hissAttachment;
    std::array<juce::Slider*, 13> suspendableControls {};
    // The panels fill the editor: pictures built for a new size show at the next paint.
    PictureStore::RepaintWhenReady repaintWithNewPictures { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGUI)
};
