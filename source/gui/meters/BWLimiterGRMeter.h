#pragma once

#include "LevelSource.h"
#include "gui/ScaledPicture.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace meters
{
/** The bandwidth limiter's gain reduction as a number on a plate. Polls its source every
    40 ms and glides to each new value in three polls; a value that stays put for eleven polls
    is taken back to 0, so the readout shows movement rather than a standing reduction.
*/
class BWLimiterGRMeter : public juce::Component, public juce::MultiTimer
{
public:
    /** An empty source reads as no reduction. */
    explicit BWLimiterGRMeter (LevelSource source);
    ~BWLimiterGRMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerID) override;

    static constexpr int pollTimer = 0;
    static constexpr int pollIntervalMs = 40;

    /** The value shown, and its text. */
    float getShownValue() const noexcept { return display.getCurrentValue(); }
    juce::String getReadoutText() const { return juce::String (display.getCurrentValue(), 1); }

private:
    void loadImage();

    LevelSource gainReductionSource;
    juce::SmoothedValue<float> display;
    float gainReduction = -100.0f;
    float lastGainReduction = -99.0f;
    int unchangedTicks = 0;
    juce::Font readoutFont { 17.0f };
    ScaledPicture plateImage;
    juce::Rectangle<float> textArea, plateArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BWLimiterGRMeter)
};
} // namespace meters
