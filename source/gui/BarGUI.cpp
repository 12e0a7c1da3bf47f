/*
 * Binds the bar's controls to the processor's parameters and keeps their looks in step with the
 * tape state. Each bound control carries its parameter's ID as its component name, and attach()
 * looks the parameter up by that name, so naming comes first, then attaching, then the set-up that
 * reads the toggle states. After that two timers poll the processor: one greys the section
 * switches, the other fades the veil that paintOverChildren() lays over everything. Clicks change
 * only looks and the mode slider here; the attachments carry values to the parameters.
 */
#include "BarGUI.h"

#include "DesignGrid.h"
#include "controls/ControlSetup.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

BarGUI::BarGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
    , barBackgroundImage ("_K530_background_lowfx_png")
    , loFiRangeSlider (ParamIDs::loFiRange)
    , modModeSlider (ParamIDs::modulationMode)
    , flutterSlider (ParamIDs::flutter)
    , wowSlider (ParamIDs::wow)
    , delaySpeedSlider (ParamIDs::delaySpeed)
    , delayFeedbackSlider (ParamIDs::delayFeedback)
    , delayOffsetSlider (ParamIDs::delayOffset)
    , delayBlendSlider (ParamIDs::delayBlend)
    , delayLowPassSlider (ParamIDs::delayLowPass)
    , delayHighPassSlider (ParamIDs::delayHighPass)
{
    // These names must be in place before the attach() calls below, which use them as parameter
    // IDs. The sliders already got theirs in the initialiser list.
    loFiButton.setName (ParamIDs::loFiOn);
    modulationButton.setName (ParamIDs::modulationOn);
    flangeButton.setName (ParamIDs::flangeOn);
    delayButton.setName (ParamIDs::delayOn);

    // An attachment copies the parameter's current value into its control as it is made. Attaching
    // before the set-up calls means that the synchronising calls to buttonClicked() see the stored
    // state rather than a default.
    modulationAttachment = attach<ButtonAttachment> (modulationButton);
    modModeAttachment = attach<SliderAttachment> (modModeSlider);
    wowAttachment = attach<SliderAttachment> (wowSlider);
    flutterAttachment = attach<SliderAttachment> (flutterSlider);
    flangeAttachment = attach<ButtonAttachment> (flangeButton);
    loFiAttachment = attach<ButtonAttachment> (loFiButton);
    loFiRangeAttachment = attach<SliderAttachment> (loFiRangeSlider);
    delayAttachment = attach<ButtonAttachment> (delayButton);
    delayFeedbackAttachment = attach<SliderAttachment> (delayFeedbackSlider);
    delayOffsetAttachment = attach<SliderAttachment> (delayOffsetSlider);
    delayBlendAttachment = attach<SliderAttachment> (delayBlendSlider);
    delaySpeedAttachment = attach<SliderAttachment> (delaySpeedSlider);
    delayLowPassAttachment = attach<SliderAttachment> (delayLowPassSlider);
    delayHighPassAttachment = attach<SliderAttachment> (delayHighPassSlider);

    setUpButton (modulationButton, modulationButtonLAF, true);

    setUpSlider (modModeSlider, modModeSliderLAF);
    // The two areas have no parameter of their own. They are plain click targets that move
    // modModeSlider, whose attachment then updates the parameter.
    setUpButton (modModeFastArea, hitAreaLAF, false);
    setUpButton (modModeSlowArea, hitAreaLAF, false);
    setUpSlider (flutterSlider, flutterSliderLAF);
    setUpSlider (wowSlider, wowSliderLAF);
    setUpButton (flangeButton, flangeButtonLAF, false);

    // The lamp and its label fill only the left part of the switch's box.
    loFiButton.hitFractions = { 0.0f, 0.0f, 0.6f, 1.0f };
    setUpButton (loFiButton, loFiButtonLAF, false);
    setUpSlider (loFiRangeSlider, loFiRangeSliderLAF);

    // The three LEDs stand at the left of the selector's box; the rest is engraving.
    delaySpeedSlider.hitMode = 1;
    delaySpeedSlider.hitRect = { 0.0f, 0.0f, 0.35f, 1.0f };
    setUpSlider (delaySpeedSlider, delaySpeedSliderLAF);
    setUpSlider (delayFeedbackSlider, delayFeedbackSliderLAF);
    setUpSlider (delayOffsetSlider, delayOffsetSliderLAF);
    setUpSlider (delayBlendSlider, delayBlendSliderLAF);
    setUpSlider (delayLowPassSlider, delayLowPassSliderLAF);
    setUpSlider (delayHighPassSlider, delayHighPassSliderLAF);

    setUpButton (delayButton, delayButtonLAF, true);

    startTimer (inactiveLookTimer, inactiveLookIntervalMs);
    startTimer (veilTimer, veilIntervalMs);

    // Runs one round by hand so that the section switches look right from the first paint, not
    // only after the first 200 ms tick.
    updateInactiveLooks();
    stepVeil();
    // A newly opened editor shows the veil at once, without fading.
    thruVeilAlpha = processor.tapeThru.load() == 1.0f ? veilMaximum : 0.0f;
}

BarGUI::~BarGUI()
{
    stopTimer (inactiveLookTimer);
    stopTimer (veilTimer);

    // Each attachment holds a reference to its control and listens to it, so all of them go while
    // the controls still exist. Resetting one that attach() left empty does nothing.
    modulationAttachment.reset();
    modModeAttachment.reset();
    wowAttachment.reset();
    flutterAttachment.reset();
    flangeAttachment.reset();
    loFiAttachment.reset();
    loFiRangeAttachment.reset();
    delayAttachment.reset();
    delayFeedbackAttachment.reset();
    delayOffsetAttachment.reset();
    delayBlendAttachment.reset();
    delaySpeedAttachment.reset();
    delayLowPassAttachment.reset();
    delayHighPassAttachment.reset();

    // The looks are members of this bar, and hitAreaLAF serves two buttons, so every child drops
    // its pointer before any look is destroyed.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

// Gives back an empty pointer when no parameter has the control's name; the control then still
// works on screen but is bound to nothing.
template<typename Attachment, typename Control>
std::unique_ptr<Attachment> BarGUI::attach (Control& control)
{
    if (processor.valueTreeState.getParameter (control.getName()) == nullptr)
        return {};

    return std::make_unique<Attachment> (processor.valueTreeState, control.getName(), control);
}

// With syncNow the click handler runs once without a click, so the controls that depend on a
// section switch start out with the look that fits its state. The modulation and delay switches
// ask for this because buttonClicked() has dependent looks to set for them.
void BarGUI::setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool syncNow)
{
    controls::setUpSwitch (*this, button, look, *this);

    if (syncNow)
        buttonClicked (&button);
}

void BarGUI::setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    controls::setUpKnob (*this, slider, look, *this);
}

//==================================================================================================
void BarGUI::paint (juce::Graphics& g)
{
    grid::drawBackground (g, barBackgroundImage, getWidth());
}

// Painting after the children lets the veil darken the controls as well as the background. Unlike
// the control boxes, the veil's box holds fractions of the bar's size, so it is multiplied by the
// width and height directly.
void BarGUI::paintOverChildren (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto& veil = layout::lowerBar::thruVeil;

    g.setColour (juce::Colours::black);
    // Has to follow setColour(), which would otherwise put back black's full opacity.
    g.setOpacity (thruVeilAlpha);
    g.fillRect (juce::Rectangle<float> (veil.x * w, veil.y * h, veil.w * w, veil.h * h));
}

void BarGUI::placeButton (const layout::Box& box, juce::Button& button, LAFs::ButtonLAF& look)
{
    button.setBounds (grid::place (box, getWidth(), getHeight(), designHeight));
    look.setImageBounds ((float) button.getWidth(), (float) button.getHeight());
}

// The picture's size is given apart from the slider's box, so the drawn part can differ from the
// area that takes the mouse. Most callers leave picture at its default; the mode switch and the
// two delay filters pass their own.
void BarGUI::placeSlider (const layout::Box& box, MSlider& slider, LAFs::SliderLAF& look,
                          const layout::Placement& picture)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    slider.setBounds (grid::place (box, getWidth(), getHeight(), designHeight));
    look.setImageBounds (
        (float) slider.getWidth(), (float) slider.getHeight(), (float) grid::scaleX (picture.drawW, w),
        (float) grid::scaleY (picture.drawH, h, designHeight), picture.centreX, picture.centreY);

    // A full-range drag covers twice the knob's height; the two-position mode switch needs less.
    const auto factor = &slider == &modModeSlider ? 0.8f : 2.0f;
    // At 50 pixels high, a knob needs a drag of 100 pixels for its full range and the mode switch
    // 40.
    slider.setMouseDragSensitivity ((int) (factor * (float) slider.getHeight()));
}

void BarGUI::resized()
{
    // An opaque component promises to fill all of its area, because JUCE then skips painting what
    // lies behind it. The background's box comes from the width alone, so coverage is checked
    // again at each new size.
    setOpaque (grid::coversPanel (barBackgroundImage, getWidth(), getHeight()));
    barBackgroundImage.prepare (*this, grid::backgroundBox (barBackgroundImage, getWidth()));

    namespace box = layout::lowerBar;

    placeButton (box::loFiButton, loFiButton, loFiButtonLAF);
    placeSlider (box::loFiRangeSlider, loFiRangeSlider, loFiRangeSliderLAF);
    placeButton (box::modulationButton, modulationButton, modulationButtonLAF);
    placeSlider (box::modModeSlider, modModeSlider, modModeSliderLAF, box::modModePicture);
    placeButton (box::modModeSlowArea, modModeSlowArea, hitAreaLAF);
    placeButton (box::modModeFastArea, modModeFastArea, hitAreaLAF);
    placeSlider (box::wowSlider, wowSlider, wowSliderLAF);
    placeSlider (box::flutterSlider, flutterSlider, flutterSliderLAF);
    placeButton (box::flangeButton, flangeButton, flangeButtonLAF);
    placeButton (box::delayButton, delayButton, delayButtonLAF);
    placeSlider (box::delayFeedbackSlider, delayFeedbackSlider, delayFeedbackSliderLAF);
    placeSlider (box::delayOffsetSlider, delayOffsetSlider, delayOffsetSliderLAF);
    placeSlider (box::delayBlendSlider, delayBlendSlider, delayBlendSliderLAF);
    placeSlider (box::delaySpeedSlider, delaySpeedSlider, delaySpeedSliderLAF);
    placeSlider (box::delayHighPassSlider, delayHighPassSlider, delayHighPassSliderLAF, box::screwPicture);
    placeSlider (box::delayLowPassSlider, delayLowPassSlider, delayLowPassSliderLAF, box::screwPicture);
}

//==================================================================================================
void BarGUI::buttonClicked (juce::Button* button)
{
    const auto tapeEngaged = processor.tapeThru.load() == 0.0f;

    if (button == &delayButton)
    {
        // With the tape engaged, switching the delay off greys the speed selector and switching it
        // on restores it. updateInactiveLooks() relies on this, as it leaves the selector alone
        // while the delay is off.
        delaySpeedSliderLAF.setInactive (! delayButton.getToggleState() && tapeEngaged);
        repaint();
    }
    else if (button == &modulationButton)
    {
        const auto off = ! modulationButton.getToggleState() && tapeEngaged;
        modModeSliderLAF.setInactive (off);
        flangeButtonLAF.setInactive (off ? 1 : 0);
        repaint();
    }
    else if (button == &modModeFastArea)
    {
        // The fast area stands for 0 and the slow one for 1. The slider moves at once, and its
        // listeners, the attachment among them, are told afterwards.
        modModeSlider.setValue (0.0, juce::sendNotificationAsync);
    }
    else if (button == &modModeSlowArea)
    {
        modModeSlider.setValue (1.0, juce::sendNotificationAsync);
    }
}

void BarGUI::timerCallback (int timerID)
{
    if (timerID == inactiveLookTimer)
        updateInactiveLooks();
    else if (timerID == veilTimer)
        stepVeil();
}

// The three section switches follow THRU and Bypass directly. The controls that depend on a
// section are touched only while that section is on: with modulation off and the tape running the
// flag is 0, and passing it on would light up the mode switch and flange button that
// buttonClicked() had greyed.
void BarGUI::updateInactiveLooks()
{
    const auto inactive = (int) processor.tapeThru.load() != 0 || (int) processor.bypass.load() != 0;
    const auto flag = inactive ? 1 : 0;

    loFiButtonLAF.setInactive (flag);
    modulationButtonLAF.setInactive (flag);

    if (modulationButton.getToggleState())
    {
        modModeSliderLAF.setInactive (inactive);
        flangeButtonLAF.setInactive (flag);
    }

    delayButtonLAF.setInactive (flag);

    if (delayButton.getToggleState())
        delaySpeedSliderLAF.setInactive (inactive);
}

// Moves the veil by 0.05 per tick, so a full fade between 0 and 0.4 takes about eight ticks, or
// 200 ms. Once the target is reached neither branch applies, and the timer goes on without causing
// repaints. A THRU value other than exactly 0 or 1 leaves the veil where it is.
void BarGUI::stepVeil()
{
    const auto thru = processor.tapeThru.load();

    // Against the float itself: the veil must come to rest once it is fully drawn.
    if (thru == 1.0f && thruVeilAlpha != veilMaximum)
    {
        // The limit returns veilMaximum itself, so the comparison above is certain to turn false
        // however the added steps were rounded. The fade-out ends on an exact 0 in the same way.
        thruVeilAlpha = (float) juce::jmin ((double) veilMaximum, (double) thruVeilAlpha + 0.05);
        repaint();
    }
    else if (thru == 0.0f && thruVeilAlpha != 0.0f)
    {
        thruVeilAlpha = (float) juce::jmax (0.0, (double) thruVeilAlpha - 0.05);
        repaint();
    }
}
