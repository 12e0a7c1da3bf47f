/*
 * Drives a PluginEditor through its menu results, buttons and timer callbacks, and checks what
 * reaches the preset files, the processor's state and the process-wide settings. The fixture
 * supplies its own documents folder, so preset files can be written before the processor starts
 * and read back afterwards. Its open() builds the processor if there is none yet, then the editor,
 * whose document opener just records files. Many tests call handleMainMenuResult() or
 * timerCallback() directly instead of opening the menu or waiting for a timer. The two tests that
 * show a menu or dialogs skip without a display.
 */
#include "EditorTestSupport.h"
#include "processor/FileTestSupport.h"

using namespace k530test;

namespace
{
const juce::String presetExtension = ".K530Preset";

juce::String extra (const juce::String& key, const juce::String& value)
{
    // Key and value go into the XML as they are, so they must hold no quotes, angle brackets or
    // ampersands.
    return "<EXTRA id=\"" + key + "\" value=\"" + value + "\"/>";
}

// The value text of the one "EXTRA" element of a preset file that carries a key, or "(none)".
juce::String extraValueIn (const juce::File& file, const juce::String& key)
{
    // A preset file holds the binary form that JUCE's copyXmlToBinary() writes, so it is decoded
    // with the matching call and not parsed as text.
    const auto data = bytesOf (file);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
    if (xml == nullptr)
        return "(unreadable)";

    // Collects the matches before choosing, so a key written twice yields "(several)" and fails
    // the comparison instead of hiding behind its first entry.
    juce::StringArray values;
    for (auto* element : xml->getChildWithTagNameIterator ("EXTRA"))
        if (element->getStringAttribute ("id") == key)
            values.add (element->getStringAttribute ("value"));

    return values.size() == 1 ? values[0] : values.isEmpty() ? "(none)" : "(several)";
}

// The missing-guide dialogs on the desktop.
juce::Array<juce::DialogWindow*> warningDialogs()
{
    juce::Array<juce::DialogWindow*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* dialog = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
            if (dialog->getName() == "WARNING")
                found.add (dialog);
    return found;
}

// warningDialogs() returns its own list, so closing windows does not disturb the loop. The message
// loop runs afterwards so that work posted by the closing is done and the next count does not
// include these dialogs.
void closeWarningDialogs()
{
    for (auto* dialog : warningDialogs())
        dialog->exitModalState (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// A menu item without a submenu. The path starts with the titles of the menus above it, as in
// "User Guide > Print Mode > English".
struct MenuEntry
{
    juce::String path;
    int id;
    bool ticked;
};

// Walks the menu depth first, in menu order, and appends to entries without clearing it, so a
// caller that reuses the vector must clear it first.
void collectMenu (const juce::PopupMenu& menu, const juce::String& prefix, std::vector<MenuEntry>& entries)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        const auto path = prefix + item.text;
        if (item.subMenu != nullptr)
            collectMenu (*item.subMenu, path + " > ", entries);
        else
            entries.push_back ({ path, item.itemID, item.isTicked });
    }
}

class EditorMenuTest : public ::testing::Test
{
protected:
    juce::File presetFolder() const
    {
        return documents.get().getChildFile ("Corvalis/K530 ZRV Tape/Presets");
    }
    juce::File defaultPreset() const { return presetFolder().getChildFile ("Default" + presetExtension); }
    juce::File guideFolder() const
    {
        return documents.get().getChildFile ("Corvalis/K530 ZRV Tape/User Guides");
    }

    // A preset file that is in the folder before the processor starts, as at a host's start.
    juce::File writePreset (const juce::String& name, const juce::String& children)
    {
        // Only EXPECT is possible here, because the ASSERT macros return without a value and this
        // function returns a file.
        EXPECT_TRUE (presetFolder().createDirectory().wasOk());
        const auto file = presetFolder().getChildFile (name + presetExtension);
        const auto bytes = stateBytes ("<K530>" + children + "</K530>");
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Keeps a processor that already exists, so a test can prepare one first. To get a new
    // processor, reset the editor before replacing the old one, which the editor still refers to.
    PluginEditor& open()
    {
        if (processor == nullptr)
            processor = std::make_unique<PluginProcessor>();
        editor = std::make_unique<PluginEditor> (*processor);
        // Records the file instead of opening it, so no document viewer starts; returning true
        // reports success.
        editor->documentOpener = [this] (const juce::File& file)
        {
            opened.add (file);
            return true;
        };
        return *editor;
    }

    void setParameter (const char* identifier, float value)
    {
        auto* parameter = processor->valueTreeState.getParameter (identifier);
        ASSERT_NE (parameter, nullptr) << identifier;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The raw value is in the parameter's own units, not 0 to 1, so it compares directly with what
    // setParameter() was given. The identifier must exist.
    float parameterValue (const char* identifier)
    {
        return processor->valueTreeState.getRawParameterValue (identifier)->load();
    }

    // Flips the state with a synchronous notification, so the button's listeners have run when
    // this returns, and no window is needed.
    void clickButton (juce::Button& button)
    {
        button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
    }

    // Members are destroyed in reverse order of declaration: the editor goes before the processor
    // it refers to, and both before the documents folder and the settings.
    FreshProcessWideSettings freshSettings;
    ScopedSharedDocuments documents;
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
    juce::Array<juce::File> opened;
};
} // namespace

TEST_F (EditorMenuTest, TheMenuButtonResendsTheEngineDefaultsAndOffersTheOptions)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    auto& e = open();
    ScopedWindow window (e, 784, 630);

    // The 7 is a marker: an index that the button does not send again would keep it.
    for (int i = 0; i < EngineBlock::numParameters; ++i)
        processor->engineBlock.setParameter (i, 7.0f);

    // Let the panels finish what they do on opening before the state is compared.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    juce::MemoryBlock before, after;
    processor->getStateInformation (before);
    clickButton (e.getMenuButton());

    // The engine keeps no slot for 29, 41 and 64, so they read 0 whatever is sent.
    for (int i = 0; i < EngineBlock::numParameters; ++i)
        if (i != 29 && i != 41 && i != 64)
        {
            // Indices past the end of engineDefaults must read 0 instead of the 7 above, so they
            // are sent as well.
            EXPECT_EQ (processor->engineBlock.getParameter (i),
                       i < (int) engineDefaults.size() ? engineDefaults[(size_t) i] : 0.0f)
                << "index " << i;
        }

    std::vector<MenuEntry> entries;
    collectMenu (e.getMainMenu(), {}, entries);
    // Six of the guide ids 3 to 16 are offered here; handleMainMenuResult() accepts the other
    // eight too, as the next test shows.
    const std::vector<std::pair<juce::String, int>> expected = {
        { "About", 1 },
        { "User Guide > Print Mode > English", 4 },
        { "User Guide > Print Mode > German", 6 },
        { "User Guide > Print Mode > Japanese", 8 },
        { "User Guide > Dark Mode > English", 11 },
        { "User Guide > Dark Mode > German", 13 },
        { "User Guide > Dark Mode > Japanese", 15 },
        { "Set Default Size", 17 },
        { "Audio Dimming Transition", 18 },
        { "Hiss Dim", 19 },
        { "Colour Blind", 20 },
    };
    // Fatal, because the ticks are read by position: 8 is the dimming transition, 9 Hiss Dim and
    // 10 Colour Blind.
    ASSERT_EQ (entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (entries[i].path, expected[i].first);
        EXPECT_EQ (entries[i].id, expected[i].second);
    }

    // Fresh settings: the Default preset holds no fade key (counts as on), Hiss Dim and
    // colour-blind mode are off.
    EXPECT_TRUE (entries[8].ticked);
    EXPECT_FALSE (entries[9].ticked);
    EXPECT_FALSE (entries[10].ticked);
    EXPECT_FALSE (entries[0].ticked);

    hissDimGlobal.store (1.0f);
    colourBlindGlobal.store (1.0f);
    clickButton (e.getMenuButton());
    entries.clear();
    collectMenu (e.getMainMenu(), {}, entries);
    ASSERT_EQ (entries.size(), expected.size()) << "rebuilt, not added to";
    EXPECT_TRUE (entries[9].ticked);
    EXPECT_TRUE (entries[10].ticked);

    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    e.handleMainMenuResult (0);
    processor->getStateInformation (after);
    // Equality also shows that neither the engine values nor the two globals changed above are
    // part of this state.
    EXPECT_EQ (bytesAsString (after), bytesAsString (before))
        << "opening and dismissing changes nothing else";
}

TEST_F (EditorMenuTest, EachGuideResultOpensItsFileOrWarnsThatItIsMissing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    // The Dark Mode ids lie 7 above the Print Mode ones: 4 is EN.pdf and 11 is EN_D.pdf.
    const std::pair<int, const char*> guides[] = {
        { 3, "ZH.pdf" },    { 4, "EN.pdf" },    { 5, "FR.pdf" },    { 6, "DE.pdf" },    { 7, "IT.pdf" },
        { 8, "JA.pdf" },    { 9, "ES.pdf" },    { 10, "ZH_D.pdf" }, { 11, "EN_D.pdf" }, { 12, "FR_D.pdf" },
        { 13, "DE_D.pdf" }, { 14, "IT_D.pdf" }, { 15, "JA_D.pdf" }, { 16, "ES_D.pdf" },
    };
    const auto guideFile = [this] (const char* suffix)
    { return guideFolder().getChildFile (juce::String ("K530 ZRV Tape User Guide-") + suffix); };

    auto& e = open();
    closeWarningDialogs();

    for (const auto& [result, suffix] : guides)
    {
        SCOPED_TRACE (result);
        e.handleMainMenuResult (result);
        const auto dialogs = warningDialogs();
        ASSERT_EQ (dialogs.size(), 1) << "missing";
        auto* label = dynamic_cast<juce::Label*> (dialogs[0]->getContentComponent());
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), "File does not exist!");
        closeWarningDialogs();
    }
    EXPECT_TRUE (opened.isEmpty());

    // The files appear while the same editor is open, so a guide must be looked for when it is
    // chosen, not when the editor starts.
    ASSERT_TRUE (guideFolder().createDirectory().wasOk());
    for (const auto& [result, suffix] : guides)
        ASSERT_TRUE (guideFile (suffix).replaceWithText ("%PDF-1.4"));

    for (const auto& [result, suffix] : guides)
    {
        SCOPED_TRACE (result);
        opened.clear();
        e.handleMainMenuResult (result);
        ASSERT_EQ (opened.size(), 1);
        EXPECT_EQ (opened[0], guideFile (suffix));
        EXPECT_TRUE (warningDialogs().isEmpty());
    }

    // A folder in a guide's place is no guide.
    ASSERT_TRUE (guideFile ("EN.pdf").deleteFile());
    ASSERT_TRUE (guideFile ("EN.pdf").createDirectory().wasOk());
    opened.clear();
    e.handleMainMenuResult (4);
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_EQ (warningDialogs().size(), 1);
    closeWarningDialogs();
}

TEST_F (EditorMenuTest, SetDefaultSizeWritesTheWindowSizeIntoTheDefaultPresetAndTheState)
{
    auto& e = open();
    e.setSize (1176, 945);
    processor->noticeRequested = false;

    e.handleMainMenuResult (17);

    EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::windowWidth), "1176");
    EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::windowHeight), "945");
    EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::windowWidth, StateKeys::extraType), 1176);
    EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::windowHeight, StateKeys::extraType), 945);
    EXPECT_TRUE (processor->noticeRequested.load());
}

TEST_F (EditorMenuTest, TheFadeOptionFlipsFromWhatTheDefaultPresetHolds)
{
    struct Case
    {
        const char* stored; // nullptr: no key
        bool tickedBefore;
        const char* written;
        float processorReceives;
    };
    // Of the stored values here, only "1" means off. "0", "2" and no key count as on, so the flip
    // writes "1" and sends 0.0; from "1" it writes "2" and sends 1.0.
    const Case cases[] = {
        { "0", true, "1", 0.0f }, // the processor's default, which is on
        { "1", false, "2", 1.0f },
        { "2", true, "1", 0.0f },
        { nullptr, true, "1", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored == nullptr ? "missing" : c.stored);
        editor.reset();
        processor.reset();
        presetFolder().deleteRecursively();
        const auto link = extra (StateKeys::link, "2");
        writePreset ("Default", c.stored == nullptr ? link : link + extra (StateKeys::fadeOption, c.stored));
        const auto other = writePreset ("Other", extra (StateKeys::link, "1"));

        auto& e = open();
        // 0.5 is neither result, so a command that does not touch the value fails in both
        // directions.
        processor->dimmingEnabled.store (0.5f);
        processor->noticeRequested = false;
        e.buildMainMenu();
        std::vector<MenuEntry> entries;
        collectMenu (e.getMainMenu(), {}, entries);
        ASSERT_EQ (entries.size(), 11u);
        EXPECT_EQ (entries[8].ticked, c.tickedBefore);

        e.handleMainMenuResult (18);
        EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::fadeOption), c.written);
        // This preset started without a fade key, so the option has to be added to presets that
        // lack it.
        EXPECT_EQ (extraValueIn (other, StateKeys::fadeOption), c.written);
        EXPECT_EQ (processor->dimmingEnabled.load(), c.processorReceives);
        EXPECT_TRUE (processor->noticeRequested.load());
    }
}

TEST_F (EditorMenuTest, AFadeOptionThatCannotBeWrittenStaysAsItWas)
{
    writePreset ("Default", extra (StateKeys::fadeOption, "2"));
    auto& e = open();
    processor->dimmingEnabled.store (1.0f);

    {
        // The limit makes writing fail, and it ends with the block, before the file is read back.
        ScopedFileSizeLimit full (0);
        ASSERT_TRUE (full.isActive());
        e.handleMainMenuResult (18);
    }

    EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::fadeOption), "2");
    // The processor must not follow a setting that did not reach the file: the "2" kept there
    // matches the 1.0 here.
    EXPECT_EQ (processor->dimmingEnabled.load(), 1.0f);
}

TEST_F (EditorMenuTest, AColourBlindModeThatCannotBeWrittenStaysAsItWas)
{
    auto& e = open();

    {
        ScopedFileSizeLimit full (0);
        ASSERT_TRUE (full.isActive());
        e.handleMainMenuResult (20);
    }

    EXPECT_EQ (colourBlindGlobal.load(), 0.0f);
    // A preset without the key gives "(none)", which reads as 0, so both no key and "1" pass.
    EXPECT_NE (extraValueIn (defaultPreset(), StateKeys::colourBlind).getDoubleValue(), 2.0);
}

TEST_F (EditorMenuTest, HissDimFlipsTheHostParameter)
{
    auto& e = open();
    ASSERT_EQ (hissDimGlobal.load(), 0.0f);

    e.handleMainMenuResult (19);
    EXPECT_EQ (parameterValue (ParamIDs::hissDim), 1.0f);
    EXPECT_EQ (hissDimGlobal.load(), 1.0f);

    e.handleMainMenuResult (19);
    EXPECT_EQ (parameterValue (ParamIDs::hissDim), 0.0f);
    EXPECT_EQ (hissDimGlobal.load(), 0.0f);
}

TEST_F (EditorMenuTest, ColourBlindModeFlipsForEveryPresetAndEveryOpenEditor)
{
    const auto other = writePreset ("Other", extra (StateKeys::link, "2"));
    auto& first = open();
    // The second editor has its own processor and learns of the change through the shared setting.
    PluginProcessor secondProcessor;
    PluginEditor second (secondProcessor);
    auto& look = second.pluginGUI.mainGUI.lowShelfButtonLAF;
    const auto lookBefore = look.getOnLook();
    // One tick each beforehand, so that later differences come from the menu command and not from
    // a first refresh.
    first.timerCallback (PluginEditor::refreshTimer);
    second.timerCallback (PluginEditor::refreshTimer);
    ASSERT_EQ (look.colourBlindVariant, 0);

    first.handleMainMenuResult (20);
    EXPECT_EQ (colourBlindGlobal.load(), 1.0f);
    EXPECT_DOUBLE_EQ (extraValueIn (defaultPreset(), StateKeys::colourBlind).getDoubleValue(), 2.0);
    EXPECT_DOUBLE_EQ (extraValueIn (other, StateKeys::colourBlind).getDoubleValue(), 2.0);

    // The second editor takes over the new mode on its own refresh tick, which is called here by
    // hand.
    second.timerCallback (PluginEditor::refreshTimer);
    auto& main = second.pluginGUI.mainGUI;
    auto& bar = second.pluginGUI.barGUI;
    for (auto* l :
         { &main.lowShelfButtonLAF, &main.highShelfButtonLAF, &main.lowBiasButtonLAF, &main.highBiasButtonLAF,
           &bar.loFiButtonLAF, &bar.modulationButtonLAF, &bar.delayButtonLAF })
        EXPECT_EQ (l->colourBlindVariant, 1) << "style " << l->getStyle();
    EXPECT_EQ (bar.delaySpeedSliderLAF.colourBlindVariant, 1);
    EXPECT_FALSE (look.getOnLook() == lookBefore) << "the pictures were loaded again";

    first.handleMainMenuResult (20);
    EXPECT_EQ (colourBlindGlobal.load(), 0.0f);
    EXPECT_DOUBLE_EQ (extraValueIn (other, StateKeys::colourBlind).getDoubleValue(), 1.0);
    second.timerCallback (PluginEditor::refreshTimer);
    EXPECT_EQ (look.colourBlindVariant, 0);
}

TEST_F (EditorMenuTest, CollapsingTheDeckWritesTheNewSizeIntoTheDefaultPreset)
{
    // Built before open(), so that the editor finds the size and both expanded sections (stored as
    // 2) when it is constructed.
    processor = std::make_unique<PluginProcessor>();
    for (const auto& [key, value] : { std::pair<const char*, int> { StateKeys::windowWidth, 1568 },
                                      { StateKeys::windowHeight, 1574 },
                                      { StateKeys::expandDeck, 2 },
                                      { StateKeys::expandLowerBar, 2 } })
        processor->setExtraProperty (value, key, StateKeys::extraType);
    auto& e = open();

    e.pluginGUI.fxExpandButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::expandDeck), "1");
    e.applyLayoutChange();

    EXPECT_EQ (e.getWidth(), 1568);
    // The width stays and the height loses the 660 pixels of the deck: 1574 - 660 = 914.
    EXPECT_EQ (e.getHeight(), 914);
    EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::windowWidth), "1568");
    EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::windowHeight).getIntValue(), 914);
}

TEST_F (EditorMenuTest, TheRepaintBurstRunsTwentySevenTicksOfGrowingLength)
{
    auto& e = open();
    e.applyLayoutChange();

    std::vector<int> intervals;
    // The bound of 100 ends the loop if the timer does not stop itself.
    while (e.isTimerRunning (PluginEditor::repaintBurstTimer) && intervals.size() < 100)
    {
        intervals.push_back (e.getTimerInterval (PluginEditor::repaintBurstTimer));
        e.timerCallback (PluginEditor::repaintBurstTimer);
    }

    ASSERT_EQ (intervals.size(), 27u);
    EXPECT_EQ (intervals.front(), 100);
    // Starting at 100 and adding 1 per tick, the 27th interval is 100 + 26 = 126 ms; together they
    // last about 3 seconds.
    EXPECT_EQ (intervals.back(), 126);
}

TEST_F (EditorMenuTest, ABSwitchKeepsTheEditsOfEachSlotAndCopyFillsTheOther)
{
    auto& e = open();
    auto& abSwitch = e.getABSwitchButton();
    ASSERT_FALSE (abSwitch.getToggleState());

    setParameter (ParamIDs::input, 3.0f);
    // A switch stores the live state in the slot being left and then loads the other, so 3 stays
    // in A and, further down, -5 in B.
    clickButton (abSwitch); // to B
    EXPECT_EQ (processor->abActiveSlot, 1);
    EXPECT_EQ (parameterValue (ParamIDs::input), 0.0f) << "B holds the Default preset";
    setParameter (ParamIDs::input, -5.0f);

    clickButton (abSwitch); // to A
    EXPECT_EQ (processor->abActiveSlot, 0);
    EXPECT_EQ (parameterValue (ParamIDs::input), 3.0f);
    clickButton (abSwitch); // to B
    EXPECT_EQ (parameterValue (ParamIDs::input), -5.0f);

    // Copy while B is active fills A.
    setParameter (ParamIDs::input, 6.0f);
    // Copy takes the live state, including the edit to 6, and writes it over the 3 that A held.
    clickButton (e.getABCopyButton());
    clickButton (abSwitch); // to A
    EXPECT_EQ (parameterValue (ParamIDs::input), 6.0f);

    // Copy while A is active fills B.
    setParameter (ParamIDs::input, -2.0f);
    clickButton (e.getABCopyButton());
    clickButton (abSwitch); // to B
    EXPECT_EQ (parameterValue (ParamIDs::input), -2.0f);
}

TEST_F (EditorMenuTest, SwitchingToAnEmptySlotLeavesTheStateAsItIs)
{
    auto& e = open();
    // An empty snapshot means that there is nothing to load; the active slot still changes and the
    // 4 stays live.
    processor->abSnapshotB.reset();
    setParameter (ParamIDs::input, 4.0f);

    clickButton (e.getABSwitchButton());
    EXPECT_EQ (processor->abActiveSlot, 1);
    EXPECT_EQ (parameterValue (ParamIDs::input), 4.0f);
    EXPECT_FALSE (processor->abSnapshotA.isEmpty()) << "the state went into A";
}

TEST_F (EditorMenuTest, AfterAPresetLoadTheStateTakesTheWindowSizeAndTheLinkAndRangeAreRestored)
{
    struct Case
    {
        juce::var link;
        bool linked;
    };
    // Of these values only 1 means unlinked; 2, 0 and a state without the key mean linked.
    const Case cases[] = { { 1, false }, { 2, true }, { 0, true }, { juce::var(), true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link.toString());
        editor.reset();
        processor = std::make_unique<PluginProcessor>();
        auto& e = open();
        e.setSize (1176, 945);
        auto& linkButton = e.pluginGUI.mainGUI.linkButton;
        // Starts at the opposite of the expected state, so the check passes only if the load sets
        // the button.
        linkButton.setToggleState (! c.linked, juce::dontSendNotification);

        processor->setExtraProperty (800, StateKeys::windowWidth, StateKeys::extraType);
        processor->setExtraProperty (643, StateKeys::windowHeight, StateKeys::extraType);
        processor->setExtraProperty ("6", StateKeys::sideChainGainRange, StateKeys::extraType);
        if (! c.link.isVoid())
            processor->setExtraProperty (c.link, StateKeys::link, StateKeys::extraType);
        processor->setExtraProperty (1, StateKeys::redDotState, StateKeys::extraType);
        processor->redDotPending = true;

        e.timerCallback (PluginEditor::refreshTimer);
        EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::windowWidth, StateKeys::extraType), 800)
            << "nothing happens without a load";

        // Set by hand in place of a real load. The next refresh tick acts on the flag and clears
        // it, so that one load is handled once.
        e.getPresetPanel().presetLoadedFlag = 1;
        e.timerCallback (PluginEditor::refreshTimer);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        EXPECT_EQ (e.getPresetPanel().presetLoadedFlag, 0);
        EXPECT_EQ (e.getWidth(), 1176) << "a load never resizes the window";
        // The window wins over the preset: 800 by 643 is replaced by the real size.
        EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::windowWidth, StateKeys::extraType), 1176);
        EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::windowHeight, StateKeys::extraType), 945);
        EXPECT_EQ (e.pluginGUI.mainGUI.sideChainRangeSlider.getValue(), 6.0);
        EXPECT_EQ (linkButton.getToggleState(), c.linked);
        EXPECT_FALSE (processor->redDotPending.load());
        EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::redDotState, StateKeys::extraType), 0);
    }
}
