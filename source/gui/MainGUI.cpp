/*
 * Builds the main section, ties its controls to the processor's parameters and lays them out from
 * grid boxes. Values pass between controls and parameters through the attachments; the Link
 * button's state is kept in an extra property instead. A timer polls the processor for Bypass and
 * pending notices and marks the looks inactive to match. For layout, placeComponent turns grid
 * units into pixels, and placeSlider and placeButton then size the pictures from the bounds it has
 * just set.
 */
#include "MainGUI.h"

#include "DesignGrid.h"
#include "Layout.h"
#include "controls/ControlSetup.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

MainGUI::MainGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , backgroundImage ("_K530_background_main_png")
    , powerOffOverlay ("K530_X_overlay_VU_pwr_OFF_png")
    , processor (p)
    , bandPanels { { p, "Band 1" }, { p, "Band 2" }, { p, "Band 3" }, { p, "Band 4" }, { p, "Band 5" } }
    , bandSelector (ParamIDs::bandSelector)
    , leftMeter (
          p, [this] { return readInputPeakLeft(); }, [this] { return readOutputPeakLeft(); }, 0)
    , rightMeter (
          p, [this] { return readInputPeakRight(); }, [this] { return readOutputPeakRight(); }, 1)
    , responseDisplay (p)
    , sideChainRangeSlider (ParamIDs::sideChainGainRange)
    , inputSlider (ParamIDs::input)
    , outputSlider (ParamIDs::output)
    , linkButton (StateKeys::link)
    , gainReductionMeter ([this] { return readLimiterGainReduction(); })
    , lowShelfGainSlider (ParamIDs::lowShelfGain)
    , highShelfGainSlider (ParamIDs::highShelfGain)
    , lowBiasSlider (ParamIDs::lowBias)
    , highBiasSlider (ParamIDs::highBias)
    , tapeModeSlider (ParamIDs::tapeMode)
    , tapeFormulaSlider (ParamIDs::tapeFormula)
    , tapeSpeedSlider (ParamIDs::tapeSpeed)
    , shelfPositionSlider (ParamIDs::shelfPosition)
    , ioLinker (inputSlider, outputSlider)
    , biasLinker (lowBiasSlider, highBiasSlider)
    , shelfGainLinker (lowShelfGainSlider, highShelfGainSlider)
{
    lowShelfButton.setName (ParamIDs::lowShelfOn);
    highShelfButton.setName (ParamIDs::highShelfOn);
    lowBiasButton.setName (ParamIDs::lowBiasOn);
    highBiasButton.setName (ParamIDs::highBiasOn);
    // Each click flips it, so every notice is a change of the parameter's value.
    infoDumpButton.setClickingTogglesState (true);

    // JUCE's attachments give each control its parameter's current value, so this runs before the
    // timer callback and updateNeutralMarks, which read the sliders.
    makeAttachments();

    responseDisplay.bandSelector = &bandSelector;

    leftMeter.partnerRawInSwitch = &rightMeter.rawInSwitch;
    rightMeter.partnerRawInSwitch = &leftMeter.rawInSwitch;
    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);

    startTimer (noticeTimer, noticeIntervalMs);
    // Run once by hand, so the looks have the right inactive state before the first interval has
    // passed; a notice already pending is served here too.
    timerCallback (noticeTimer);

    restoreLink();

    setUpSlider (inputSlider, inputSliderLAF);
    setUpSlider (outputSlider, outputSliderLAF);
    setUpSlider (shelfPositionSlider, shelfPositionLAF);
    setUpButton (shelfUpperArea, clickAreaLAF);
    setUpButton (shelfLowerArea, clickAreaLAF);

    // The switches' pictures fill their bounds, but only the switch itself takes clicks.
    setUpSlider (lowShelfGainSlider, lowShelfGainLAF);
    lowShelfButton.hitFractions = { 0.3f, 0.0f, 0.8f, 1.0f };
    setUpButton (lowShelfButton, lowShelfButtonLAF);
    setUpSlider (highShelfGainSlider, highShelfGainLAF);
    highShelfButton.hitFractions = { 0.0f, 0.0f, 0.75f, 1.0f };
    setUpButton (highShelfButton, highShelfButtonLAF);
    lowBiasButton.hitFractions = { 0.3f, 0.0f, 0.8f, 1.0f };
    setUpButton (lowBiasButton, lowBiasButtonLAF);
    setUpSlider (lowBiasSlider, lowBiasLAF);
    highBiasButton.hitFractions = { 0.0f, 0.0f, 0.75f, 1.0f };
    setUpButton (highBiasButton, highBiasButtonLAF);
    setUpSlider (highBiasSlider, highBiasLAF);
    setUpSlider (tapeModeSlider, tapeModeLAF);
    setUpSlider (tapeFormulaSlider, tapeFormulaLAF);
    setUpSlider (tapeSpeedSlider, tapeSpeedLAF);

    // The attachments have already moved the gain and bias sliders, so the marks are set here
    // without waiting for a slider to change.
    updateNeutralMarks();
}

MainGUI::~MainGUI()
{
    stopTimer (noticeTimer);
    // The attachments refer to the controls and must go before them. Clearing them here makes this
    // independent of the order in which the members are declared.
    sliderAttachments.clear();
    buttonAttachments.clear();

    for (auto* slider :
         { &inputSlider, &outputSlider, &shelfPositionSlider, &lowShelfGainSlider, &highShelfGainSlider,
           &lowBiasSlider, &highBiasSlider, &tapeModeSlider, &tapeFormulaSlider, &tapeSpeedSlider })
        slider->setLookAndFeel (nullptr);

    for (juce::Button* button :
         { (juce::Button*) &linkButton, (juce::Button*) &shelfUpperArea, (juce::Button*) &shelfLowerArea,
           (juce::Button*) &lowShelfButton, (juce::Button*) &highShelfButton, (juce::Button*) &lowBiasButton,
           (juce::Button*) &highBiasButton })
        button->setLookAndFeel (nullptr);
}

//==================================================================================================
void MainGUI::makeAttachments()
{
    auto& state = processor.valueTreeState;
    const auto attachButton = [&] (juce::Button& button, const char* id)
    {
        // An ID unknown to the state leaves its control without an attachment and is not recorded
        // in attachedIDs, so isAttached answers false for it.
        if (state.getParameter (id) == nullptr)
            return;
        buttonAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, button));
        attachedIDs.add (id);
    };
    const auto attachSlider = [&] (juce::Slider& slider, const char* id)
    {
        if (state.getParameter (id) == nullptr)
            return;
        sliderAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, slider));
        attachedIDs.add (id);
    };

    attachButton (infoDumpButton, ParamIDs::infoDump);
    attachSlider (inputSlider, ParamIDs::input);
    attachSlider (outputSlider, ParamIDs::output);
    attachSlider (shelfPositionSlider, ParamIDs::shelfPosition);
    attachButton (lowShelfButton, ParamIDs::lowShelfOn);
    attachSlider (lowShelfGainSlider, ParamIDs::lowShelfGain);
    attachButton (highShelfButton, ParamIDs::highShelfOn);
    attachSlider (highShelfGainSlider, ParamIDs::highShelfGain);
    attachSlider (tapeSpeedSlider, ParamIDs::tapeSpeed);
    attachSlider (tapeModeSlider, ParamIDs::tapeMode);
    attachSlider (tapeFormulaSlider, ParamIDs::tapeFormula);
    attachButton (lowBiasButton, ParamIDs::lowBiasOn);
    attachSlider (lowBiasSlider, ParamIDs::lowBias);
    attachButton (highBiasButton, ParamIDs::highBiasOn);
    attachSlider (highBiasSlider, ParamIDs::highBias);
}

bool MainGUI::isAttached (const juce::String& parameterID) const
{
    return attachedIDs.contains (parameterID);
}

void MainGUI::restoreLink()
{
    // Stored as state + 1; a missing key (or 0) means linked.
    auto v = (int) ((double) (int) processor.getExtraProperty (StateKeys::link, StateKeys::extraType) - 1.0);
    // Stored 2 gives 1, linked; stored 1 gives 0, unlinked; stored 0 gives -1, which becomes 1.
    if (v == -1)
        v = 1;

    // Restoring the state is not a user's change, so it sends nothing; buttonClicked would store
    // it again and request a notice.
    linkButton.setToggleState (v != 0, juce::dontSendNotification);
    setUpButton (linkButton, linkButtonLAF);
    ioLinker.setLinked (linkButton.getToggleState());
}

//==================================================================================================
float MainGUI::readInputPeakLeft()
{
    // The first index picks input (0) or output (1), the second the left (0) or right (1) channel.
    return processor.getPeakLevel (0, 0);
}
float MainGUI::readOutputPeakLeft()
{
    return processor.getPeakLevel (1, 0);
}
float MainGUI::readInputPeakRight()
{
    return processor.getPeakLevel (0, 1);
}
float MainGUI::readOutputPeakRight()
{
    return processor.getPeakLevel (1, 1);
}
float MainGUI::readLimiterGainReduction()
{
    return (float) processor.getGainReduction();
}

//==================================================================================================
void MainGUI::timerCallback (int timerID)
{
    if (timerID != noticeTimer)
        return;

    // exchange reads and clears the flag in one step, so a request made just afterwards waits for
    // the next tick, and several requests between two ticks become one click. triggerClick works
    // asynchronously: the button's flip, and through its attachment the parameter change, follow
    // from the message loop.
    if (processor.noticeRequested.exchange (false, std::memory_order_relaxed))
        infoDumpButton.triggerClick();

    const auto thru = (int) tapeModeSlider.getValue();
    const auto bypassed = (int) processor.bypass.load (std::memory_order_relaxed);

    // In THRU the speed and formula looks go inactive, but the look of the mode switch, which
    // leads back out of THRU, does not; Bypass makes all three inactive.
    tapeSpeedLAF.setInactive (thru != 0 || bypassed != 0);
    tapeFormulaLAF.setInactive (thru != 0 || bypassed != 0);
    tapeModeLAF.setInactive (bypassed != 0);

    for (auto* look :
         { &linkButtonLAF, &lowShelfButtonLAF, &highShelfButtonLAF, &lowBiasButtonLAF, &highBiasButtonLAF })
        look->setInactive (bypassed);
}

void MainGUI::buttonClicked (juce::Button* button)
{
    if (button == &linkButton)
    {
        const auto state = linkButton.getToggleState() ? 1 : 0;
        ioLinker.setLinked (state != 0);
        // The offset of 1 keeps 0 free to mean never stored: linked is written as 2 and unlinked
        // as 1, which restoreLink undoes.
        processor.setExtraProperty (state + 1, StateKeys::link, StateKeys::extraType);
        // The link has no attachment, so its change moves no parameter; the flag makes
        // timerCallback click infoDumpButton, whose attached parameter changes in its place.
        processor.noticeRequested.store (true, std::memory_order_relaxed);
    }
    else if (button == &shelfUpperArea)
    {
        // The slider's attachment carries this on to the parameter. Clicking the half already
        // selected does nothing, because JUCE's setValue notifies only on a change.
        shelfPositionSlider.setValue (1.0, juce::sendNotificationSync);
    }
    else if (button == &shelfLowerArea)
    {
        shelfPositionSlider.setValue (0.0, juce::sendNotificationSync);
    }
}

void MainGUI::sliderValueChanged (juce::Slider*)
{
    updateNeutralMarks();
}

void MainGUI::updateNeutralMarks()
{
    lowShelfButtonLAF.setLinkedValue (lowShelfGainSlider);
    highShelfButtonLAF.setLinkedValue (highShelfGainSlider);
    lowBiasButtonLAF.setLinkedValue (lowBiasSlider);
    highBiasButtonLAF.setLinkedValue (highBiasSlider);
}

//==================================================================================================
void MainGUI::setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    controls::setUpKnob (*this, slider, look, *this);
}

void MainGUI::setUpButton (juce::Button& button, LAFs::ButtonLAF& look)
{
    controls::setUpSwitch (*this, button, look, *this);
}

void MainGUI::placeComponent (float x, float y, float w, float h, juce::Component& component)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // The factor 0.5 turns grid units into design units, and the width divided by 784 turns those
    // into pixels. At 784 x 255 the input slider's box 481, 277, 160, 230 gives left 240 (from
    // 240.5), top 138 (from 138.5), width 80 and height 115.
    const auto left = (int) (x * 0.5f * W / layout::designWidth);
    const auto width = (int) (w * 0.5f * W / layout::designWidth);
    // The last division is in double here but in single precision above; near a whole pixel a
    // change of type may shift a control by one pixel.
    const auto top = (int) ((double) (y * 0.5f * H) / (double) designHeight);
    const auto height = (int) ((double) (h * 0.5f * H) / (double) designHeight);
    component.setBounds (left, top, width, height);
}

void MainGUI::placeSlider (float x, float y, float w, float h, juce::Slider& slider, LAFs::SliderLAF& look,
                           float imageW, float imageH, float centreX, float centreY)
{
    // Comes first, because the look and the drag sensitivity below use the slider's new pixel
    // size.
    placeComponent (x, y, w, h, slider);

    const auto W = (float) getWidth(), H = (float) getHeight();
    // The picture size is scaled from grid units to pixels, while the centre factors pass through
    // unchanged. At 784 x 255 the shelf position picture, 29.7 x 36.96, becomes 14.85 x 18.48.
    look.setImageBounds ((float) slider.getWidth(), (float) slider.getHeight(),
                         imageW * 0.5f * W / layout::designWidth, imageH * 0.5f * H / designHeight, centreX,
                         centreY);

    // The sensitivity is the drag length in pixels that covers the full range, so it grows with
    // the slider. A style 1 look on a slider 115 pixels high gives 149 (149.5 truncated). Style 1
    // is tested first, and sliders that match no case keep the sensitivity they had.
    const auto sliderHeight = (double) slider.getHeight();
    if (look.getStyle() == 1)
        slider.setMouseDragSensitivity ((int) (1.3 * sliderHeight));
    else if (&slider == &sideChainRangeSlider)
        slider.setMouseDragSensitivity ((int) (0.4 * sliderHeight));
    else if (&slider == &shelfPositionSlider)
        slider.setMouseDragSensitivity ((int) (0.8 * sliderHeight));
}

void MainGUI::placeButton (float x, float y, float w, float h, juce::Button& button, LAFs::ButtonLAF& look,
                           float imageW, float imageH, float centreX, float centreY)
{
    placeComponent (x, y, w, h, button);

    const auto W = (float) getWidth(), H = (float) getHeight();
    // Unlike in placeSlider, the centre values are scaled like lengths, so they are grid distances
    // here and not factors; the two kinds cannot be exchanged.
    const auto scaleX = 0.5f * W / layout::designWidth, scaleY = 0.5f * H / designHeight;
    look.setImageBounds ((float) button.getWidth(), (float) button.getHeight(), imageW * scaleX,
                         imageH * scaleY, centreX * scaleX, centreY * scaleY);
}

//==================================================================================================
void MainGUI::paint (juce::Graphics& g)
{
    grid::drawBackground (g, backgroundImage, getWidth());

    // JUCE paints child components after this returns, so the overlay covers the background but
    // lies under the controls and meters.
    if (processor.bypass.load (std::memory_order_relaxed) != 0.0f)
        powerOffOverlay.draw (g, getLocalBounds().toFloat());
}

void MainGUI::resized()
{
    // The picture's height follows from the width: one of 1568 x 510 is 255 high at width 784,
    // which covers a panel 255 high but not one of 256.
    setOpaque (grid::coversPanel (backgroundImage, getWidth(), getHeight()));
    backgroundImage.prepare (*this, grid::backgroundBox (backgroundImage, getWidth()));

    namespace box = layout::mainPanel;
    const auto place = [this] (const layout::Box& b, juce::Component& c)
    { placeComponent (b.x, b.y, b.w, b.h, c); };
    // Only the shelf position switch passes a picture placement; the rest leave all four values at
    // zero.
    const auto slider =
        [this] (const layout::Box& b, juce::Slider& s, LAFs::SliderLAF& look, layout::Placement picture = {})
    {
        placeSlider (b.x, b.y, b.w, b.h, s, look, picture.drawW, picture.drawH, picture.centreX,
                     picture.centreY);
    };
    const auto button = [this] (const layout::Box& b, juce::Button& bt, LAFs::ButtonLAF& look)
    { placeButton (b.x, b.y, b.w, b.h, bt, look); };

    place (box::leftMeter, leftMeter);
    place (box::rightMeter, rightMeter);
    button (box::linkButton, linkButton, linkButtonLAF);
    slider (box::inputSlider, inputSlider, inputSliderLAF);
    slider (box::outputSlider, outputSlider, outputSliderLAF);
    // The upper area covers grid rows 130 to 165 and the lower one 205 to 240, so both overlap the
    // slider, which covers 149 to 233. buttonClicked turns a click on them into position 1 or 0.
    button (box::shelfUpperArea, shelfUpperArea, clickAreaLAF);
    slider (box::shelfPositionSlider, shelfPositionSlider, shelfPositionLAF, box::shelfPositionPicture);
    button (box::shelfLowerArea, shelfLowerArea, clickAreaLAF);
    button (box::lowShelfButton, lowShelfButton, lowShelfButtonLAF);
    slider (box::lowShelfGainSlider, lowShelfGainSlider, lowShelfGainLAF);
    button (box::highShelfButton, highShelfButton, highShelfButtonLAF);
    slider (box::highShelfGainSlider, highShelfGainSlider, highShelfGainLAF);
    slider (box::tapeModeSlider, tapeModeSlider, tapeModeLAF);
    slider (box::tapeFormulaSlider, tapeFormulaSlider, tapeFormulaLAF);
    slider (box::tapeSpeedSlider, tapeSpeedSlider, tapeSpeedLAF);
    button (box::lowBiasButton, lowBiasButton, lowBiasButtonLAF);
    slider (box::lowBiasSlider, lowBiasSlider, lowBiasLAF);
    button (box::highBiasButton, highBiasButton, highBiasButtonLAF);
    slider (box::highBiasSlider, highBiasSlider, highBiasLAF);

    // The band group is laid out like the rest, though never shown.
    slider (box::bandSelector, bandSelector, bandSelectorLAF);
    place (box::responseDisplay, responseDisplay);
    slider (box::sideChainRangeSlider, sideChainRangeSlider, sideChainRangeLAF);
    button (box::rangeUpButton, rangeUpButton, clickAreaLAF);
    button (box::rangeDownButton, rangeDownButton, clickAreaLAF);
}
