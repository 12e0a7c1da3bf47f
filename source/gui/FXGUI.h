#pragma once

#include "controls/ButtonLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

/** The tape-deck section, 784 x 330 design units.

    Placeholder: it draws the deck's background and holds the members the editor and the panel
    host reach; the lamps, click areas and reel animation come with the deck itself.
*/
class FXGUI : public juce::AudioProcessorEditor,
              public juce::Button::Listener,
              public juce::Slider::Listener,
              public juce::MultiTimer
{
public:
    explicit FXGUI (PluginProcessor& processor);
    ~FXGUI() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}

    static constexpr float designHeight = 330.0f;

    /** The editor's Bypass button, which the deck's power switch drives. */
    juce::Button* editorBypassButton = nullptr;
    LAFs::ButtonLAF powerAreaLAF { 0, false, false };
    juce::ToggleButton powerArea;
    /** The main section's IPS switch, set by the panel host. */
    juce::Slider* ipsSwitchSlider = nullptr;
    LAFs::ButtonLAF ipsAreaLAF { 0, false, false };
    juce::ToggleButton ipsArea;
    /** The main section's Tape switch, set by the panel host. */
    juce::Slider* tapeSwitchSlider = nullptr;
    LAFs::ButtonLAF thruAreaLAF { 0, false, false }, tapeAreaLAF { 0, false, false };
    juce::ToggleButton thruArea, tapeArea;

private:
    juce::Image backgroundImage;
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXGUI)
};
