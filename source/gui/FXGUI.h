#pragma once

#include "ScaledPicture.h"
#include "TapeFXAnimation.h"
#include "controls/ButtonLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class PluginProcessor;

/** The tape-deck section, 784 x 330 design units: the deck photograph, the eight lamps of its
    control strip lit from the processor's state, the reel animation over the whole deck, and
    four invisible click areas on the lamp keys, so that the deck works like the machine's front
    panel: POWER switches Bypass, 30 IPS the tape speed, SYNC engages the tape and PRE selects
    THRU.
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
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;

    static constexpr float designHeight = 330.0f;
    static constexpr int lampTimer = 0;
    static constexpr int lampIntervalMs = 250;

    enum Lamp
    {
        power,
        ips30,
        load,
        pre,
        play,
        record,
        stop,
        sync,
        numLamps
    };

    /** Whether a lamp shows lit now, from the processor's state. */
    bool isLampLit (int lamp) const;
    /** Where a lamp was last drawn, in pixels; empty before the first paint. */
    juce::Rectangle<float> getLampBox (int lamp) const { return lampBoxes[(size_t) lamp]; }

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
    std::array<ScaledPicture, 1 + numLamps> deckImages;
    std::array<juce::Rectangle<float>, numLamps> lampBoxes;
    PluginProcessor& processor;

public:
    TapeFXAnimation tapeAnimation;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXGUI)
};
