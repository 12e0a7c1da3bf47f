#pragma once

#include "Layout.h"
#include "ScaledPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** The moving parts of the tape deck, drawn over the deck photograph: the two reels, the head
    module with its spinning head and, in THRU, the deck without tape.

    The reels follow the host transport: they spin up while the host plays and the plug-in is
    not bypassed, spin down and halt otherwise, and speed up or slow down with the tape speed.
    A formula change cross-fades between the two reel sets, and THRU fades its overlay in and
    out. Only the reels' own boxes are repainted as they turn.

    The other formula's reels are scaled only when the formula changes, in the background; the
    outgoing set starts fading only once they are complete.
*/
class TapeFXAnimation : public juce::Component,
                        public juce::Button::Listener,
                        public juce::Slider::Listener,
                        public juce::MultiTimer
{
public:
    explicit TapeFXAnimation (PluginProcessor& processor);
    ~TapeFXAnimation() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void paintOverChildren (juce::Graphics&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;

    static constexpr int leftReelTimer = 0;
    static constexpr int rightReelTimer = 1;
    static constexpr int stateTimer = 2;
    static constexpr int fadeTimer = 3;

    static constexpr int leftReelIntervalMs = 25;
    static constexpr int rightReelIntervalMs = 17;
    static constexpr int stateIntervalMs = 10;
    static constexpr int fadeIntervalMs = 40;

    /** A box of the deck's 1568 x 660 grid in pixels of a w x h panel, unrounded. */
    static juce::Rectangle<float> gridToPixels (const layout::Box& box, int w, int h) noexcept;

    //==============================================================================================
    // What the animation shows, for tests and the deck.
    float getReelSpeed() const noexcept { return reelSpeed; }
    float getTargetSpeed() const noexcept { return targetSpeed; }
    bool isAccelerating() const noexcept { return accelerating; }
    bool isDecelerating() const noexcept { return decelerating; }
    bool isSlowingToLowerTarget() const noexcept { return slowingToLowerTarget; }
    bool areReelsTurning() const { return isTimerRunning (leftReelTimer) || isTimerRunning (rightReelTimer); }
    float getLeftFramePos() const noexcept { return leftFramePos; }
    float getRightFramePos() const noexcept { return rightFramePos; }
    float getThruAlpha() const noexcept { return thruAlpha; }
    float get900ReelsAlpha() const noexcept { return alpha900Reels; }
    float get456ReelsAlpha() const noexcept { return alpha456Reels; }
    juce::Rectangle<float> getLeftReelBox() const noexcept { return leftReelBox; }
    juce::Rectangle<float> getRightReelBox() const noexcept { return rightReelBox; }
    juce::Rectangle<float> getHeadBox() const noexcept { return headBox; }

    /** Puts the reels at an exact speed, so that a ramp can be followed from a known value. */
    void setReelSpeed (float newSpeed) noexcept { reelSpeed = newSpeed; }

    /** Puts the reels at exact frame positions and the layers at exact opacities, so that a
        picture of any moment can be drawn. */
    void setFramePositions (float left, float right) noexcept;
    void setOpacities (float thru, float reels900, float reels456) noexcept;

    /** Whether the reels of a formula (0: 900, 1: 456) are ready to be shown where the reels are
        drawn now. */
    bool areReelsComplete (int formula) const;

private:
    void loadFilmStrips();
    void prepareIncomingReels (bool incoming900);
    void advanceLeftReel();
    void advanceRightReel();
    void updateReelState();
    void updateFades();
    void drawReelPair (juce::Graphics& g, juce::Rectangle<float> box, int frame, ScaledPicture& frames900,
                       ScaledPicture& frames456);

    PluginProcessor& processor;

    ScaledPicture leftReel900Frames, leftReel456Frames;
    ScaledPicture rightReel900Frames, rightReel456Frames;
    ScaledPicture headFrames;
    ScaledPicture headModuleImage, thruOverlayImage;

    juce::Rectangle<float> leftReelBox, rightReelBox, headBox, headModuleBox;

    int leftFrameCount = 90, rightFrameCount = 60;
    float leftFramePos = 0.0f, rightFramePos = 0.0f;

    bool lastPlaying = false, lastBypassed = false;
    int lastIps = -1;
    bool accelerating = false, decelerating = false, slowingToLowerTarget = false;
    float reelSpeed = 0.6f;
    float targetSpeed = 2.0f;
    int speedAt15Ips = 1, speedAt30Ips = 2;

    float thruAlpha = 0.0f, alpha900Reels = 0.0f, alpha456Reels = 0.0f;
    float maxAlpha = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeFXAnimation)
};
