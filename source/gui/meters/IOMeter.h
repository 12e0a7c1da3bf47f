#pragma once

#include "LevelSource.h"
#include "dsp/MLevelDetector.h"
#include "gui/ScaledPicture.h"
#include "gui/controls/ButtonLAF.h"
#include "gui/controls/MToggleButton.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** One VU meter of the main panel: a black input and a red output needle, the two held
    readouts, the overload backlight and the raw-in switch that chooses where the processor
    measures its input. Polls its sources every 30 ms; the needles take one ballistic step per
    repaint.

    It draws in its own 784 x 255 frame scaled to its bounds (no 2x grid).
*/
class IOMeter : public juce::Component,
                public juce::MultiTimer,
                public juce::Slider::Listener,
                public juce::Button::Listener
{
public:
    /** Empty sources read the processor's floor of -60 dB. */
    IOMeter (PluginProcessor& processor, LevelSource inputSource, LevelSource outputSource, int channel);
    ~IOMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button* button) override;

    static constexpr int pollTimer = 0;
    static constexpr int inputHoldTimer = 1;
    static constexpr int outputHoldTimer = 2;
    static constexpr int pollIntervalMs = 30;
    static constexpr int inputHoldMs = 1000;
    static constexpr int outputHoldMs = 800;

    /** Appends n frames cut from a strip of frames stacked vertically. */
    static void splitFilmstrip (const juce::Image& strip, juce::Array<juce::Image>& frames, int n);

    /** The backlight's opacity for the present state of the processor, 0 ... 1. */
    float getBacklightOpacity() const;

    /** Sum of the bands' held gain magnitudes, in dB; reads the processor's bands. */
    std::function<double()> readBandGainSum;

    //==============================================================================================
    float getInputLevel() const noexcept { return inputLevel; }
    float getOutputLevel() const noexcept { return outputLevel; }
    float getInputHold() const noexcept { return inputHold.getCurrentValue(); }
    float getOutputHold() const noexcept { return outputHold.getCurrentValue(); }
    juce::Rectangle<float> getNeedleArea() const noexcept { return needleArea; }
    juce::Rectangle<int> getReadoutBox (bool output) const;
    /** The text and colour a readout shows for a held value. */
    static juce::String readoutText (float heldDb) { return juce::String (heldDb, 2); }
    static juce::Colour readoutColour (float heldDb);

private:
    PluginProcessor& processor;
    LevelSource inputLevelSource, outputLevelSource;
    float inputLevel = -60.0f, outputLevel = -60.0f;
    ScaledPicture inputNeedleFrames, outputNeedleFrames;
    juce::SmoothedValue<float> inputHold, outputHold;
    int rampRate = 44100;
    bool inputReleasing = false, outputReleasing = false;

    struct NeedleScale
    {
        float low = -60.0f, high = 0.0f;
    };
    NeedleScale needleScale[2];
    juce::Rectangle<float> needleArea;
    int needleFrameCount = 140;
    MLevelDetector inputDetector, outputDetector;
    ScaledPicture overloadImages[4];
    int channel;

public:
    LAFs::ButtonLAF rawInSwitchLAF { 48, false, false };
    /** Off: input measured before the input gain; on: after it. */
    MToggleButton rawInSwitch;
    /** The other meter's raw-in switch, which follows this one; set by the owner. */
    juce::Button* partnerRawInSwitch = nullptr;

private:
    void poll (const LevelSource& source, float& level, juce::SmoothedValue<float>& hold, bool& releasing,
               int holdTimer, int holdMs);
    void drawNeedle (juce::Graphics& g, MLevelDetector& detector, float level, ScaledPicture& frames);
    juce::Rectangle<int> frameBox (float x, float y, float w, float h) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeter)
};
