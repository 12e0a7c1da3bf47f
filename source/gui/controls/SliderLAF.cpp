/*
 * Paints sliders as film-strip knobs, stepped icons or rows of position buttons, and handles the
 * mouse work that goes with each. The style picks the pictures in loadImages(); the mode picks the
 * behaviour: 1 is a click selector, 2 an icon stepped by clicks, 3 a knob whose value box opens on
 * a double click, and other values give a knob whose value label fades in and out.
 * drawRotarySlider() attaches to the slider at the first draw after setImageBounds(), and mouse,
 * label and timer calls then act on that slider and its label.
 */
#include "SliderLAF.h"

#include <cmath>
#include <limits>

namespace LAFs
{
namespace
{
struct FilmStrip
{
    const char* name;
    int frames;
};

// The frame count has to match the picture, since the strip is cut by it and the knob position is
// scaled to it. Selector styles are not listed here and have their own branch in loadImages().
FilmStrip filmStripFor (int style)
{
    switch (style)
    {
        case 1:
            return { "KNB_main_png", 151 };
        case 2:
            return { "K530_KNBIG_OUT_png", 151 };
        case 3:
            return { "K530_KNBIG_IN_png", 151 };
        case 4:
            return { "ICON_63_mix_png", 135 };
        case 9:
            return { "K530_KNsml_SCREW_png", 140 };
        case 10:
            return { "K530_KNsml_LO_png", 121 };
        case 11:
            return { "K530_KNsml_HI_png", 121 };
        case 12:
            return { "ICON_53_wow_png", 135 };
        case 13:
            return { "ICON_54_flutter_png", 135 };
        case 15:
            return { "ICON_61_fdbk_png", 135 };
        case 16:
            return { "ICON_62_ofst_png", 135 };
        case 17:
            return { "ICON_63_mix_png", 135 };
        case 21:
            return { "K530_SWITCH_png", 2 };
        case 22:
            return { "ICON_51_WF_SLDR_png", 3 };
        case 23:
            return { "K530_KNsmlFX1_png", 121 };
        case 24:
            return { "K530_KNsmlFX2_png", 121 };
        case 25:
            return { "K530_KNsmlFX3_png", 121 };
        case 26:
            return { "K530_KNsmlFX4_png", 121 };
        case 27:
            return { "K530_SWITCH_FX_png", 2 };
        case 28:
            return { "SLD_04_stereo_png", 3 };
        default:
            return { nullptr, 0 };
    }
}

// These styles are built from one picture per position instead of a film strip.
bool isSelectorStyle (int style)
{
    return style == 14 || style == 18 || style == 19 || style == 20;
}

} // namespace

SliderLAF::SliderLAF (int styleToUse, int modeToUse)
    : mode (modeToUse)
    , style (styleToUse)
{
    loadImages (style);
}

SliderLAF::~SliderLAF()
{
    // Normally the slider goes first; one that outlives its look must forget it.
    if (auto* s = slider.getComponent())
    {
        s->removeListener (this);
        s->removeMouseListener (this);
        s->removeKeyListener (this);
        // The callback captures this object, so a slider that lives on must not keep it.
        s->onDragStart = nullptr;

        if (auto* label = valueLabel.getComponent())
            label->removeListener (this);

        if (&s->getLookAndFeel() == this)
            s->setLookAndFeel (nullptr);
    }
}

// Maps a position, which is the slider's whole value, to its index in the picture and zone arrays.
// For style 14 the value 1 lives in slot 2 and the value 2 in slot 4, so a value must go through
// this table before it is used as an index.
juce::Array<int> SliderLAF::positionSlots() const
{
    switch (style)
    {
        case 14:
            return { 0, 2, 4 };
        case 18:
            return { 0, 2 };
        case 19:
        case 20:
            return { 0, 1 };
        default:
            return {};
    }
}

void SliderLAF::loadImages (int styleToLoad)
{
    // A reload replaces the pictures rather than piling new ones in front of the old.
    if (isSelectorStyle (styleToLoad))
    {
        const char* names[3] = {};

        switch (styleToLoad)
        {
            case 14:
            {
                const auto* led = colourBlindVariant != 0 ? "K530_LED_L_CB_BTN_png" : "K530_LED_L_BTN_png";
                names[0] = names[1] = names[2] = led;
                for (auto slot : positionSlots())
                    offImages[(size_t) slot].setSource ("K530_LED_L_BTN_OFF_png");
                break;
            }
            case 18:
                names[0] = "K530_BTN_TAPE_png";
                names[1] = "K530_BTN_THRU_png";
                break;
            case 19:
                names[0] = "K530_BTN_15_png";
                names[1] = "K530_BTN_30_png";
                break;
            // Style 20 is the one selector style left for this branch.
            default:
                names[0] = "K530_BTN_900_png";
                names[1] = "K530_BTN_456_png";
                break;
        }

        const auto slots = positionSlots();

        // Each button picture is a two-frame strip: its top half unlit, its bottom half lit.
        for (int i = 0; i < slots.size(); ++i)
            positionPictures[(size_t) slots[i]].setSource (names[i], 2);

        frameCount = styleToLoad == 14 ? 3 : 2;
        return;
    }

    const auto strip = filmStripFor (styleToLoad);

    // A style without a strip leaves the current pictures and frame count as they are.
    if (strip.name == nullptr)
        return;

    frameCount = strip.frames;
    filmStrip.setSource (strip.name, frameCount);

    // Only this style gets an overlay; drawRotarySlider() lays it over the knob while the value is
    // zero.
    if (styleToLoad == 9)
        overlayImage.setSource ("K530_KNsml_SCREW_OVERLAP_png");
}

// Zero for a centre or draw size keeps the value already stored instead of resetting it. The sizes
// are pixels, but the centres are fractions, as placePicture() multiplies them by a size.
void SliderLAF::setImageBounds (float w, float h, float drawW, float drawH, float newCentreX,
                                float newCentreY)
{
    imageWidth = w;
    imageHeight = h;

    if (newCentreX > 0.0f)
        centreX = newCentreX;
    if (newCentreY > 0.0f)
        centreY = newCentreY;
    if (drawW > 0.0f)
        drawWidth = drawW;
    if (drawH > 0.0f)
        drawHeight = drawH;

    needsAttach = true;
}

void SliderLAF::setInactive (bool shouldBeInactive)
{
    inactive = shouldBeInactive ? 1 : 0;
    repaintSlider();
}

// Runs from the first draw and again after each setImageBounds(), so a listener is removed before
// it is added and stays registered once.
void SliderLAF::attachTo (juce::Slider& s)
{
    // Called for its side effect: it sizes valueFont, which createSliderTextBox() gives to a new
    // label.
    getSliderLayout (s);
    slider = &s;
    s.removeListener (this);
    s.addListener (this);
    // Events from child components such as the value label are wanted too, so that hovering over
    // the label also keeps it shown.
    s.addMouseListener (this, true);
    s.removeKeyListener (this);
    s.addKeyListener (this);

    if (mode == 1 || mode == 2)
    {
        // The framework starts a drag before it calls onDragStart, so a selector disabled only
        // there would still move with its first gesture: it is disabled here at once.
        s.onDragStart = [this]
        {
            if (isAttached())
                slider->setEnabled (false);
        };
        // Dragging is now off for the framework; clicks change the value through mouseDown() here,
        // which sets it directly.
        s.setEnabled (false);

        if (auto* label = valueLabel.getComponent())
            label->setVisible (false);
    }
    else
    {
        // The size given here is only nominal; getSliderLayout() decides where the box really
        // goes.
        s.setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int) imageWidth, (int) (imageHeight * 0.01f));
        // A text box made anew has no bounds until the slider lays out again.
        s.resized();
    }

    if (auto* label = valueLabel.getComponent())
    {
        if (mode == 3)
        {
            label->setVisible (false);
            // Needed for editorHidden(), which hides the label again after typing.
            label->addListener (this);
            // The double click opens the value editor in this mode, so it must not also reset the
            // value.
            s.setDoubleClickReturnValue (false, 0.0);
        }
        else
        {
            // Transparent but still visible to the framework: the fade timers bring it up by
            // changing its alpha.
            label->setAlpha (0.0f);
        }
    }
}

// The slider owns the returned label and may replace it, so only a weak pointer is kept and other
// methods check it before use.
juce::Label* SliderLAF::createSliderTextBox (juce::Slider& s)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (s);
    valueLabel = label;
    label->setJustificationType (juce::Justification::centred);
    label->setFont (valueFont);

    // Style 4 shows its value without a backing; the others put it on black at 60 percent opacity.
    const auto background = style == 4 ? juce::Colour (0x00000000) : juce::Colour (0x99000000);
    label->setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xFFFFFFFF));
    label->setColour (juce::Label::backgroundColourId, background);
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xFF000000));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    return label;
}

// The box scales with the parent, not with the knob. A parent 1000 wide gives a box of 160 by 22;
// on a 90 by 100 picture it starts at x = 45 - 80 = -35 and y = 88 - 11 = 77, so it can be wider
// than the knob itself.
juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider& s)
{
    // Before the slider has a parent there is nothing to size the box by; asking for the
    // monitor's width instead fails where there is no display.
    const auto* parent = s.getParentComponent();
    const auto parentWidth = parent != nullptr ? (float) parent->getWidth() : 0.0f;
    const auto boxHeight = (int) (parentWidth * 0.835f * 0.027f);
    const auto boxWidth = (int) (parentWidth * 0.16f);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, (int) imageWidth, (int) imageHeight };
    layout.textBoxBounds = { (int) (imageWidth * 0.5f) - boxWidth / 2,
                             (int) (imageHeight - parentWidth * 0.835f * 0.0135f) - boxHeight / 2, boxWidth,
                             boxHeight };
    // The text follows the box height, also for an open editor, which reads this font in
    // fillTextEditorBackground().
    valueFont.setHeight ((float) boxHeight * 0.8f);
    return layout;
}

// Paints no background; the call is used to keep the open editor centred and at the label's text
// size.
void SliderLAF::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& e)
{
    e.setJustification (juce::Justification::centred);

    const auto font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain)
                          .withHeight (juce::jlimit (0.1f, 10000.0f, valueFont.getHeight()))
                          .withHorizontalScale (valueFont.getHorizontalScale());

    // Applying a font repaints the editor; applied at every paint it would never rest.
    if (e.getFont() != font)
        e.applyFontToAllText (font);
}

//==================================================================================================
void SliderLAF::mouseDown (const juce::MouseEvent& e)
{
    if (! isAttached())
        return;

    auto& s = *slider;
    const auto left = e.mods.isLeftButtonDown(), right = e.mods.isRightButtonDown();

    // The last argument is the modifier that swaps the drag mode. A left drag needs Ctrl for it,
    // while a right drag carries its own modifier and swaps at once.
    if (left || right)
        s.setVelocityModeParameters (0.01, 0, 0.1, true,
                                     left ? juce::ModifierKeys::ctrlModifier
                                          : juce::ModifierKeys::rightButtonModifier);

    if (mode == 2)
        stepIcon (s, e);
    else if (mode == 1)
        clickSelector (s, e);
}

// With a range of 0 to 2, left clicks run 0, 1, 2, 0 and right clicks run 2, 1, 0, 2. A range up
// to 3 lets left clicks reach 3, but a right click at 0 still goes to 2.
void SliderLAF::stepIcon (juce::Slider& s, const juce::MouseEvent& e)
{
    const auto v = (int) s.getValue();
    // A step past the end of the slider's range wraps to 0 at once: the slider would hold the
    // clamped value, and the icon would stick at its last position.
    const auto canStepUp = v < 3 && v + 1 <= (int) s.getMaximum();

    if (e.mods.isLeftButtonDown())
        s.setValue (canStepUp ? v + 1 : 0, juce::sendNotification);
    else if (e.mods.isRightButtonDown())
        s.setValue (v > 3 ? 0 : (v - 1 < 0 ? 2 : v - 1), juce::sendNotification);
}

void SliderLAF::clickSelector (juce::Slider& s, const juce::MouseEvent& e)
{
    if (! isSelectorStyle (style))
        return;

    // Exactly one mouse button and no key, as the mouse source sees it.
    const auto mods = e.source.getCurrentModifiers();
    const auto leftOnly = mods == juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto rightOnly = mods == juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    if (! (leftOnly || rightOnly))
        return;

    // The zones are recomputed from the current image size, so the click is judged by the same
    // areas that drawSelector() paints.
    updatePositionZones();
    // The event may come from a child component, so its position is converted to the slider's
    // coordinates first.
    const auto p = s.getLocalPoint (e.eventComponent, e.mouseDownPosition).roundToInt().toFloat();
    const auto in = [this, p] (int slot) { return positionZones[(size_t) slot].contains (p); };
    const auto value = s.getValue();

    if (style == 14)
    {
        if (leftOnly)
        {
            if (in (0))
                s.setValue (0.0, juce::sendNotificationAsync);
            else if (in (2))
                s.setValue (1.0, juce::sendNotificationAsync);
            else if (in (4))
                s.setValue (2.0, juce::sendNotificationAsync);
        }
        else
        {
            // A right click ignores where it lands and cycles 0, 1, 2, 0.
            s.setValue (value + 1.0 > 2.0 ? 0.0 : value + 1.0, juce::sendNotificationAsync);
        }
        return;
    }

    // With two positions, a left click outside the first zone selects the second. A right click
    // swaps them, and any value other than 0 goes to 0.
    if (leftOnly)
        s.setValue (in (0) ? 0.0 : 1.0, juce::sendNotificationAsync);
    else
        s.setValue (value == 0.0 ? 1.0 : 0.0, juce::sendNotificationAsync);
}

void SliderLAF::mouseEnter (const juce::MouseEvent&)
{
    if (mode == 3)
        return;

    // A running fade-out would pull the alpha down while the fade-in raises it.
    stopTimer (fadeOutTimer);
    startTimer (fadeInTimer, fadeInIntervalMs);
}

void SliderLAF::mouseMove (const juce::MouseEvent& e)
{
    // Once the fade-in has ended, a move starts it again, which also cancels a fade-out that began
    // while the pointer was still over the slider.
    if (mode != 3 && ! isTimerRunning (fadeInTimer))
        mouseEnter (e);
}

void SliderLAF::mouseExit (const juce::MouseEvent&)
{
    // The label does not fade at once: the wait timer first checks that nobody is holding the knob
    // or typing.
    if (mode != 3)
        startTimer (fadeWaitTimer, fadeWaitMs);
}

void SliderLAF::mouseDoubleClick (const juce::MouseEvent&)
{
    if (mode != 3)
        return;

    if (auto* label = valueLabel.getComponent())
    {
        label->setVisible (true);
        label->showEditor();
    }
}

void SliderLAF::editorHidden (juce::Label*, juce::TextEditor&)
{
    if (mode == 3)
        if (auto* label = valueLabel.getComponent())
            label->setVisible (false);
}

void SliderLAF::timerCallback (int timerID)
{
    auto* label = valueLabel.getComponent();

    if (! isAttached() || label == nullptr)
        return;

    // A faded label must not catch the click meant for the knob under it.
    label->setEditable (label->getAlpha() >= 0.01f, false, false);

    if (timerID == fadeInTimer)
    {
        // A component's alpha stays between 0 and 1, so from a hidden label five ticks of 0.2
        // reach the end.
        label->setAlpha (label->getAlpha() + 0.2f);

        if (label->getAlpha() >= 1.0f)
            stopTimer (fadeInTimer);
    }
    else if (timerID == fadeOutTimer)
    {
        label->setAlpha (label->getAlpha() - 0.1f);

        if (label->getAlpha() <= 0.0f)
        {
            stopTimer (fadeOutTimer);
            // True discards what was typed, so a label that has faded away does not change the
            // value.
            label->hideEditor (true);
        }
    }
    else if (timerID == fadeWaitTimer)
    {
        // A knob still held or a value being typed keeps its label; the check repeats.
        if (slider->isMouseButtonDown() || label->isMouseButtonDown() || label->isBeingEdited())
            return;

        stopTimer (fadeWaitTimer);
        startTimer (fadeOutTimer, fadeOutIntervalMs);
    }
}

// Computes drawRect from the strip's own proportions; a drawHeight only helps to derive a missing
// vertical centre and does not stretch the picture.
void SliderLAF::placePicture()
{
    // Not-a-number marks an unknown aspect, and it spreads through the arithmetic below into the
    // rectangle.
    auto aspect = std::numeric_limits<float>::quiet_NaN();
    const auto frame = filmStrip.getFrameBounds();

    if (frame.getWidth() > 0)
        aspect = (float) frame.getHeight() / (float) frame.getWidth();

    if (centreX > 0.0f || centreY > 0.0f || drawWidth > 0.0f || drawHeight > 0.0f)
    {
        const auto width = drawWidth;
        const auto height = aspect * drawWidth;

        // The derived centre is stored, so later draws find it set and do not derive it again.
        if (centreX == 0.0f && imageWidth > 0.0f)
            centreX = (drawWidth * 0.5f) / imageWidth;
        // Kept only when it is a number: a missing picture must not spoil later draws.
        if (centreY == 0.0f && height > 0.0f)
            centreY = (drawHeight * 0.5f) / height;

        // centreX is a fraction of the image width, centreY one of the drawn height. With a width
        // of 100 and a 60 by 60 picture, centres of 0.5 and 0.8 give left = 50 - 30 = 20 and top =
        // 48 - 30 = 18.
        drawRect = { centreX * imageWidth - width * 0.5f, centreY * height - height * 0.5f, width, height };
    }
    else
    {
        drawRect = { 0.0f, 0.0f, imageWidth, aspect * imageWidth };
    }
}

void SliderLAF::drawFrame (juce::Graphics& g, int index)
{
    // A missing picture, or an area computed from one, draws nothing.
    filmStrip.drawFrame (g, index, drawRect);
}

void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                  juce::Slider& s)
{
    if (needsAttach)
    {
        attachTo (s);
        needsAttach = false;
    }

    // Selector styles have no film strip and end up with an empty rectangle here; they draw into
    // their position zones instead.
    if (! filmStrip.isValid())
        drawRect = {};
    else
        placePicture();

    // Scaling by one less than the count puts the last frame at position 1: with 151 frames, 0.5
    // gives 75 and 1.0 gives 150.
    const auto filmIndex = (int) std::roundf ((float) (frameCount - 1) * sliderPos);

    if (mode == 2)
    {
        // The value itself is the frame number here, not the slider's proportional position.
        const auto value = s.getValue();
        // Truncation toward zero: -0.5 is frame 0, -1 is outside.
        if (value > -1.0 && value < (double) filmStrip.getNumFrames())
            drawFrame (g, (int) value);
    }
    else if (mode == 3)
    {
        if (valueLabel != nullptr)
            drawFrame (g, filmIndex);
    }
    else if (mode == 1 && isSelectorStyle (style))
    {
        drawSelector (g, s);
    }
    else
    {
        drawFrame (g, filmIndex);
    }

    // Rounding to four decimals treats 0.00004 as zero, so tiny remainders still show the overlay.
    if (std::round (s.getValue() * 10000.0) / 10000.0 == 0.0)
        overlayImage.draw (g, drawRect);
}

// Divides the image among the positions: styles 14 and 18 stack them, the other selectors put them
// side by side. At a height of 90, style 14 gets zones starting at 0, 30 and 60. The indices
// written must be those that positionSlots() returns.
void SliderLAF::updatePositionZones()
{
    const auto w = imageWidth, h = imageHeight;

    if (style == 14)
    {
        positionZones[0] = { 0.0f, 0.0f, w, h / 3.0f };
        positionZones[2] = { 0.0f, h / 3.0f, w, h / 3.0f };
        positionZones[4] = { 0.0f, 2.0f * h / 3.0f, w, h / 3.0f };
    }
    else if (style == 18)
    {
        positionZones[0] = { 0.0f, 0.0f, w, h / 2.0f };
        positionZones[2] = { 0.0f, h / 2.0f, w, h / 2.0f };
    }
    else
    {
        positionZones[0] = { 0.0f, 0.0f, w / 2.0f, h };
        positionZones[1] = { w / 2.0f, 0.0f, w / 2.0f, h };
    }
}

void SliderLAF::drawSelector (juce::Graphics& g, const juce::Slider& s)
{
    updatePositionZones();
    const auto value = s.getValue();
    const auto slots = positionSlots();

    // Truncation toward zero: values just below 0 still count as position 0.
    if (value <= -1.0 || value >= (double) slots.size())
    {
        if (style == 14 && inactive != 0)
            for (auto slot : slots)
                offImages[(size_t) slot].draw (g, positionZones[(size_t) slot]);
        return;
    }

    const auto position = (int) value;

    if (style == 14 && inactive != 0)
    {
        for (auto slot : slots)
            offImages[(size_t) slot].draw (g, positionZones[(size_t) slot]);
        return;
    }

    // Every position is painted unlit first, then the chosen one is painted lit over it. An
    // inactive selector stops after the first step.
    for (auto slot : slots)
        positionPictures[(size_t) slot].drawFrame (g, 0, positionZones[(size_t) slot]);

    if (inactive == 0)
    {
        // For style 14, value 1 is table entry 1, which is slot 2, the middle zone.
        const auto lit = slots[position];
        positionPictures[(size_t) lit].drawFrame (g, 1, positionZones[(size_t) lit]);
    }
}

void SliderLAF::repaintSlider()
{
    if (isAttached())
        slider->repaint();
}
} // namespace LAFs
