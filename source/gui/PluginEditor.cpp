#include "PluginEditor.h"

#include "DesignGrid.h"
#include "EmbeddedFonts.h"
#include "Layout.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

PluginEditor::PluginEditor (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
    , pluginGUI (p)
    , versionWindow (p)
    , bypassButton (ParamIDs::bypass)
    , polarityButton (ParamIDs::polarity)
    , hissDimButton (ParamIDs::hissDim)
    , widenerSlider (ParamIDs::widener)
    , presetPanel (p)
    , polarityAttachment (p.valueTreeState, ParamIDs::polarity, polarityButton)
    , bypassAttachment (p.valueTreeState, ParamIDs::bypass, bypassButton)
    , hissDimAttachment (p.valueTreeState, ParamIDs::hissDim, hissDimButton)
{
    if (p.valueTreeState.getParameter (ParamIDs::widener) != nullptr)
        widenerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            p.valueTreeState, ParamIDs::widener, widenerSlider);

    // Every text of the editor, the value labels included, is drawn in the embedded face.
    if (auto face = EmbeddedFonts::getMedium())
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (face);
        getLookAndFeel().setDefaultSansSerifTypeface (face);
    }

    pluginGUI.fxExpandButton.addListener (this);
    pluginGUI.lowBarExpandButton.addListener (this);

    setUpResizing();
    setUpButton (menuButton, menuButtonLAF, false);

    addAndMakeVisible (versionWindow);
    versionWindow.setVisible (false);

    startTimer (aboutTimer, 100);
    startTimer (refreshTimer, 50);

    pluginGUI.fxGUI.editorBypassButton = &bypassButton;
    setUpButton (bypassButton, bypassButtonLAF, true);
    setUpButton (polarityButton, polarityButtonLAF, false);
    setUpButton (hissDimButton, hissDimButtonLAF, false);
    setUpSlider (widenerSlider, widenerSliderLAF);

    addAndMakeVisible (presetPanel);

    setUpButton (abSwitchButton, abSwitchButtonLAF, false);
    setUpButton (abCopyButton, abCopyButtonLAF, false);
    abSwitchButton.setToggleState (processor.abActiveSlot != 0, juce::dontSendNotification);
    abCopyButtonLAF.setFrameSet (processor.abActiveSlot, processor.abActiveSlot != 0);

    setUpButton (sizeButton, sizeButtonLAF, false);

    processor.editorVersion =
        processor.getExtraProperty (StateKeys::version, StateKeys::extraType).toString();
    processor.setExtraProperty (ProductStrings::versionText, StateKeys::version, StateKeys::extraType);

    addMouseListener (this, true);
}

PluginEditor::~PluginEditor()
{
    stopTimer (aboutTimer);
    stopTimer (refreshTimer);
    stopTimer (repaintBurstTimer);
    removeMouseListener (this);
    pluginGUI.fxExpandButton.removeListener (this);
    pluginGUI.lowBarExpandButton.removeListener (this);
    widenerAttachment.reset();

    for (auto* button : { &menuButton, &bypassButton, &polarityButton, &hissDimButton, &abSwitchButton,
                          &abCopyButton, &sizeButton })
        button->setLookAndFeel (nullptr);

    widenerSlider.setLookAndFeel (nullptr);
}

float PluginEditor::designHeight() const
{
    return processor.editorDesignHeight.load();
}

//==================================================================================================
void PluginEditor::setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool syncNow)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    button.addListener (this);
    addAndMakeVisible (button);

    if (syncNow)
        buttonClicked (&button);
}

void PluginEditor::setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setLookAndFeel (&look);
    slider.addListener (this);
    addAndMakeVisible (slider);
}

void PluginEditor::placeButton (float x, float y, float w, float h, juce::Button& button,
                                LAFs::ButtonLAF& look, float imageW, float imageH, float centreX,
                                float centreY)
{
    const auto W = (float) getWidth(), Hp = (float) getHeight(), H = designHeight();
    button.setBounds (grid::place ({ x, y, w, h }, getWidth(), getHeight(), H));
    look.setImageBounds ((float) button.getWidth(), (float) button.getHeight(),
                         (float) grid::scaleX (imageW, W), (float) grid::scaleY (imageH, Hp, H),
                         (float) grid::scaleX (centreX, W), (float) grid::scaleY (centreY, Hp, H));
}

//==================================================================================================
void PluginEditor::storeWindowSize()
{
    processor.setExtraProperty (getWidth(), StateKeys::windowWidth, StateKeys::extraType);
    processor.setExtraProperty (getHeight(), StateKeys::windowHeight, StateKeys::extraType);
    processor.noticeRequested = true;
}

void PluginEditor::restoreWindowSize()
{
    const auto width = (float) processor.getExtraProperty (StateKeys::windowWidth, StateKeys::extraType);
    const auto height = (float) processor.getExtraProperty (StateKeys::windowHeight, StateKeys::extraType);

    if (width > 0.0f && height > 0.0f)
        setSize ((int) width, (int) height);
    else
        setSize ((int) layout::designWidth, (int) designHeight());

    repaint();
}

void PluginEditor::setUpResizing()
{
    restoreWindowSize();

    const auto H = designHeight();
    const auto minimumWidth = (int) layout::designWidth, minimumHeight = (int) H;
    getConstrainer()->setFixedAspectRatio ((double) layout::designWidth / (double) H);
    setResizable (true, true);

    // A screen too small for the minimum keeps the minimum; without a display only the minimum counts.
    auto maximumWidth = minimumWidth, maximumHeight = minimumHeight;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        maximumWidth = juce::jmax (minimumWidth, (int) (0.9 * display->userArea.getWidth()));
        maximumHeight = juce::jmax (minimumHeight, (int) (0.9 * display->userArea.getHeight()));
    }

    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    addAndMakeVisible (pluginGUI);

    // One pixel more first, so the layout runs even when the stored size equals the current one.
    setBounds (getX(), getY(), getWidth() + 1, getHeight() + 1);
    restoreWindowSize();
}

void PluginEditor::setMainControlsVisible (bool show)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &menuButton, &pluginGUI, &bypassButton, &polarityButton, &presetPanel, &abSwitchButton,
             &abCopyButton, &sizeButton })
        c->setVisible (show);

    const auto* input = processor.getBus (true, 0);
    widenerSlider.setVisible (show && input != nullptr && input->getNumberOfChannels() > 1);
}

//==================================================================================================
void PluginEditor::resized()
{
    const auto W = getWidth(), Hp = getHeight();
    const auto H = designHeight();
    pluginGUI.setBounds (0, 0, W, Hp);

    const auto& mainPanel = pluginGUI.mainGUI;
    versionWindow.setBounds ((int) ((W - 0.5 * mainPanel.getWidth()) * 0.5),
                             (int) ((Hp - mainPanel.getHeight()) * 0.5), (int) (0.5 * mainPanel.getWidth()),
                             mainPanel.getHeight());

    namespace box = layout::editor;
    const auto placeBox = [this] (const layout::Box& b, juce::Button& button, LAFs::ButtonLAF& look)
    { placeButton (b.x, b.y, b.w, b.h, button, look); };

    placeBox (box::menuButton, menuButton, menuButtonLAF);
    placeBox (box::bypassButton, bypassButton, bypassButtonLAF);
    placeBox (box::polarityButton, polarityButton, polarityButtonLAF);
    placeBox (box::abSwitchButton, abSwitchButton, abSwitchButtonLAF);
    placeBox (box::abCopyButton, abCopyButton, abCopyButtonLAF);
    placeButton (box::sizeButton.x, (float) (int) (2.0f * H - box::sizeButtonHeightFromBottom),
                 box::sizeButton.w, box::sizeButton.h, sizeButton, sizeButtonLAF);

    const auto Wf = (float) W, Hf = (float) Hp;
    widenerSlider.setBounds ((int) (Wf * 66.0f / 784.0f), (int) (Hf * 4.0f / H), (int) (Wf * 29.0f / 784.0f),
                             (int) (Hf * 19.0f / H));
    widenerSliderLAF.setImageBounds ((float) widenerSlider.getWidth(), (float) widenerSlider.getHeight());

    const auto barX = (float) (int) (layout::designWidth - PresetManagerGui::barGridWidth / 2.0f);
    presetPanel.setBounds (grid::scaleX (barX, Wf), (int) (Hf * 4.0f / H),
                           grid::scaleX (PresetManagerGui::barGridWidth, Wf),
                           grid::scaleY (PresetManagerGui::barGridHeight, Hf, H));
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    if (auto* parameter = processor.valueTreeState.getParameter (component.getName()))
        return parameter->getParameterIndex();

    return -1;
}

//==================================================================================================
void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button == &pluginGUI.fxExpandButton || button == &pluginGUI.lowBarExpandButton)
    {
        pluginGUI.transition.onFullyDark = [this] { applyLayoutChange(); };
        pluginGUI.transition.start (*this);

        const auto* key =
            button == &pluginGUI.fxExpandButton ? StateKeys::expandDeck : StateKeys::expandLowerBar;
        const auto state = button->getToggleState() ? 2 : 1;
        processor.setDefaultPresetProperty (state, key, StateKeys::extraType);
        processor.setExtraProperty (state, key, StateKeys::extraType);
    }
    else if (button == &sizeButton)
    {
        storeWindowSize();
        processor.noticeRequested = true;
        processor.redDotPending = true;
    }
    else if (button == &bypassButton)
    {
        pluginGUI.fxGUI.powerArea.setToggleState (! bypassButton.getToggleState(), juce::sendNotification);
        repaint();
    }
}

void PluginEditor::applyLayoutChange()
{
    const auto previousHeight = designHeight();
    const auto H = PluginGUI::designHeightFor (pluginGUI.fxExpandButton.getToggleState(),
                                               pluginGUI.lowBarExpandButton.getToggleState());
    processor.editorDesignHeight = H;

    processor.setExtraProperty (getWidth(), StateKeys::windowWidth, StateKeys::extraType);
    processor.setExtraProperty ((float) getHeight() * (H / previousHeight), StateKeys::windowHeight,
                                StateKeys::extraType);

    for (const auto* key : { StateKeys::windowWidth, StateKeys::windowHeight })
        processor.setDefaultPresetProperty (processor.getExtraProperty (key, StateKeys::extraType), key,
                                            StateKeys::extraType);

    setUpResizing();
    startTimer (repaintBurstTimer, 100);
}

void PluginEditor::timerCallback (int timerID)
{
    auto& about = versionWindow;

    if (about.aboutWindowShown != about.appliedShownState)
    {
        about.setVisible (about.aboutWindowShown != 0);
        setMainControlsVisible (about.aboutWindowShown == 0);
        about.appliedShownState = about.aboutWindowShown;
        repaint();
    }

    if (timerID == repaintBurstTimer)
    {
        // About 3 s of repaints after a layout change, at slowly growing intervals.
        repaint();
        const auto interval = getTimerInterval (repaintBurstTimer);
        stopTimer (repaintBurstTimer);

        if (interval > 0 && interval <= 125)
            startTimer (repaintBurstTimer, interval + 1);
    }
}
