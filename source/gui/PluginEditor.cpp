/*
 * Builds the plug-in window and ties its controls to the processor. The constructor sizes the
 * window from the stored state, puts pluginGUI at the back with the top-row controls over it, and
 * starts two timers. Clicks arrive in buttonClicked, which acts at once, opens the menu whose
 * answer comes later, or starts a dark transition that ends in applyLayoutChange. The About
 * overlay and the colour-blind setting are flags that other methods set and timerCallback carries
 * out at a later tick. Window size, design height, A/B snapshots and expanded sections live in the
 * processor, so they outlast the window.
 */
#include "PluginEditor.h"

#include "DesignGrid.h"
#include "EmbeddedFonts.h"
#include "Layout.h"
#include "controls/ControlSetup.h"
#include "platform/Platform.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessWideSettings.h"

#include <iostream>

namespace
{
// The guides' file-name suffixes by index, and the menu result that opens each.
struct UserGuide
{
    const char* suffix;
    int menuResult;
};

// Row i belongs to userGuideFiles[i], so this table and that array must keep the same length of
// 14. The row order is free, because a guide is looked up by its menuResult.
constexpr UserGuide userGuides[] = {
    { "EN_D.pdf", 11 }, { "EN.pdf", 4 },    { "FR_D.pdf", 12 }, { "FR.pdf", 5 },    { "DE_D.pdf", 13 },
    { "DE.pdf", 6 },    { "IT_D.pdf", 14 }, { "IT.pdf", 7 },    { "ES_D.pdf", 16 }, { "ES.pdf", 9 },
    { "JA_D.pdf", 15 }, { "JA.pdf", 8 },    { "ZH_D.pdf", 10 }, { "ZH.pdf", 3 },
};

constexpr const char* userGuidePrefix = "Corvalis/K530 ZRV Tape/User Guides/K530 ZRV Tape User Guide-";

namespace menuResult
{
// Guide results fill 3 to 16 without a gap, so a single range test in handleMainMenuResult picks
// them out; a new menu item needs a number outside that range.
constexpr int about = 1, firstGuide = 3, lastGuide = 16, defaultSize = 17, fade = 18, hissDim = 19,
              colourBlind = 20;
}

// The window's corner resizer shares its square with the size button, whose picture reaches
// into it: over that picture clicks go to the button and no stripes are drawn; the rest of the
// square still resizes.
class CornerBesideSizeButton : public juce::ResizableCornerComponent
{
public:
    // The base class gets the editor as the component to resize, while the size button is just
    // watched and stays owned by the editor.
    CornerBesideSizeButton (juce::Component& editor, juce::ComponentBoundsConstrainer* constrainer,
                            juce::Component& sizeButtonToKeepClear)
        : juce::ResizableCornerComponent (&editor, constrainer)
        , sizeButton (&sizeButtonToKeepClear)
    {
    }

private:
    bool hitTest (int x, int y) override
    {
        // A point over the button's picture counts as a miss here, so the click falls through to
        // the component below the corner.
        return ! sizeButtonArea().contains (x, y) && juce::ResizableCornerComponent::hitTest (x, y);
    }

    void paint (juce::Graphics& g) override
    {
        // An empty area excludes nothing, so without a usable size button the stripes are drawn in
        // full.
        g.excludeClipRegion (sizeButtonArea());
        juce::ResizableCornerComponent::paint (g);
    }

    // The button's picture fills its box.
    juce::Rectangle<int> sizeButtonArea() const
    {
        // Both bounds are measured in the parent's coordinates, so they can be compared only when
        // the two share a parent. That isn't yet so when the constructor first calls
        // setUpResizing(), as sizeButton is added near the end; until then the whole square
        // resizes.
        if (sizeButton == nullptr || ! sizeButton->isVisible() ||
            sizeButton->getParentComponent() != getParentComponent())
            return {};

        // Shifts the button's box into the corner's own coordinates. A button at (700, 400) sized
        // 40 x 40 and a corner at (720, 410) give (-20, -10, 40, 40), so points with x below 20
        // and y below 30 belong to the button.
        return sizeButton->getBounds() - getPosition();
    }

    // The corner is held by the base class and so outlives sizeButton, a member of PluginEditor;
    // this pointer turns null when the button goes.
    juce::Component::SafePointer<juce::Component> sizeButton;
};
} // namespace

// The initializer list matters for the body: pluginGUI's constructor sets the processor's design
// height, which the sizing below reads, and the attachments bring the buttons to their parameters'
// values before setUpButton() is called for them.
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
    documentOpener = [] (const juce::File& file) { return openDocument (file); };

    // The widener can be absent from the parameter set; the slider then exists without an
    // attachment.
    if (p.valueTreeState.getParameter (ParamIDs::widener) != nullptr)
        widenerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            p.valueTreeState, ParamIDs::widener, widenerSlider);

    // Every text of the editor, the value labels included, is drawn in the embedded face.
    if (auto face = EmbeddedFonts::getMedium())
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (face);
        getLookAndFeel().setDefaultSansSerifTypeface (face);
    }

    buildUserGuidePaths();
    pluginGUI.fxExpandButton.addListener (this);
    pluginGUI.lowBarExpandButton.addListener (this);

    // Comes before the other controls are added: it adds pluginGUI, which covers the whole window,
    // and components added later lie in front of it.
    setUpResizing();
    setUpButton (menuButton, menuButtonLAF, false);

    addAndMakeVisible (versionWindow);
    versionWindow.setVisible (false);

    // The two intervals share timerCallback(), which tells them apart by ID. A change of the About
    // flag is applied by whichever ticks first, so mostly within 50 ms.
    startTimer (aboutTimer, 100);
    startTimer (refreshTimer, 50);

    // Set before the next line, whose sync runs buttonClicked() and reaches into fxGUI.
    pluginGUI.fxGUI.editorBypassButton = &bypassButton;
    setUpButton (bypassButton, bypassButtonLAF, true);
    setUpButton (polarityButton, polarityButtonLAF, false);
    setUpButton (hissDimButton, hissDimButtonLAF, false);
    setUpSlider (widenerSlider, widenerSliderLAF);

    addAndMakeVisible (presetPanel);

    setUpButton (abSwitchButton, abSwitchButtonLAF, false);
    setUpButton (abCopyButton, abCopyButtonLAF, false);
    // Slot 0 is A, 1 is B. No notification goes out, since one would run the A/B branch of
    // buttonClicked() and swap the snapshots just because the window opened.
    abSwitchButton.setToggleState (processor.abActiveSlot != 0, juce::dontSendNotification);
    abCopyButtonLAF.setFrameSet (processor.abActiveSlot, processor.abActiveSlot != 0);

    setUpButton (sizeButton, sizeButtonLAF, false);

    // Read before the next statement overwrites the key with the current version; swapped, the
    // version that last opened this state would be lost.
    processor.editorVersion =
        processor.getExtraProperty (StateKeys::version, StateKeys::extraType).toString();
    processor.setExtraProperty (ProductStrings::versionText, StateKeys::version, StateKeys::extraType);

    // With true the editor also hears clicks on nested children, which lets mouseDown() close the
    // About window wherever the click lands.
    addMouseListener (this, true);
}

PluginEditor::~PluginEditor()
{
    // Timers stop first, so no tick reaches a half-dismantled editor.
    stopTimer (aboutTimer);
    stopTimer (refreshTimer);
    stopTimer (repaintBurstTimer);
    removeMouseListener (this);
    pluginGUI.fxExpandButton.removeListener (this);
    pluginGUI.lowBarExpandButton.removeListener (this);
    // The attachment refers to widenerSlider and has to go while the slider still exists.
    widenerAttachment.reset();

    // The buttons borrow their looks without owning them, so the links are cut before the members
    // are destroyed.
    for (auto* button : { &menuButton, &bypassButton, &polarityButton, &hissDimButton, &abSwitchButton,
                          &abCopyButton, &sizeButton })
        button->setLookAndFeel (nullptr);

    widenerSlider.setLookAndFeel (nullptr);
}

// Height of the design in units for the current set of expanded sections, not pixels. Vertical
// positions are scaled by window height over this value.
float PluginEditor::designHeight() const
{
    return processor.editorDesignHeight.load();
}

//==================================================================================================
void PluginEditor::setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool syncNow)
{
    controls::setUpSwitch (*this, button, look, *this);

    if (syncNow)
        buttonClicked (&button);
}

void PluginEditor::setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    controls::setUpKnob (*this, slider, look, *this);
}

void PluginEditor::placeButton (float x, float y, float w, float h, juce::Button& button,
                                LAFs::ButtonLAF& look, float imageW, float imageH, float centreX,
                                float centreY)
{
    // W and Hp are pixels, H is the design height that Hp stands for. Box and image go through the
    // same scaling, so the picture keeps its place in the button at any window size.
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

// A missing key reads as 0, so a state without a stored size, or with just one half of it, opens
// at the plain design size of one pixel per unit.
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

// Runs at construction and again after each layout change, when the design height and with it the
// aspect ratio are new. The size keys and the processor's design height must be up to date before
// the call, because everything here is derived from them.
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
        // The maximum is 90 % of the primary display's usable area: 1920 x 1040 gives 1728 x 936.
        // jmax keeps it from falling below the minimum, which would leave the constrainer
        // contradictory limits.
        maximumWidth = juce::jmax (minimumWidth, (int) (0.9 * display->userArea.getWidth()));
        maximumHeight = juce::jmax (minimumHeight, (int) (0.9 * display->userArea.getHeight()));
    }

    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // Has to follow setResizeLimits(), which would otherwise replace our corner again.
    keepCornerOffSizeButton();
    addAndMakeVisible (pluginGUI);

    // One pixel more first, so the layout runs even when the stored size equals the current one.
    setBounds (getX(), getY(), getWidth() + 1, getHeight() + 1);
    // Takes the extra pixel back. This works because resized() doesn't write the size keys, so
    // they still hold the wanted size.
    restoreWindowSize();
}

void PluginEditor::keepCornerOffSizeButton()
{
    // Setting the limits gives the window a new plain corner each time: ours takes its place.
    if (resizableCorner == nullptr ||
        dynamic_cast<CornerBesideSizeButton*> (resizableCorner.get()) != nullptr)
        return;

    // Position and visibility are read from the framework's corner before the assignment below
    // deletes it, then given to the replacement.
    const auto bounds = resizableCorner->getBounds();
    const auto visible = resizableCorner->isVisible();
    resizableCorner = std::make_unique<CornerBesideSizeButton> (*this, getConstrainer(), sizeButton);
    addChildComponent (*resizableCorner);
    // Controls added later would otherwise cover the corner and take its clicks.
    resizableCorner->setAlwaysOnTop (true);
    resizableCorner->setBounds (bounds);
    resizableCorner->setVisible (visible);
}

// Clears the stage for the About overlay and brings the controls back afterwards. hissDimButton
// isn't listed: resized() gives it no bounds, and it is toggled from the menu.
void PluginEditor::setMainControlsVisible (bool show)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &menuButton, &pluginGUI, &bypassButton, &polarityButton, &presetPanel, &abSwitchButton,
             &abCopyButton, &sizeButton })
        c->setVisible (show);

    // The widener needs at least two input channels, so on a mono input, or with no input bus, it
    // stays hidden even when the rest returns.
    const auto* input = processor.getBus (true, 0);
    widenerSlider.setVisible (show && input != nullptr && input->getNumberOfChannels() > 1);
}

//==================================================================================================
void PluginEditor::resized()
{
    const auto W = getWidth(), Hp = getHeight();
    const auto H = designHeight();
    // Comes first because it makes pluginGUI lay out mainGUI, whose fresh size the next lines use.
    pluginGUI.setBounds (0, 0, W, Hp);

    const auto& mainPanel = pluginGUI.mainGUI;
    // Centres the About window on the whole window at half the main panel's width. With both 784
    // wide, it is 392 wide and starts at x = 196.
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
    // The grid has two units per design unit, so 2 * H is its bottom edge. Measuring from there
    // keeps the button at the bottom when a section opens or closes and H changes.
    placeButton (box::sizeButton.x, (float) (int) (2.0f * H - box::sizeButtonHeightFromBottom),
                 box::sizeButton.w, box::sizeButton.h, sizeButton, sizeButtonLAF);

    const auto Wf = (float) W, Hf = (float) Hp;
    // Placed directly in design units, 784 across and H down, rather than on the doubled grid. In
    // a window 1568 wide the slider starts at x = 132 and is 58 wide.
    widenerSlider.setBounds ((int) (Wf * 66.0f / 784.0f), (int) (Hf * 4.0f / H), (int) (Wf * 29.0f / 784.0f),
                             (int) (Hf * 19.0f / H));
    widenerSliderLAF.setImageBounds ((float) widenerSlider.getWidth(), (float) widenerSlider.getHeight());

    // designWidth is the middle of the doubled grid, so taking off half the bar's width centres
    // the preset bar.
    const auto barX = (float) (int) (layout::designWidth - PresetManagerGui::barGridWidth / 2.0f);
    presetPanel.setBounds (grid::scaleX (barX, Wf), (int) (Hf * 4.0f / H),
                           grid::scaleX (PresetManagerGui::barGridWidth, Wf),
                           grid::scaleY (PresetManagerGui::barGridHeight, Hf, H));
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // While the About window is shown the controls are hidden, and this blurred picture of them
    // under a 20 % veil stands in their place.
    if (versionWindow.aboutWindowShown != 0)
    {
        g.drawImage (aboutBackdrop, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setColour (backgroundColour.withAlpha (0.2f));
        g.fillAll();
    }
}

// Components named after a parameter ID, as the bypass button and the widener are, lead to that
// parameter. A name that matches none gives -1, which tells the host there is no parameter there.
int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    if (auto* parameter = processor.valueTreeState.getParameter (component.getName()))
        return parameter->getParameterIndex();

    return -1;
}

//==================================================================================================
void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button == &menuButton)
    {
        // Every opening of the menu puts the engine back to its default settings.
        for (int i = 0; i < EngineBlock::numParameters; ++i)
            processor.engineBlock.setParameter (
                i, i < (int) engineDefaults.size() ? engineDefaults[(size_t) i] : 0.0f);

        // Rebuilt at each opening so that the ticks show the options as they are now.
        buildMainMenu();
        // The call returns at once, and the editor may be deleted while the menu is open, hence
        // the guarded pointer. Dismissing the menu gives 0, which matches no branch of
        // handleMainMenuResult().
        mainMenu.showMenuAsync (juce::PopupMenu::Options(),
                                [safeThis = juce::Component::SafePointer<PluginEditor> (this)] (int result)
                                {
                                    if (safeThis != nullptr)
                                        safeThis->handleMainMenuResult (result);
                                });
    }
    else if (button == &abSwitchButton)
    {
        // The button has already flipped when this runs, so its state names the slot being
        // entered, not the one being left.
        const auto toB = abSwitchButton.getToggleState();
        abCopyButtonLAF.setFrameSet (toB ? 1 : 0, toB);
        processor.abActiveSlot = toB ? 1 : 0;
        auto& leaving = toB ? processor.abSnapshotA : processor.abSnapshotB;
        const auto& entering = toB ? processor.abSnapshotB : processor.abSnapshotA;
        // The running state is saved before the other one is loaded; the other way round, the
        // edits in the slot being left would be overwritten. Going to B saves into A, then loads
        // B.
        processor.getStateInformation (leaving);
        processor.setStateInformation (entering.getData(), (int) entering.getSize());
        repaint (abCopyButton.getBounds());
        abCopyButtonLAF.repaint();
    }
    else if (button == &abCopyButton)
    {
        // Copies the running state into the slot that isn't active: with B active it goes to A.
        // What is heard doesn't change.
        processor.getStateInformation (processor.abActiveSlot != 0 ? processor.abSnapshotA
                                                                   : processor.abSnapshotB);
    }
    else if (button == &pluginGUI.fxExpandButton || button == &pluginGUI.lowBarExpandButton)
    {
        // Set before start(), so the callback is in place when the veil turns fully dark and the
        // jump in window size can't be seen.
        pluginGUI.transition.onFullyDark = [this] { applyLayoutChange(); };
        pluginGUI.transition.start (*this);

        const auto* key =
            button == &pluginGUI.fxExpandButton ? StateKeys::expandDeck : StateKeys::expandLowerBar;
        // Stored as 2 for expanded and 1 for collapsed, which leaves 0 to mean that the key was
        // never written.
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
        // The power area shows the opposite of bypass: lit while the plug-in is working.
        pluginGUI.fxGUI.powerArea.setToggleState (! bypassButton.getToggleState(), juce::sendNotification);
        repaint();
    }
}

void PluginEditor::applyLayoutChange()
{
    // Taken before the new height is stored, because the scaling below needs the ratio of the two.
    const auto previousHeight = designHeight();
    const auto H = PluginGUI::designHeightFor (pluginGUI.fxExpandButton.getToggleState(),
                                               pluginGUI.lowBarExpandButton.getToggleState());
    processor.editorDesignHeight = H;

    processor.setExtraProperty (getWidth(), StateKeys::windowWidth, StateKeys::extraType);
    // Width stays and height grows or shrinks with the design, so a unit keeps its size in pixels.
    // A window 600 high whose design goes from 300 to 630 units is stored as 1260 high.
    processor.setExtraProperty ((float) getHeight() * (H / previousHeight), StateKeys::windowHeight,
                                StateKeys::extraType);

    for (const auto* key : { StateKeys::windowWidth, StateKeys::windowHeight })
        processor.setDefaultPresetProperty (processor.getExtraProperty (key, StateKeys::extraType), key,
                                            StateKeys::extraType);

    // Reads back the size keys written above, then sets the matching ratio and limits.
    setUpResizing();
    startTimer (repaintBurstTimer, 100);
}

//==================================================================================================
int PluginEditor::currentFadeSetting()
{
    const auto stored =
        (int) processor.getDefaultPresetProperty (StateKeys::fadeOption, StateKeys::extraType);
    // The stored value is one above the setting: 1 gives 0 (off) and 2 gives 1 (on). A missing key
    // reads as 0, gives -1 and falls back to the processor's default.
    const auto d = (int) (stored - 1.0);
    return d == -1 ? processor.dimmingDefault : d;
}

void PluginEditor::buildMainMenu()
{
    mainMenu.clear();
    mainMenu.addItem (menuResult::about, "About");

    juce::PopupMenu printMode, darkMode, guides;
    // These numbers must match the menuResult column of userGuides: 4, 6 and 8 are the plain
    // files, 11, 13 and 15 the ones with _D. Submenus return results through the same callback as
    // the main menu, so a number can't be used twice.
    printMode.addItem (4, "English");
    printMode.addItem (6, "German");
    printMode.addItem (8, "Japanese");
    darkMode.addItem (11, "English");
    darkMode.addItem (13, "German");
    darkMode.addItem (15, "Japanese");
    guides.addSubMenu ("Print Mode", printMode);
    guides.addSubMenu ("Dark Mode", darkMode);
    mainMenu.addSubMenu ("User Guide", guides);

    mainMenu.addItem (menuResult::defaultSize, "Set Default Size");
    mainMenu.addItem (menuResult::fade, "Audio Dimming Transition", true, currentFadeSetting() != 0);
    mainMenu.addItem (menuResult::hissDim, "Hiss Dim", true, (int) hissDimGlobal.load() != 0);
    mainMenu.addItem (menuResult::colourBlind, "Colour Blind", true, (int) colourBlindGlobal.load() != 0);
}

void PluginEditor::handleMainMenuResult (int result)
{
    if (result == menuResult::about)
    {
        processor.updateHostInfo();
        showAboutWindow();
    }
    else if (result >= menuResult::firstGuide && result <= menuResult::lastGuide)
    {
        openUserGuide (userGuideForResult (result));
    }
    else if (result == menuResult::defaultSize)
    {
        // The second write is skipped when the first fails, and the message then covers both.
        const auto written =
            processor.setDefaultPresetProperty (getWidth(), StateKeys::windowWidth, StateKeys::extraType) &&
            processor.setDefaultPresetProperty (getHeight(), StateKeys::windowHeight, StateKeys::extraType);
        if (! written)
            std::cerr << "K530 ZRV Tape: the default size could not be written to the Default preset\n";

        storeWindowSize();
        processor.noticeRequested = true;
    }
    else if (result == menuResult::fade)
    {
        const auto d = currentFadeSetting();

        // Writes the flipped setting in its stored form, so 0 becomes 2 and anything else 1. The
        // running parameter follows just when the write succeeded, which keeps sound, menu tick
        // and presets in agreement.
        if (processor.setAllPresetsProperty (d == 0 ? 2 : 1, StateKeys::fadeOption, StateKeys::extraType, 0))
        {
            processor.parameterChanged (ParamIDs::fadeOption, d == 0 ? 1.0f : 0.0f);
            processor.noticeRequested = true;
        }
        else
        {
            std::cerr
                << "K530 ZRV Tape: the fade option could not be written to the presets; it stays as it was\n";
        }
    }
    else if (result == menuResult::hissDim)
    {
        // Flips the unplaced button with a notification, so its attachment passes the change on to
        // the parameter.
        hissDimButton.setToggleState (! hissDimButton.getToggleState(), juce::sendNotificationSync);
    }
    else if (result == menuResult::colourBlind)
    {
        // exchange() hands back the old value, kept so that a failed write can be undone. The
        // presets get the value plus one, 2 for on and 1 for off. The pictures change later, when
        // the refresh timer sees that the looks differ from this global.
        const auto previous = colourBlindGlobal.exchange (colourBlindGlobal.load() == 0.0f ? 1.0f : 0.0f);

        if (! processor.setAllPresetsProperty ((double) colourBlindGlobal.load() + 1.0,
                                               StateKeys::colourBlind, StateKeys::extraType, 0))
        {
            colourBlindGlobal.exchange (previous);
            std::cerr
                << "K530 ZRV Tape: the colour-blind option could not be written to the presets; it stays "
                   "as it was\n";
        }
    }
}

void PluginEditor::buildUserGuidePaths()
{
    const auto documents = sharedDocumentsFolder();

    // Without a documents folder the entries become empty files, which openUserGuide() answers
    // with the warning.
    for (size_t i = 0; i < userGuideFiles.size(); ++i)
        userGuideFiles[i] =
            documents == juce::File()
                ? juce::File()
                : documents.getChildFile (juce::String (userGuidePrefix) + userGuides[i].suffix);
}

juce::File PluginEditor::userGuideForResult (int result) const
{
    for (size_t i = 0; i < userGuideFiles.size(); ++i)
        if (userGuides[i].menuResult == result)
            return userGuideFiles[i];

    return {};
}

void PluginEditor::openUserGuide (const juce::File& guide)
{
    // Existence is checked at the click, not when the paths are built, so a guide installed while
    // the editor is open is found.
    if (guide != juce::File() && guide.existsAsFile())
        documentOpener (guide);
    else
        showMissingFileWarning();
}

void PluginEditor::showMissingFileWarning()
{
    auto message = std::make_unique<juce::Label> (juce::String(), "File does not exist!");
    message->setSize (300, 200);
    message->setJustificationType (juce::Justification::centred);
    message->setColour (juce::Label::textColourId, juce::Colour (0xFFF5F5F5));

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "WARNING";
    options.dialogBackgroundColour = juce::Colour (0xFF555555);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    // The dialog takes ownership of the label and deletes it on closing; release() keeps the
    // unique_ptr from deleting it too.
    options.content.setOwned (message.release());
    options.launchAsync();
}

void PluginEditor::showAboutWindow()
{
    // Blurred once per opening: the backdrop stands still while the window is shown.
    const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    // A juce::Image is a shared handle, so a plain assignment would blur the snapshot while it is
    // being read as the source. The snapshot is taken while the controls are still visible;
    // timerCallback() hides them after the flag below is set.
    aboutBackdrop = snapshot.createCopy();
    juce::ImageConvolutionKernel kernel (7);
    kernel.createGaussianBlur (3.0f);
    kernel.applyToImage (aboutBackdrop, snapshot, aboutBackdrop.getBounds());
    versionWindow.aboutWindowShown = 1;
}

void PluginEditor::mouseDown (const juce::MouseEvent& event)
{
    auto& link = versionWindow.websiteLink;

    // A click on the link leaves the window open so the link can work; a click elsewhere lowers
    // the flag, and the next timer tick brings the controls back.
    if (versionWindow.aboutWindowShown != 0 && event.originalComponent != &link && ! link.isMouseOver (false))
        versionWindow.aboutWindowShown = 0;
}

void PluginEditor::refreshAfterPresetLoadAndColourBlindChange()
{
    auto& mainPanel = pluginGUI.mainGUI;
    auto& bar = pluginGUI.barGUI;

    if (presetPanel.presetLoadedFlag != 0)
    {
        presetPanel.presetLoadedFlag = 0;

        // A loaded preset never resizes the window: the state takes the window's size.
        processor.setExtraProperty (getWidth(), StateKeys::windowWidth, StateKeys::extraType);
        processor.setExtraProperty (getHeight(), StateKeys::windowHeight, StateKeys::extraType);

        const auto range =
            (float) (double) processor.getExtraProperty (StateKeys::sideChainGainRange, StateKeys::extraType);
        // The range and the link state travel in the state's extra properties, so their controls
        // are set by hand here after a load.
        mainPanel.sideChainRangeSlider.setValue (range, juce::sendNotificationAsync);

        presetPanel.clearRedDot();

        for (auto& band : processor.bands)
            band.resetGainMeter();

        // Same offset as the other options: 2 means linked and 1 unlinked. A missing key gives -1
        // and counts as linked.
        auto linked = (int) ((int) processor.getExtraProperty (StateKeys::link, StateKeys::extraType) - 1.0);
        if (linked == -1)
            linked = 1;
        mainPanel.linkButton.setToggleState (linked != 0, juce::sendNotificationSync);
    }

    const auto colourBlind = colourBlindGlobal.load();

    // One look stands for the whole group, since all are changed together. The test keeps the
    // pictures from being loaded again at each 50 ms tick.
    if ((float) mainPanel.lowShelfButtonLAF.colourBlindVariant != colourBlind)
    {
        for (auto* look : { &mainPanel.lowShelfButtonLAF, &mainPanel.highShelfButtonLAF,
                            &mainPanel.lowBiasButtonLAF, &mainPanel.highBiasButtonLAF, &bar.loFiButtonLAF,
                            &bar.modulationButtonLAF, &bar.delayButtonLAF })
        {
            look->colourBlindVariant = (int) colourBlind;
            look->loadImages (look->getStyle());
        }

        bar.delaySpeedSliderLAF.colourBlindVariant = (int) colourBlind;
        bar.delaySpeedSliderLAF.loadImages (14);
        repaint();
    }
}

void PluginEditor::timerCallback (int timerID)
{
    auto& about = versionWindow;

    // Runs for whichever timer fired. appliedShownState remembers what was last carried out, so
    // controls are switched once per change.
    if (about.aboutWindowShown != about.appliedShownState)
    {
        about.setVisible (about.aboutWindowShown != 0);
        setMainControlsVisible (about.aboutWindowShown == 0);
        about.appliedShownState = about.aboutWindowShown;
        repaint();
    }

    if (timerID == refreshTimer)
        refreshAfterPresetLoadAndColourBlindChange();

    if (timerID == repaintBurstTimer)
    {
        // About 3 s of repaints after a layout change, at slowly growing intervals.
        repaint();
        // Read before stopTimer(), after which the interval would be 0 and the burst would end at
        // its first tick. Starting at 100 ms and adding 1 each time, the last run is 126 ms: 27
        // repaints in about 3050 ms.
        const auto interval = getTimerInterval (repaintBurstTimer);
        stopTimer (repaintBurstTimer);

        if (interval > 0 && interval <= 125)
            startTimer (repaintBurstTimer, interval + 1);
    }
}
