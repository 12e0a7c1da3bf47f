/*
 * Turns a style number into embedded pictures and paints a toggle button from them. loadImages()
 * fills the pictures, setInactive() and setFrameSet() choose which frame stands for on and for
 * off, and drawToggleButton() draws the chosen look. The first draw also hooks this object to the
 * button; from then on mouseUp() starts the timers, and timerCallback() releases the button or
 * swaps the on look. The setters may run before that draw, because repaintButton() does nothing
 * until a button is known.
 */
#include "ButtonLAF.h"

#include <cmath>

namespace LAFs
{
// Resource names for one style, where null means the style has no such picture. Entries that name
// only a strip take the two-frame default from here.
struct ButtonLAF::Pictures
{
    const char* strip = nullptr;
    const char* neutralOverlay = nullptr;
    const char* offImage = nullptr;
    int frameCount = 2;
};

ButtonLAF::Pictures ButtonLAF::picturesFor (int style, bool colourBlind)
{
    switch (style)
    {
        case 1:
            return { "ICON_Close_BTN_png" };
        case 2:
            return { colourBlind ? "K530_LED_M_CB_BTN_png" : "K530_LED_M_BTN_png", "K530_LED_BTN_orange_png",
                     "K530_LED_M_BTN_OFF_png" };
        case 3:
            return { colourBlind ? "K530_LED_L_CB_BTN_png" : "K530_LED_L_BTN_png", nullptr,
                     "K530_LED_L_BTN_OFF_png" };
        case 5:
            return { "ICON_01_bypass_png" };
        case 6:
            return { "ICON_02_phase_png" };
        case 9:
            return { nullptr, nullptr, nullptr, 3 };
        case 17:
            return { "BTN_RED_power_png" };
        case 18:
            return { "direction_png" };
        case 19:
            return { "ICON_11_state_switch_png" };
        case 20:
            return { "ICON_12_state_copy_png", nullptr, nullptr, 4 };
        case 21:
            return { "ICON_15_menu_png" };
        case 25:
            return { "ICON_06_save_png" };
        case 26:
            return { "ICON_10_save_as_png" };
        case 27:
            return { "ICON_07_arrow_LEFT_png" };
        case 28:
            return { "ICON_09_arrow_RIGHT_png" };
        case 29:
            return { "S_button_png" };
        case 30:
            return { "BTN_RMS_PK_switch_png" };
        case 31:
            return { "ICON_BTM_01_onoff_png" };
        case 32:
            return { "K047_DISP_MIX_POS_mode_png" };
        case 33:
            return { "K530_LED_BTN_lock_IO_png" };
        case 34:
            return { "ICON_19_LMTR_png" };
        case 35:
            return { "K530_BTN_TAPE_png" };
        case 36:
            return { "K530_BTN_THRU_png" };
        case 37:
            return { "K530_BTN_900_png" };
        case 38:
            return { "K530_BTN_456_png" };
        case 39:
            return { "K530_BTN_15_png" };
        case 40:
            return { "K530_BTN_30_png" };
        case 41:
            return { "K530_SWITCH_png" };
        case 42:
            return { "ICON_55_delay_png" };
        case 43:
            return { "ICON_52_lofi_png" };
        case 45:
        case 49:
            return { "ICON_51_WF_png" };
        case 46:
            return { "K530_XPND_FX_png" };
        case 47:
            return { "K530_XPND_REELS_png" };
        case 48:
            return { "K530_BTN_rawIN_png" };
        case 50:
            return { "ICON_20_WIDENER_png" };
        case 51:
            return { "K530_BTN_FX_png" };
        default:
            return {};
    }
}

ButtonLAF::ButtonLAF (int styleToUse, bool shouldBlinkAfterRelease, bool shouldAutoRelease)
    : style (styleToUse)
    , blinkAfterRelease (shouldBlinkAfterRelease)
    , autoRelease (shouldAutoRelease)
{
    // colourBlindVariant is still 0 here, so the LED styles start with the ordinary strips;
    // choosing the others takes a second loadImages() after the variant is set.
    loadImages (style);
}

ButtonLAF::~ButtonLAF()
{
    stopTimer (autoReleaseTimer);
    stopTimer (blinkTimer);

    // Normally the button goes first; one that outlives its look must forget it.
    if (auto* b = button.getComponent())
    {
        b->removeMouseListener (this);
        b->removeListener (this);

        if (&b->getLookAndFeel() == this)
            b->setLookAndFeel (nullptr);
    }
}

void ButtonLAF::loadImages (int styleToLoad)
{
    const auto pictures = picturesFor (styleToLoad, colourBlindVariant != 0);
    frameCount = pictures.frameCount;
    strip.setSource (pictures.strip, frameCount);
    neutralOverlay.setSource (pictures.neutralOverlay);
    offImage.setSource (pictures.offImage);

    offLook = frameOf (strip, 0);
    onLook = frameOf (strip, 1);
    // -1 keeps the stored state, so a reload while the section is switched off ends with the dark
    // looks again instead of the two set just above.
    setInactive (-1);
}

// The strip is recognised by its address and has frameCount frames; the other pictures have one.
// With a two-frame strip, index 2 yields an empty look, which the draw skips.
ButtonLAF::Look ButtonLAF::frameOf (ScaledPicture& picture, int index)
{
    // Frames past the strip's count are no picture at all.
    if (index >= (&picture == &strip ? frameCount : 1))
        return {};

    return { &picture, picture.getResourceName(), index };
}

void ButtonLAF::setImageBounds (float w, float h, float drawW, float drawH, float newCentreX,
                                float newCentreY)
{
    imageWidth = w;
    imageHeight = h;
    centreX = newCentreX > 0.0f ? newCentreX : w / 2.0f;
    centreY = newCentreY > 0.0f ? newCentreY : h / 2.0f;

    // A draw height counts only together with a positive draw width.
    if (drawW > 0.0f)
    {
        drawWidth = drawW;
        drawHeight = drawH;
    }
    else
    {
        drawWidth = w;
        drawHeight = h;
    }

    // The next draw registers the listeners again, on whichever button it is drawing.
    needsAttach = true;
}

// Both looks are rebuilt from frames 0 and 1 on each call, so a second pair chosen with
// setFrameSet() has to be chosen again afterwards.
void ButtonLAF::setInactive (int newInactive)
{
    if (newInactive != -1)
        inactive = newInactive;

    offLook = frameOf (strip, 0);
    onLook = frameOf (strip, 1);

    if (inactive != 0)
    {
        // The LED styles have a separate dark picture; other styles reuse their off frame. On and
        // off then look the same, so toggling an inactive button changes nothing on screen.
        const auto dark = (style == 2 || style == 3) ? frameOf (offImage, 0) : frameOf (strip, 0);
        offLook = dark;
        onLook = dark;
    }

    repaintButton();
}

void ButtonLAF::setLinkedValue (juce::Slider& slider)
{
    // Cutting to hundredths makes the exact comparison with zero in drawToggleButton() workable:
    // 0.004 and -0.004 both count as zero, while 0.016 becomes 0.01 and does not.
    linkedValue = (float) std::trunc (slider.getValue() * 100.0) / 100.0f;
    repaintButton();
}

// Frames 0 and 1 form the first pair, 2 and 3 the second. No repaint is requested here, so the new
// pair appears with the next paint.
void ButtonLAF::setFrameSet (int, bool secondPair)
{
    if (style != 20)
        return;

    strip.setSource (picturesFor (style, false).strip, frameCount);
    offLook = frameOf (strip, secondPair ? 2 : 0);
    onLook = frameOf (strip, secondPair ? 3 : 1);
}

void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool, bool)
{
    if (needsAttach)
    {
        button = &b;
        b.addMouseListener (this, true);
        b.removeListener (this);
        b.addListener (this);
        needsAttach = false;
    }

    // The centre is turned into a top-left corner: a 30-pixel-wide picture centred at 45 starts at
    // 30.
    drawArea = { centreX - drawWidth / 2.0f, centreY - drawHeight / 2.0f, drawWidth, drawHeight };

    // Zero-sized or unplaced buttons, and missing pictures, draw nothing.
    if (drawArea.isEmpty() || ! drawArea.isFinite())
        return;

    const auto& look = b.getToggleState() ? onLook : offLook;

    if (look.picture != nullptr)
        look.picture->drawFrame (g, look.frame, drawArea);

    // Only style 2 loads this overlay. The linked value starts at zero, so a lit button of that
    // style shows orange until setLinkedValue() brings another value.
    if (linkedValue == 0.0f && b.getToggleState() && inactive == 0)
        neutralOverlay.draw (g, drawArea);
}

// The event is not examined, so a release of any mouse button counts. Another release restarts the
// running delay.
void ButtonLAF::mouseUp (const juce::MouseEvent&)
{
    if (autoRelease)
        startTimer (autoReleaseTimer, autoReleaseMs);

    if (blinkAfterRelease)
    {
        // With the phase reset, the first tick shows the off frame, so the blink is visible after
        // one interval.
        blinkPhase = true;
        startTimer (blinkTimer, blinkIntervalMs);
    }
}

void ButtonLAF::timerCallback (int timerID)
{
    if (timerID == autoReleaseTimer)
    {
        // Listeners hear the click, never this release.
        if (auto* b = button.getComponent())
            b->setToggleState (false, juce::dontSendNotification);

        // The timer would repeat; stopping it at its first tick makes the release happen once per
        // click.
        stopTimer (autoReleaseTimer);
    }
    else if (timerID == blinkTimer)
    {
        // Only the on look alternates, so the blinking shows while the button is toggled on and
        // not while it is off.
        onLook = frameOf (strip, blinkPhase ? 0 : 1);

        blinkPhase = ! blinkPhase;
        repaintButton();
    }
}

void ButtonLAF::repaintButton()
{
    if (isAttached())
        button->repaint();
}
} // namespace LAFs
