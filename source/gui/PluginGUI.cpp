/*
 * Stacks the deck, main and lower bar sections under a top strip and draws what lies around or
 * over them. The constructor turns the stored expand states into the processor's design height;
 * resized(), paint() and paintOverChildren() then convert design units to pixels with it, so their
 * offsets have to change together. PluginEditor also listens to the expand buttons and carries out
 * the change of layout. A timer polls Ctrl and Alt to switch single knobs off and on again.
 */
#include "PluginGUI.h"

#include "DesignGrid.h"
#include "Layout.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

namespace
{
// A stored expand state: 1 collapsed, 2 expanded; 0 or a missing key keeps the default.
bool expandStateFrom (const juce::var& stored, bool byDefault)
{
    // Subtracting one turns 1 into 0 (collapsed) and 2 into 1 (expanded). A missing key converts
    // to 0 and ends as -1, the case for the default.
    const auto v = (float) (int) stored - 1.0f;
    return v == -1.0f ? byDefault : v != 0.0f;
}
} // namespace

PluginGUI::PluginGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
    , fxGUI (p)
    , mainGUI (p)
    , barGUI (p)
    , hissLampImage ("K530_X_overlay_HISS_png")
    , hissSlider (ParamIDs::hiss)
    , topStripImage ("_K530_background_bar_png")
    , woodStripImage ("_K530_background_main_woodbar_png")
{
    if (processor.valueTreeState.getParameter (ParamIDs::hiss) != nullptr)
        hissAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor.valueTreeState, ParamIDs::hiss, hissSlider);

    // The knobs that the modifier keys can switch off. The pointers refer to members of this
    // object and its sections, so they stay valid as long as it does.
    suspendableControls = { &barGUI.wowSlider,
                            &barGUI.flutterSlider,
                            &barGUI.loFiRangeSlider,
                            &barGUI.delayHighPassSlider,
                            &barGUI.delayLowPassSlider,
                            &barGUI.delayFeedbackSlider,
                            &barGUI.delayOffsetSlider,
                            &barGUI.delayBlendSlider,
                            &mainGUI.lowShelfGainSlider,
                            &mainGUI.highShelfGainSlider,
                            &mainGUI.lowBiasSlider,
                            &mainGUI.highBiasSlider,
                            &hissSlider };

    addAndMakeVisible (fxGUI);
    addAndMakeVisible (mainGUI);
    addAndMakeVisible (barGUI);

    startTimer (suspensionTimer, suspensionIntervalMs);
    // One pass right away, so a knob left switched off in the processor is enabled again without
    // waiting for the first interval, provided neither key is held.
    timerCallback (suspensionTimer);

    const auto deck =
        expandStateFrom (processor.getExtraProperty (StateKeys::expandDeck, StateKeys::extraType), true);
    const auto bar =
        expandStateFrom (processor.getExtraProperty (StateKeys::expandLowerBar, StateKeys::extraType), false);
    fxExpandButton.setToggleState (deck, juce::dontSendNotification);
    lowBarExpandButton.setToggleState (bar, juce::dontSendNotification);
    // Must be set here: PluginEditor sizes its window from this value as soon as this constructor
    // has returned.
    processor.editorDesignHeight = designHeightFor (deck, bar);

    setUpButton (fxExpandButton, fxExpandButtonLAF);
    setUpButton (lowBarExpandButton, lowBarExpandButtonLAF);
    setUpSlider (hissSlider, hissSliderLAF);

    // fxGUI only borrows these sliders; mainGUI owns them.
    fxGUI.ipsSwitchSlider = &mainGUI.tapeSpeedSlider;
    mainGUI.tapeSpeedSlider.addListener (this);
    // Listeners hear later changes only, so the switch is matched to the slider's present value by
    // hand.
    mirrorIpsSwitch();
    fxGUI.tapeSwitchSlider = &mainGUI.tapeModeSlider;
}

PluginGUI::~PluginGUI()
{
    stopTimer (suspensionTimer);
    mainGUI.tapeSpeedSlider.removeListener (this);
    hissAttachment.reset();
    hissSlider.setLookAndFeel (nullptr);
    fxExpandButton.setLookAndFeel (nullptr);
    lowBarExpandButton.setLookAndFeel (nullptr);
}

float PluginGUI::designHeightFor (bool deckExpanded, bool lowerBarExpanded) noexcept
{
    namespace e = layout::editor;
    // The bottom is filled in both cases, by the lower bar or by the thinner wood strip, while a
    // collapsed deck adds nothing.
    return e::topRowHeight + (deckExpanded ? e::fxSectionHeight : 0.0f) + e::mainSectionHeight +
           (lowerBarExpanded ? e::lowBarHeight : e::woodBarHeight);
}

void PluginGUI::setUpButton (juce::Button& button, LAFs::ButtonLAF& look)
{
    // The button has to flip itself before listeners are told, because
    // PluginEditor::buttonClicked() reads the toggle state as the new one.
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    addAndMakeVisible (button);
    button.addListener (this);
}

void PluginGUI::setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setLookAndFeel (&look);
    slider.addListener (this);
    addAndMakeVisible (slider);
}

void PluginGUI::resized()
{
    const auto W = (float) getWidth(), Hp = (float) getHeight();
    const auto H = processor.editorDesignHeight.load();
    // Used as a factor: an expanded deck pushes everything below it down by 330 units, a collapsed
    // one by none. At one pixel per unit the main section starts at 356 or 26, and the lower bar
    // at 610 or 280.
    const auto fx = fxExpandButton.getToggleState() ? 1.0f : 0.0f;
    const auto low = lowBarExpandButton.getToggleState();
    const auto Wd = (double) W, Hpd = (double) Hp, Hd = (double) H;

    // Shown or hidden first: a section lays out its pictures for the screen only when shown.
    fxGUI.setVisible (fx != 0.0f);
    fxGUI.setBounds (0, (int) (Hp * 25.0f / H), getWidth(), (int) (Hp * 330.0f / H));
    mainGUI.setVisible (true);
    mainGUI.setBounds (0, (int) (Hp * (330.0f * fx + 26.0f) / H), getWidth(), (int) (Hpd * 255.0 / Hd));
    barGUI.setVisible (low);
    barGUI.setBounds (0, (int) (Hpd * (330.0 * (double) fx + 25.0 + 255.0) / Hd), getWidth(),
                      (int) (Hp * 177.0f / H));

    const auto mainWidth = (float) mainGUI.getWidth(), mainTop = (float) mainGUI.getY();
    // Sized from the width alone, so the buttons keep their shape whichever sections are open. A
    // window 784 wide gives 19 x 15 pixels after truncation.
    const auto buttonWidth = (int) (W * 0.025f), buttonHeight = (int) (W * 0.025f * 0.79f);
    fxExpandButton.setBounds ((int) (mainWidth * 0.495f), (int) (mainTop + mainWidth * 0.004f), buttonWidth,
                              buttonHeight);
    lowBarExpandButton.setBounds ((int) (mainWidth * 0.495f), (int) (Hpd - Wd * 0.025 * 0.79 * 1.1),
                                  buttonWidth, buttonHeight);
    fxExpandButtonLAF.setImageBounds ((float) buttonWidth, (float) buttonHeight);
    lowBarExpandButtonLAF.setImageBounds ((float) buttonWidth, (float) buttonHeight);

    // The hiss knob is a child of this component, not of mainGUI, so it has to follow the deck
    // offset itself.
    hissSlider.setBounds ((int) (Wd * 606.25 / 784.0), (int) (Hp * (330.0f * fx + 258.0f) / H),
                          (int) (W * 46.5f / 784.0f), (int) (Hp * 35.0f / H));
    hissSliderLAF.setImageBounds ((float) hissSlider.getWidth(), (float) hissSlider.getHeight(),
                                  W * 17.0f / 784.0f, Hp * 17.0f / H, 0.5f);
}

void PluginGUI::paint (juce::Graphics& g)
{
    const auto W = getWidth(), Hp = getHeight();

    topStripImage.draw (g, juce::Rectangle<int> (0, 0, W, grid::heightAtWidth (topStripImage, W)).toFloat());

    // With the lower bar open, barGUI takes up this space and the strip is left out.
    if (! lowBarExpandButton.getToggleState())
    {
        const auto top = (int) ((float) Hp - (float) Hp * 20.0f / processor.editorDesignHeight.load());
        woodStripImage.draw (
            g, juce::Rectangle<int> (0, top, W, grid::heightAtWidth (woodStripImage, W)).toFloat());
    }
}

void PluginGUI::paintOverChildren (juce::Graphics& g)
{
    // At zero the lamp is dark and nothing is drawn. hissLampArea keeps its last value, so
    // sliderValueChanged() can still repaint the spot where the lamp was.
    if (hissSlider.getValue() <= 0.0)
        return;

    const auto W = getWidth(), Hp = getHeight();
    const auto H = processor.editorDesignHeight.load();
    const auto fx = fxExpandButton.getToggleState() ? 1.0f : 0.0f;
    // The lamp's x and size are given in half units: 1244 * 0.5 is 622 of 784, so a window 784
    // wide puts it at x = 622 with a width of 15.
    hissLampArea = { (float) (W * 1244) * 0.5f / 784.0f, (float) Hp * (251.0f + 330.0f * fx) / H,
                     (float) (W * 30) * 0.5f / 784.0f, (float) (Hp * 13) * 0.5f / H };

    hissLampImage.draw (g, hissLampArea);
}

void PluginGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &hissSlider)
    {
        // Before the first lamp is drawn, its area is not known yet.
        if (hissLampArea.isEmpty())
            repaint();
        else
            repaint (hissLampArea.toNearestInt());
    }
    else if (slider == &mainGUI.tapeSpeedSlider)
    {
        mirrorIpsSwitch();
    }
}

void PluginGUI::mirrorIpsSwitch()
{
    // The switch picture is on while the tape speed slider stands at 0 and off at other values.
    fxGUI.ipsArea.setToggleState (mainGUI.tapeSpeedSlider.getValue() == 0.0, juce::sendNotification);
    repaint();
}

void PluginGUI::timerCallback (int timerID)
{
    if (timerID != suspensionTimer)
        return;

    // Both helpers take a pair, and here each knob is paired with itself. Suspending needs Ctrl
    // and Alt together and resuming needs both released, so the two loops can't undo each other;
    // with just one key held, nothing changes.
    for (auto* control : suspendableControls)
        suspendControlPair (*control, *control);

    for (auto* control : suspendableControls)
        resumeControlPair (*control, *control);
}

void PluginGUI::suspendControlPair (juce::Slider& a, juce::Slider& b)
{
    const auto modifiers = juce::ModifierKeys::currentModifiers;

    if (! (modifiers.isCtrlDown() && modifiers.isAltDown()))
        return;
    if (! (a.isMouseOverOrDragging() || b.isMouseOverOrDragging()))
        return;
    // Skips knobs that are already off, so holding the keys doesn't repeat the work at each tick.
    if (! (processor.isControlEnabled (a.getName()) || processor.isControlEnabled (b.getName())))
        return;

    processor.setControlEnabled (a.getName(), 0);
    processor.setControlEnabled (b.getName(), 0);

    for (auto* slider : { &a, &b })
    {
        slider->setAlpha (0.5f);
        slider->setEnabled (false);
        slider->repaint();
    }
}

void PluginGUI::resumeControlPair (juce::Slider& a, juce::Slider& b)
{
    const auto modifiers = juce::ModifierKeys::currentModifiers;

    // The mouse position plays no part here: releasing both keys brings back all suspended knobs,
    // wherever the pointer is.
    if (modifiers.isCtrlDown() || modifiers.isAltDown())
        return;
    if (processor.isControlEnabled (a.getName()) && processor.isControlEnabled (b.getName()))
        return;

    processor.setControlEnabled (a.getName(), 1);
    processor.setControlEnabled (b.getName(), 1);

    for (auto* slider : { &a, &b })
    {
        slider->setAlpha (1.0f);
        slider->setEnabled (true);
        slider->repaint();
    }
}
