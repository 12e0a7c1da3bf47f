#pragma once

#include "gui/ScaledPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
/** Draws one toggle button from an embedded picture strip: frame 0 is the off look, frame 1
    the on look. Besides the two looks it shows an inactive state (a switched-off section), a
    neutral orange LED for switches whose linked gain is zero, colour-blind LED colours and,
    for the A/B copy button, a second pair of frames.

    Every button has its own look. The owner makes it the button's look-and-feel and places the
    picture with setImageBounds(); the first draw attaches the look to the button as a mouse and
    button listener, so that it hears the releases that drive auto-release and blinking.

    The look is never shown: the Component base only lets it receive mouse-listener calls.
*/
class ButtonLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    ButtonLAF (int style, bool blinkAfterRelease, bool autoRelease);
    ~ButtonLAF() override;

    /** Takes the style's pictures; its strip is cut into frames. */
    void loadImages (int style);

    /** Places the picture inside a w x h button: drawn at drawW x drawH (w x h unless drawW is
        above 0) around (centreX, centreY) (the middle unless above 0). */
    void setImageBounds (float w, float h, float drawW = 0.0f, float drawH = 0.0f, float centreX = 0.0f,
                         float centreY = 0.0f);

    /** Non-zero draws the button inactive; -1 keeps the stored state and only re-selects the looks. */
    void setInactive (int newInactive);

    /** Takes the slider's value, cut to hundredths toward zero, as the linked gain. */
    void setLinkedValue (juce::Slider& slider);

    /** Style 20 only: the second pair of frames (copy to A) when secondPair is true. */
    void setFrameSet (int unused, bool secondPair);

    //==============================================================================================
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool highlighted, bool down) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override {}

    static constexpr int autoReleaseTimer = 3;
    static constexpr int blinkTimer = 4;
    static constexpr int blinkIntervalMs = 500;

    /** 1 selects the colour-blind strips of styles 2 and 3 at the next loadImages(). */
    int colourBlindVariant = 0;
    /** Delay of the auto-release; a few owners shorten it. */
    int autoReleaseMs = 300;

    /** A frame of one of the look's pictures. */
    struct Look
    {
        ScaledPicture* picture = nullptr;
        const char* resourceName = nullptr;
        int frame = 0;

        bool operator== (const Look& other) const
        {
            return picture == other.picture && resourceName == other.resourceName && frame == other.frame;
        }
    };

    //==============================================================================================
    int getStyle() const noexcept { return style; }
    int getFrameCount() const noexcept { return frameCount; }
    const ScaledPicture& getStrip() const noexcept { return strip; }
    /** The size of one frame of the strip as the picture has it; empty without a strip. */
    juce::Rectangle<int> getFrameSize() const { return strip.getFrameBounds(); }
    const Look& getOnLook() const noexcept { return onLook; }
    const Look& getOffLook() const noexcept { return offLook; }
    juce::Rectangle<float> getDrawArea() const noexcept { return drawArea; }
    int isInactive() const noexcept { return inactive; }
    float getLinkedValue() const noexcept { return linkedValue; }
    bool isAttached() const noexcept { return button != nullptr && style != 0; }

private:
    struct Pictures;
    static Pictures picturesFor (int style, bool colourBlind);

    Look frameOf (ScaledPicture& picture, int index);
    void repaintButton();

    const int style;
    int inactive = 0;
    bool blinkPhase = true;
    const bool blinkAfterRelease;
    juce::Component::SafePointer<juce::ToggleButton> button;
    const bool autoRelease;
    int frameCount = 2;
    ScaledPicture strip;
    Look onLook, offLook;
    juce::Rectangle<float> drawArea;
    float imageWidth = 90.0f, imageHeight = 90.0f;
    float drawWidth = 0.0f, drawHeight = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    bool needsAttach = true;
    float linkedValue = 0.0f;
    ScaledPicture neutralOverlay, offImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLAF)
};
} // namespace LAFs
