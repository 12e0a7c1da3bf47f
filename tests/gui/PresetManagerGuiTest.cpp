/*
 * Checks the preset bar against real files in the preset folder: listing, choosing, stepping,
 * saving, saving under a new name, and what happens when a file can't be read or written. Tests
 * write presets derived from a fresh state, open a panel that records its failure messages, act on
 * it and compare files, parameters and the whole saved state. Item ids in the box are one higher
 * than the stored preset index, and many expected numbers rest on that. Much of the panel's work
 * arrives through the message loop, so actions are followed by a pump before anything is checked.
 */
#include "gui/PictureStore.h"
#include "gui/PresetManagerGui.h"
#include "EditorTestSupport.h"
#include "processor/FileTestSupport.h"
#include "processor/Presets.h"

#include <map>

using namespace k530test;

namespace
{
// Save As adds this when the chosen name lacks it, and case matters on Linux, where a lower-case
// variant is a second file.
const juce::String extension = ".K530Preset";

// Runs the message loop for a while so that asynchronous notifications, such as a change of the
// box's selection, are delivered before the test goes on.
void pump (int ms = 40)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Gives null when the bytes are not a state in the framework's binary form, so callers check
// before using the result.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& data)
{
    return juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
}

// The value of the child whose id is `key`, "(none)" when there is none.
juce::String valueIn (const juce::XmlElement& root, const juce::String& key)
{
    // The first child with this id wins, whatever its tag. Where a parameter and an extra key
    // share an id, extraInFile picks out the extra one.
    for (auto* element : root.getChildIterator())
        if (element->getStringAttribute ("id") == key)
            return element->getStringAttribute ("value");
    return "(none)";
}

juce::String valueInFile (const juce::File& file, const juce::String& key)
{
    const auto xml = xmlOf (bytesOf (file));
    // A file that can't be parsed gives a different text from a file that merely lacks the key, so
    // a failed check shows which it was.
    return xml == nullptr ? "(unreadable)" : valueIn (*xml, key);
}

// Numbers as numbers: the framework writes 2 as "2.0" or "2" depending on the type it had.
double numberInFile (const juce::File& file, const juce::String& key)
{
    // Text without a leading number reads as 0.0, and so does the "(none)" of a missing key.
    return valueInFile (file, key).getDoubleValue();
}

// The "EXTRA" child of that id (a parameter may share the id of a preset-wide option).
juce::String extraInFile (const juce::File& file, const juce::String& key)
{
    const auto xml = xmlOf (bytesOf (file));
    if (xml != nullptr)
        for (auto* element : xml->getChildIterator())
            if (element->hasTagName ("EXTRA") && element->getStringAttribute ("id") == key)
                return element->getStringAttribute ("value");
    return "(none)";
}

// Holds what the preset tests share: a template state, the three standard preset files and the
// list of recorded messages. The panels opened here write to that list, so they must not outlive
// the fixture.
struct PresetManagerGuiTest : public EditorFixture
{
    // The state is taken before any test changes a parameter, so presets built from it differ from
    // the defaults only where a test asks for it.
    PresetManagerGuiTest()
    {
        juce::MemoryBlock fresh;
        processor->getStateInformation (fresh);
        freshState = xmlOf (fresh);
    }

    juce::File folder() const { return presetRootFolder(); }

    // A preset made from the fresh state: two gains, its index key and further keys.
    juce::MemoryBlock presetBytes (float input, float output,
                                   std::map<juce::String, juce::String> extras = {})
    {
        // Works on a copy, since the template serves each preset the test writes.
        auto xml = std::make_unique<juce::XmlElement> (*freshState);
        for (auto* element : xml->getChildIterator())
        {
            if (element->getStringAttribute ("id") == ParamIDs::input)
                element->setAttribute ("value", input);
            if (element->getStringAttribute ("id") == ParamIDs::output)
                element->setAttribute ("value", output);
        }

        // emplace keeps an index given by the caller. Otherwise the file claims position 0, and
        // the first listing has to stamp its real place.
        extras.emplace (StateKeys::presetIndex, "0");
        for (const auto& [key, value] : extras)
        {
            auto* element = xml->createNewChildElement ("EXTRA");
            element->setAttribute ("id", key);
            element->setAttribute ("value", value);
        }

        juce::MemoryBlock data;
        // Uses the same binary form that the processor saves, so the panel reads these files like
        // presets it wrote itself.
        juce::AudioProcessor::copyXmlToBinary (*xml, data);
        return data;
    }

    juce::File writePreset (const juce::String& name, float input, float output,
                            std::map<juce::String, juce::String> extras = {})
    {
        const auto data = presetBytes (input, output, std::move (extras));
        const auto file = folder().getChildFile (name + extension);
        // This is an EXPECT because an ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    // Default, Alpha, Beta and Gamma, listed in that order.
    void writeThreePresets()
    {
        alpha = writePreset ("Alpha", 3.0f, -1.0f);
        // Beta's sections are the reverse of those the load test stores, deck closed and bar open,
        // so a load that took them over would show.
        beta = writePreset ("Beta", -4.5f, 2.0f,
                            { { StateKeys::expandDeck, "1" }, { StateKeys::expandLowerBar, "2" } });
        gamma = writePreset ("Gamma", 6.0f, -6.0f);
    }

    // Reads the parameter in its own unit, such as decibels, and not as the host's 0 to 1.
    float parameter (const char* id) { return processor->valueTreeState.getRawParameterValue (id)->load(); }

    // Takes the value in the parameter's own unit and converts it, because the host's interface
    // expects 0 to 1.
    void setParameter (const char* id, float value)
    {
        auto* p = processor->valueTreeState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock data;
        processor->getStateInformation (data);
        return data;
    }

    // Maps each file name to its content. Comparing two such maps catches a changed file as well
    // as one added, removed or renamed.
    std::map<juce::String, std::string> allPresetBytes()
    {
        std::map<juce::String, std::string> bytes;
        for (const auto& entry : juce::RangedDirectoryIterator (folder(), false, "*", juce::File::findFiles))
            bytes[entry.getFile().getFileName()] = bytesAsString (bytesOf (entry.getFile()));
        return bytes;
    }

    // A panel whose failure messages are recorded rather than shown.
    std::unique_ptr<PresetManagerGui> openPanel()
    {
        auto panel = std::make_unique<PresetManagerGui> (*processor);
        panel->setSize (450, 38);
        record (*panel);
        // Lets whatever the panel posted while it was being built finish, so that it is not
        // mistaken for a result of the test's own action.
        pump();
        return panel;
    }

    // Replaces both failure handlers with one that keeps title and text in a single line, so tests
    // can compare the exact wording and the number of messages.
    void record (PresetManagerGui& panel)
    {
        panel.showSaveFailure =
            panel.showLoadFailure = [this] (const juce::String& title, const juce::String& message)
        { messages.add (title + " | " + message); };
    }

    // The template is only read after the constructor has filled it.
    std::unique_ptr<juce::XmlElement> freshState;
    juce::File alpha, beta, gamma;
    juce::StringArray messages;
};

// The panel as the user finds it after choosing a preset from the list.
void choose (PresetManagerGui& panel, int id)
{
    // A real click on the box sets this flag to 1 when the list opens. Setting it here puts the
    // panel in the same state without a window.
    panel.getPresetBoxLAF().listOpened = 1;
    // The notification is asynchronous, so the load happens during the pump and not inside this
    // call.
    panel.getPresetBox().setSelectedId (id, juce::sendNotificationAsync);
    pump();
}
} // namespace

TEST_F (PresetManagerGuiTest, OpeningSelectsTheStoredPresetWithoutLoadingIt)
{
    writeThreePresets();
    // Index 2 counts from Default at 0, so it means Beta, which the box holds under id 3.
    store (StateKeys::presetIndex, 2);
    store (StateKeys::presetName, "Beta");
    // Beta's file holds -4.5, so an input still at 1.5 afterwards shows that the file was not
    // loaded.
    setParameter (ParamIDs::input, 1.5f);
    const auto before = bytesAsString (state());

    auto panel = openPanel();

    const juce::StringArray expected { "Default", "Alpha", "Beta", "Gamma" };
    ASSERT_EQ (panel->getPresetBox().getNumItems(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (panel->getPresetBox().getItemText (i), expected[i]);

    EXPECT_EQ (panel->getPresetBox().getSelectedId(), 3);
    EXPECT_EQ (panel->getPresetBox().getText(), "Beta");
    EXPECT_FLOAT_EQ (parameter (ParamIDs::input), 1.5f);
    // Comparing the whole state also catches side effects in keys the other checks do not name.
    EXPECT_EQ (bytesAsString (state()), before);
    EXPECT_EQ (panel->presetLoadedFlag, 0);
    // The listing stamped each file's position into its index key.
    EXPECT_EQ (numberInFile (gamma, StateKeys::presetIndex), 3.0);
}

TEST_F (PresetManagerGuiTest, ListingLeavesFilesAlreadyInOrderUntouched)
{
    writeThreePresets();
    {
        // The first opening stamps the positions into the files, so the second one has nothing
        // left to change.
        auto first = openPanel();
    }
    // Replacing a file's content through a temporary file gives it a new inode. Equal inodes
    // therefore mean that the file was not written again, even with the same content.
    const auto inodes = std::vector<ino_t> { inodeOf (alpha), inodeOf (beta), inodeOf (gamma) };

    auto panel = openPanel();
    EXPECT_EQ (inodes, (std::vector<ino_t> { inodeOf (alpha), inodeOf (beta), inodeOf (gamma) }));
}

TEST_F (PresetManagerGuiTest, ALoadTakesTheFileButKeepsTheExpandedSections)
{
    writeThreePresets();
    // These are the opposite of what Beta's file holds, 1 for the deck and 2 for the bar, so the
    // checks can tell which side won.
    store (StateKeys::expandDeck, 2);
    store (StateKeys::expandLowerBar, 1);
    store (StateKeys::redDotState, 1);
    // The timer is running before the load, so the later check that it stands still shows that the
    // load stopped it.
    processor->startChangedPresetTimer();
    auto panel = openPanel();
    panel->timerCallback (PresetManagerGui::changedPresetStartTimer);

    choose (*panel, 3);

    EXPECT_FLOAT_EQ (parameter (ParamIDs::input), -4.5f);
    EXPECT_FLOAT_EQ (parameter (ParamIDs::output), 2.0f);
    EXPECT_FLOAT_EQ (processor->inputGainDb.load(), -4.5f);
    EXPECT_FLOAT_EQ (processor->outputGainDb.load(), 2.0f);

    const auto loaded = xmlOf (state());
    // The file is read again here because the listing has stamped its index since the test wrote
    // it.
    const auto file = xmlOf (bytesOf (beta));
    ASSERT_NE (loaded, nullptr);
    ASSERT_NE (file, nullptr);
    // Goes through all the keys in the file, so a key that a load forgets fails here without being
    // listed by name. Only the two section keys are left out.
    for (auto* element : file->getChildIterator())
    {
        const auto key = element->getStringAttribute ("id");
        if (key != StateKeys::expandDeck && key != StateKeys::expandLowerBar)
        {
            EXPECT_EQ (valueIn (*loaded, key), element->getStringAttribute ("value")) << key;
        }
    }
    EXPECT_EQ ((double) stored (StateKeys::expandDeck), 2.0);
    EXPECT_EQ ((double) stored (StateKeys::expandLowerBar), 1.0);
    EXPECT_EQ ((int) stored (StateKeys::redDotState), 0);
    EXPECT_EQ (panel->presetLoadedFlag, 1);

    // The mark timer waits a second after the load before it runs again.
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::changedPresetTimer));
    EXPECT_TRUE (panel->isTimerRunning (PresetManagerGui::changedPresetStartTimer));
    // This tick runs once: it starts the processor's timer again and then stops its own.
    panel->timerCallback (PresetManagerGui::changedPresetStartTimer);
    EXPECT_TRUE (processor->isTimerRunning (PluginProcessor::changedPresetTimer));
    EXPECT_FALSE (panel->isTimerRunning (PresetManagerGui::changedPresetStartTimer));
}

TEST_F (PresetManagerGuiTest, ALoadAppliesEverySettingEvenWhereTheValueDoesNotChange)
{
    writeThreePresets();
    auto panel = openPanel();
    // The parameters already equal Beta's values, so loading it changes none of them. The gains
    // must be set to 99 after this step, since setting a parameter also updates its gain.
    setParameter (ParamIDs::input, -4.5f);
    setParameter (ParamIDs::output, 2.0f);
    // Settings the parameters no longer match; the file's values change no parameter.
    processor->inputGainDb = 99.0f;
    processor->outputGainDb = 99.0f;

    choose (*panel, 3);

    // If the load relied on change notifications alone, both gains would still be 99.
    EXPECT_FLOAT_EQ (processor->inputGainDb.load(), -4.5f);
    EXPECT_FLOAT_EQ (processor->outputGainDb.load(), 2.0f);
}

TEST_F (PresetManagerGuiTest, TheArrowsStepWithoutWrappingAround)
{
    writeThreePresets();
    struct Case
    {
        int startId;
        bool next;
        int expectedId;
        float expectedInput; // 0 = nothing loaded
    };
    // The first two rows sit at the ends, where the arrow must do nothing. The others step by one,
    // such as from 4 back to 3, which loads Beta's -4.5.
    const Case cases[] = {
        { 1, false, 1, 0.0f },  { 4, true, 4, 0.0f },  { 1, true, 2, 3.0f },
        { 4, false, 3, -4.5f }, { 2, true, 3, -4.5f },
    };

    const char* names[] = { "Default", "Alpha", "Beta", "Gamma" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.startId) + (c.next ? " next" : " previous"));
        // The start position comes from the stored index, one lower than the id. The panel opened
        // below selects it without loading it.
        store (StateKeys::presetIndex, c.startId - 1);
        store (StateKeys::presetName, names[c.startId - 1]);
        // The processor is shared by the cases, so the input is reset. None of the three written
        // presets holds 0, so a 0 afterwards means that nothing was loaded.
        setParameter (ParamIDs::input, 0.0f);
        auto panel = openPanel();
        ASSERT_EQ (panel->getPresetBox().getSelectedId(), c.startId);

        panel->buttonClicked (c.next ? &panel->getNextButton() : &panel->getPreviousButton());
        pump();

        EXPECT_EQ (panel->getPresetBox().getSelectedId(), c.expectedId);
        EXPECT_FLOAT_EQ (parameter (ParamIDs::input), c.expectedInput);
        // The flag belongs to the new panel and starts at 0. It turns to 1 only where the arrow
        // really moved.
        EXPECT_EQ (panel->presetLoadedFlag, c.expectedId != c.startId ? 1 : 0);
    }
}

TEST_F (PresetManagerGuiTest, ChoosingTheSelectedPresetAgainReloadsIt)
{
    writeThreePresets();
    auto panel = openPanel();
    choose (*panel, 2);
    // Moves the input away from Alpha's 3.0, so that the reload has something visible to undo.
    setParameter (ParamIDs::input, 9.0f);

    // The box ignores choosing its own item; the item's action does not.
    int actions = 0;
    // Goes through the box's menu and runs the actions by hand, as a click on the item would. Only
    // the selected item, id 2, may carry one, and the count of 1 below guards against none being
    // found.
    for (juce::PopupMenu::MenuItemIterator items (*panel->getPresetBox().getRootMenu()); items.next();)
    {
        auto& item = items.getItem();
        if (item.action != nullptr)
        {
            ++actions;
            EXPECT_EQ (item.itemID, 2);
            item.action();
        }
    }

    EXPECT_EQ (actions, 1);
    EXPECT_FLOAT_EQ (parameter (ParamIDs::input), 3.0f);
}

TEST_F (PresetManagerGuiTest, SaveWritesTheStateIntoTheSelectedFile)
{
    writeThreePresets();
    auto panel = openPanel();
    choose (*panel, 3);
    setParameter (ParamIDs::input, 7.0f);
    // The stale name, the mark and the cleared flag are each something the save has to put right:
    // the name becomes the file's own, the mark 0 and the flag 1.
    store (StateKeys::presetName, "Stale");
    store (StateKeys::redDotState, 1);
    panel->presetLoadedFlag = 0;

    panel->buttonClicked (&panel->getSaveButton());

    const auto saved = bytesOf (beta);
    // The file must equal the state after the save. The corrected name and mark therefore have to
    // be in the state as well, and not only in the file.
    EXPECT_EQ (bytesAsString (saved), bytesAsString (state()));
    EXPECT_EQ (numberInFile (beta, ParamIDs::input), 7.0);
    EXPECT_EQ (valueInFile (beta, StateKeys::presetName), "Beta");
    EXPECT_EQ (numberInFile (beta, StateKeys::redDotState), 0.0);
    EXPECT_EQ (panel->presetLoadedFlag, 1);
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PresetManagerGuiTest, SaveWithNothingSelectedDoesNothing)
{
    writeThreePresets();
    auto panel = openPanel();
    // Id 0 means no selection in a combo box. It is set without a notification so that the change
    // itself triggers nothing.
    panel->getPresetBox().setSelectedId (0, juce::dontSendNotification);
    store (StateKeys::presetName, "Kept");
    const auto files = allPresetBytes();
    const auto before = bytesAsString (state());

    panel->buttonClicked (&panel->getSaveButton());

    // Both the files and the state must stay as they were, so the stored name keeps "Kept" and the
    // user sees no message.
    EXPECT_EQ (allPresetBytes(), files);
    EXPECT_EQ (bytesAsString (state()), before);
    EXPECT_EQ (panel->presetLoadedFlag, 0);
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PresetManagerGuiTest, SavingOntoAPresetKeepsItsPresetWideOptions)
{
    // Each option as the file holds it, and an older copy of it in the state.
    const struct
    {
        // The two values differ in each row, so the result shows whether the file's option
        // survived or the state's copy replaced it. For the first row the file must still hold 2
        // and not 1.
        const char* key;
        int inFile, inState;
    } options[] = {
        { StateKeys::fadeOption, 2, 1 },
        { StateKeys::colourBlind, 2, 1 },
        { StateKeys::hissDim, 1, 0 },
        { StateKeys::ioRawIn, 2, 1 },
    };

    const auto defaultFile = folder().getChildFile ("Default" + extension);
    for (const auto& option : options)
    {
        // The option is written to the Default preset's file first, and the older value then goes
        // into the state alone.
        ASSERT_TRUE (processor->setDefaultPresetProperty (option.inFile, option.key, StateKeys::extraType));
        store (option.key, option.inState);
    }
    // Index 0 is Default, the file that was just given the options, so the save goes onto it.
    store (StateKeys::presetIndex, 0);
    auto panel = openPanel();
    ASSERT_EQ (panel->getPresetBox().getSelectedId(), 1);

    panel->buttonClicked (&panel->getSaveButton());

    // Compares the text of the extra key, not of a parameter with the same id. The option must
    // come back as "2", not "2.0".
    for (const auto& option : options)
        EXPECT_EQ (extraInFile (defaultFile, option.key), juce::String (option.inFile)) << option.key;
    EXPECT_EQ (valueInFile (defaultFile, StateKeys::presetName), "Default");
}

TEST_F (PresetManagerGuiTest, SaveAsSortsTheNewFileInAndLoadsIt)
{
    writeThreePresets();
    auto panel = openPanel();
    choose (*panel, 4);
    setParameter (ParamIDs::input, -2.0f);
    // Clears the flag first, so that finding it set below can only come from the save.
    processor->noticeRequested = false;

    // The name has no extension and one must be added. Calling this directly stands for the user's
    // choice in the dialog.
    panel->saveAsChosen (folder().getChildFile ("Beaver"));
    pump();

    const auto file = folder().getChildFile ("Beaver" + extension);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (numberInFile (file, ParamIDs::input), -2.0);
    EXPECT_EQ (valueInFile (file, StateKeys::presetName), "Beaver");

    // "Beaver" sorts after Alpha and before Beta. That gives it list position 2, stored index 2
    // and box id 3, and all three have to agree.
    const juce::StringArray expected { "Default", "Alpha", "Beaver", "Beta", "Gamma" };
    ASSERT_EQ (panel->getPresetBox().getNumItems(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (panel->getPresetBox().getItemText (i), expected[i]);
    EXPECT_EQ (panel->getListedFiles()[2], file);

    EXPECT_EQ (panel->getPresetBox().getSelectedId(), 3);
    EXPECT_EQ ((int) stored (StateKeys::presetIndex), 2);
    // The file must carry its position too, or the next listing would have to write it again.
    EXPECT_EQ (numberInFile (file, StateKeys::presetIndex), 2.0);
    EXPECT_TRUE (processor->noticeRequested.load());
    EXPECT_FLOAT_EQ (parameter (ParamIDs::input), -2.0f);
    EXPECT_EQ ((int) stored (StateKeys::redDotState), 0);
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PresetManagerGuiTest, SaveAsCancelledChangesNothing)
{
    writeThreePresets();
    auto panel = openPanel();
    const auto files = allPresetBytes();
    const auto before = bytesAsString (state());

    // An empty file is what the chooser gives back when the user cancels.
    panel->saveAsChosen (juce::File());

    EXPECT_EQ (allPresetBytes(), files);
    EXPECT_EQ (bytesAsString (state()), before);
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PresetManagerGuiTest, FailedSavesStoreNothingAndSaySo)
{
    writeThreePresets();
    auto panel = openPanel();
    choose (*panel, 3);
    // The name, the mark, the pending dot and the flag are things a successful save would touch.
    // Setting them beforehand shows that a failed save leaves them alone.
    store (StateKeys::presetName, "Before");
    store (StateKeys::redDotState, 1);
    processor->redDotPending = true;
    panel->presetLoadedFlag = 0;
    // Taken after the stores above, so it describes the state just before the two failing saves.
    const auto before = bytesAsString (state());

    // The listed files now lie in a "folder" that is a regular file: every write fails.
    const auto moved = folder().getSiblingFile ("Moved");
    ASSERT_TRUE (folder().moveFileTo (moved));
    ASSERT_TRUE (folder().replaceWithText ("not a folder"));

    panel->buttonClicked (&panel->getSaveButton());
    panel->saveAsChosen (folder().getChildFile ("New" + extension));

    EXPECT_EQ (bytesAsString (state()), before);
    EXPECT_TRUE (processor->redDotPending.load());
    EXPECT_EQ (panel->presetLoadedFlag, 0);
    // There is one message for the plain save and one for Save As, with the same title and text.
    EXPECT_EQ (messages,
               juce::StringArray ({ "Error whilst saving | Couldn't write to the specified file!",
                                    "Error whilst saving | Couldn't write to the specified file!" }));
}

TEST_F (PresetManagerGuiTest, SaveWritesTheFileOnScreenAfterAnotherInstanceRenamedFiles)
{
    writeThreePresets();
    auto panel = openPanel();
    choose (*panel, 3); // Beta
    const auto gammaBytes = bytesAsString (bytesOf (gamma));

    // A fresh listing would now put Gamma where Beta was.
    ASSERT_TRUE (alpha.moveFileTo (folder().getChildFile ("Zulu" + extension)));
    setParameter (ParamIDs::input, 11.0f);

    // After the rename a new listing would read Default, Beta, Gamma, Zulu, which puts Gamma at id
    // 3. The save must use the files as listed when the panel opened, so id 3 still means Beta.
    panel->buttonClicked (&panel->getSaveButton());

    EXPECT_EQ (numberInFile (beta, ParamIDs::input), 11.0);
    EXPECT_EQ (bytesAsString (bytesOf (gamma)), gammaBytes);
}

TEST_F (PresetManagerGuiTest, TheDotShowsTheStoredMarkAndNotWithinASecondOfALoad)
{
    ScopedTestPicture save ("ICON_06_save_png", colourStrip (90, 90, 2, 0x00, 0xff));
    writeThreePresets();
    auto panel = openPanel();
    // The pixel at 4, 4 lies in the top left of the save button, where the dot is drawn. A new
    // snapshot is taken on each call.
    const auto dotColour = [&panel] { return snapshotOf (*panel).getPixelAt (4, 4); };

    EXPECT_NE (dotColour(), juce::Colour (0xFFFF0000)); // the key is missing
    store (StateKeys::redDotState, 1);
    EXPECT_EQ (dotColour(), juce::Colour (0xFFFF0000));

    // With the timer running, the load has to clear the mark that was just shown.
    processor->startChangedPresetTimer();
    choose (*panel, 2);
    EXPECT_NE (dotColour(), juce::Colour (0xFFFF0000));

    // This change comes before the panel's start tick, so it must not bring the dot back, even
    // though the mark timer's callback is called by hand.
    setParameter (ParamIDs::output, 4.0f);
    processor->timerCallback (PluginProcessor::changedPresetTimer);
    EXPECT_NE (dotColour(), juce::Colour (0xFFFF0000));

    panel->timerCallback (PresetManagerGui::changedPresetStartTimer);
    // After the start tick the same kind of change counts as an edit, and the dot appears.
    setParameter (ParamIDs::output, 5.0f);
    processor->timerCallback (PluginProcessor::changedPresetTimer);
    EXPECT_EQ (dotColour(), juce::Colour (0xFFFF0000));
}

TEST_F (PresetManagerGuiTest, TheStoredNameIsEmptyWithoutExtraKeysAndFalseWithoutAName)
{
    auto panel = openPanel();
    // The three states differ by one step each: no extra key at all, an extra key but no name, and
    // both. The texts "Empty" and "false" tell the first two apart.
    const std::pair<const char*, const char*> cases[] = {
        { "<K530/>", "Empty" },
        { "<K530><EXTRA id=\"cv_k530_presetindex\" value=\"1\"/></K530>", "false" },
        { "<K530><EXTRA id=\"cv_k530_presetindex\" value=\"1\"/>"
          "<EXTRA id=\"cv_k530_presetname\" value=\"Tape Warm\"/></K530>",
          "Tape Warm" },
    };

    for (const auto& [xml, expected] : cases)
    {
        const auto data = stateBytes (xml);
        // Loads the whole state anew, so nothing from the previous case remains.
        processor->setStateInformation (data.getData(), (int) data.getSize());
        EXPECT_EQ (panel->getCurrentPresetName(), expected) << xml;
    }
}

TEST_F (PresetManagerGuiTest, TheBarPlacesItsControlsOnItsGrid)
{
    auto panel = openPanel();
    // Twice the usual width of 450. The box is centred, from 200 to 700, with the arrows just
    // outside it and the two save buttons at the ends.
    panel->setSize (900, 76);
    EXPECT_EQ (panel->getSaveButton().getBounds(), juce::Rectangle<int> (0, 0, 140, 76));
    EXPECT_EQ (panel->getPreviousButton().getBounds(), juce::Rectangle<int> (152, 0, 44, 76));
    EXPECT_EQ (panel->getNextButton().getBounds(), juce::Rectangle<int> (706, 0, 44, 76));
    EXPECT_EQ (panel->getSaveAsButton().getBounds(), juce::Rectangle<int> (760, 0, 140, 76));
    EXPECT_EQ (panel->getPresetBox().getBounds(), juce::Rectangle<int> (200, 0, 500, 76));

    panel->setSize (451, 39);
    // With odd sizes the halves are cut to whole pixels: 451 / 2 is 225 and 39 / 2 is 19, so the
    // box starts at 100 and 0.
    EXPECT_EQ (panel->getPresetBox().getBounds(), juce::Rectangle<int> (225 - 125, 19 - 19, 250, 39));
}

// Bytes that are not a state make no load: whatever the user had set stays, and the arrows go on
// from the item chosen.
TEST_F (PresetManagerGuiTest, ChoosingAPresetThatCannotBeReadChangesNothingAndSaysSo)
{
    writeThreePresets();
    const auto broken = folder().getChildFile ("Broken" + extension); // listed between Beta and Gamma
    const auto writeBroken = [&broken] (const juce::MemoryBlock& bytes)
    { return broken.replaceWithData (bytes.getData(), bytes.getSize()) || bytes.isEmpty(); };
    juce::MemoryBlock noise (3000);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    juce::Random (26).fillBitsRandomly (noise.getData(), noise.getSize());

    // Each entry creates the broken file in its own way and reports whether that worked. A FIFO
    // with no writer would block a plain open for reading, which is one reason for the watchdog
    // below.
    const struct
    {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        { "an empty file", [&] { return broken.create().wasOk(); } },
        { "random bytes", [&] { return writeBroken (noise); } },
        { "another root",
          [&] {
              return writeBroken (
                  stateBytes ("<Other><PARAM id=\"cv_k530_input_sldr\" value=\"1\"/></Other>"));
          } },
        { "a state cut short", [&] { return writeBroken (cutShortState()); } },
        { "a state too large",
          [&]
          {
              return writeBroken (
                  stateLargerThan (largestPresetFileSize, "<PARAM id=\"cv_k530_input_sldr\" value=\"1\"/>"));
          } },
        { "a FIFO", [&] { return ::mkfifo (broken.getFullPathName().toRawUTF8(), 0644) == 0; } },
        { "a link that leads nowhere",
          [&] { return juce::File::createSymbolicLink (broken, "Nowhere" + extension, false); } },
    };

    // Ends a run that hangs on one of these files, where the test would otherwise never come back.
    const ScopedWatchdog watchdog ("choosing presets that cannot be read", std::chrono::seconds (60));

    for (const auto& c : cases)
    {
        // The next arrow from Beta and a choice from the list both lead to the broken file, and
        // both have to fail in the same way.
        for (const auto byArrow : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (byArrow ? ", by the next arrow" : ", from the list"));
            // The name has to be free again, because mkfifo, for one, fails when something already
            // exists there.
            broken.deleteFile();
            ASSERT_TRUE (c.make());
            // Opened after the file exists, so the list holds Broken at id 4 and Gamma at id 5.
            auto panel = openPanel();
            choose (*panel, 3); // Beta
            setParameter (ParamIDs::input, 9.5f);
            store (StateKeys::redDotState, 1);
            panel->presetLoadedFlag = 0;
            messages.clear();
            // Taken with Beta loaded and then edited, so it holds Beta's index, the user's 9.5 and
            // the mark. The failed load must leave all of that alone.
            const auto before = bytesAsString (state());

            if (byArrow)
                panel->buttonClicked (&panel->getNextButton());
            else
                choose (*panel, 4);
            pump (100);

            EXPECT_EQ (bytesAsString (state()), before) << "the index, the dot and every setting stay";
            EXPECT_FLOAT_EQ (processor->inputGainDb.load(), 9.5f);
            EXPECT_EQ (panel->presetLoadedFlag, 0);
            // The box stays on the broken item although the stored index still points to Beta. The
            // next arrow starts from the box, which is why it reaches Gamma and does not try
            // Broken again.
            EXPECT_EQ (panel->getPresetBox().getSelectedId(), 4);
            EXPECT_EQ (panel->getPresetBox().getText(), "Broken");
            EXPECT_EQ (messages,
                       juce::StringArray ("Error whilst loading | Couldn't read the specified preset!"));

            panel->buttonClicked (&panel->getNextButton());
            pump();
            EXPECT_EQ (panel->getPresetBox().getSelectedId(), 5);
            EXPECT_FLOAT_EQ (parameter (ParamIDs::input), 6.0f) << "Gamma, past it";
        }
    }
}

// On Linux "A.K530Preset" and "A.k530preset" are two presets that both show as "A".
TEST_F (PresetManagerGuiTest, PresetsOfOneNameEachLoadAndSaveIntoTheirOwnFile)
{
    writePreset ("A", 1.0f, 0.0f);
    // writePreset always adds the usual extension, so the second twin is written under another
    // name and then renamed.
    ASSERT_TRUE (
        writePreset ("to be renamed", 2.0f, 0.0f).moveFileTo (folder().getChildFile ("A.k530preset")));

    auto panel = openPanel();
    ASSERT_EQ (panel->getPresetBox().getNumItems(), 3);
    EXPECT_EQ (panel->getPresetBox().getItemText (1), "A");
    EXPECT_EQ (panel->getPresetBox().getItemText (2), "A");
    // The test does not assume which twin is listed first. It takes the files from the panel and
    // compares each load with the file at that position.
    const juce::File twins[] = { panel->getListedFiles()[1], panel->getListedFiles()[2] };
    ASSERT_NE (twins[0], twins[1]);

    // Goes from one twin to the other and back. They show the same text, so a panel that went by
    // the name would miss the change.
    for (const auto id : { 3, 2, 3 })
    {
        SCOPED_TRACE (id);
        choose (*panel, id);
        pump (100);
        EXPECT_EQ (panel->getPresetBox().getSelectedId(), id);
        EXPECT_EQ ((int) stored (StateKeys::presetIndex), id - 1);
        // Ids 2 and 3 belong to the twins at 0 and 1, hence the offset of two.
        EXPECT_EQ ((double) parameter (ParamIDs::input), numberInFile (twins[id - 2], ParamIDs::input));
    }

    const auto other = numberInFile (twins[0], ParamIDs::input);
    setParameter (ParamIDs::input, 5.0f);
    // Id 3 is still selected from the last round, so only the second twin may receive the 5.0.
    panel->buttonClicked (&panel->getSaveButton());
    EXPECT_EQ (numberInFile (twins[1], ParamIDs::input), 5.0);
    EXPECT_EQ (numberInFile (twins[0], ParamIDs::input), other);
    EXPECT_TRUE (messages.isEmpty());
}

// Opening the editor, listing, choosing and saving in a folder of odd files: each in time, none
// reads a file whole that is not a preset's size, and the odd files stay as they were.
TEST_F (PresetManagerGuiTest, AFolderOfOddFilesCostsNeitherTimeNorMemory)
{
    // These steps are handed over as one function, so that they can run in a process of their own,
    // with their time and memory held to limits.
    const auto steps = [this] (BoundedSteps& bounded)
    {
        // The editor's pictures are shared by every editor open at one size: what the odd files
        // cost is measured with them already built.
        std::unique_ptr<PluginEditor> first;
        bounded.prepare ("a first editor and its pictures",
                         [&]
                         {
                             first = openEditor();
                             snapshotOf (*first);
                             // Pictures are still being built after the first draw. The loop keeps
                             // the messages running until none are waiting, so that work is not
                             // charged to the steps below.
                             while (PictureStore::getInstance()->getNumSetsWaiting() > 0)
                                 pump (10);
                         });

        // The folder makes its own presets through this function, each with the given input gain
        // and its own name stored in it.
        const OddPresetFolder odd (folder(),
                                   [this] (const juce::String& name, float input) {
                                       return presetBytes (input, 0.0f, { { StateKeys::presetName, name } });
                                   });

        std::unique_ptr<PluginEditor> editor;
        bounded.run ("opening the editor",
                     [&]
                     {
                         editor = openEditor();
                         pump();
                     });
        auto& bar = editor->getPresetPanel();
        // Replaces the failure handlers before the first choice, so the messages are collected and
        // no message box is opened.
        record (bar);
        bounded.run ("listing the folder again",
                     [&]
                     {
                         bar.refreshPresetList();
                         pump();
                     });

        // Finds the id from the listed position, because the order of the odd files is not fixed
        // in this test.
        const auto idOf = [&bar] (const juce::File& file) { return bar.getListedFiles().indexOf (file) + 1; };
        // A file stays selected even when it can't be loaded. Four of these six choices are
        // expected to end in a message.
        for (const auto& file : { odd.pipe, odd.sparse, odd.empty, odd.noise, odd.twinLower, odd.link })
        {
            const auto name = file.getFileName().toStdString();
            bounded.run ("choosing " + name, [&] { choose (bar, idOf (file)); });
            bounded.expect (bar.getPresetBox().getSelectedId() == idOf (file),
                            name + " was not kept selected");
        }

        for (const auto& file : { odd.pipe, odd.sparse, odd.link, odd.ownerOnly })
        {
            const auto name = file.getFileName().toStdString();
            // Selects without a notification, so no load is tried and the save is measured alone.
            bar.getPresetBox().setSelectedId (idOf (file), juce::dontSendNotification);
            setParameter (ParamIDs::input, 7.0f);
            // Two of these four saves must fail with a message. The link and the file restricted
            // to its owner must take the new value, and through the link it lands in the target.
            bounded.run ("saving onto " + name, [&] { bar.buttonClicked (&bar.getSaveButton()); });
        }

        // Each entry describes something that changed in the odd files and should not have, so any
        // entry at all is a failure.
        for (const auto& change : odd.changes())
            bounded.expect (false, change);
        for (const auto& file : { odd.linkTarget, odd.ownerOnly })
            bounded.expect (OddPresetFolder::inputOf (file) == 7.0f,
                            (file.getFileName() + " was not saved").toStdString());

        const juce::String cannotLoad = "Error whilst loading | Couldn't read the specified preset!";
        const juce::String cannotSave = "Error whilst saving | Couldn't write to the specified file!";
        // The order matters as well: the four failed loads come first and then the two failed
        // saves.
        const juce::StringArray expected { cannotLoad, cannotLoad, cannotLoad,
                                           cannotLoad, cannotSave, cannotSave };
        bounded.expect (messages == expected, "said: " + messages.joinIntoString ("; ").toStdString());
    };

    // Allows 5 seconds and 100 MiB. In a fresh process, memory used by earlier tests does not
    // count.
    expectWithinBoundsInFreshProcess (steps, std::chrono::seconds (5), 100ll << 20);
}

//==================================================================================================
namespace
{
// The drop-down list the box opened, as a window of its own.
juce::Component* openMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    // Looks through the windows on the desktop for a visible one with the name the framework gives
    // its popup menus. A null result means that the list is closed, which the tests use as a check
    // too.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
            return c;
    return nullptr;
}

void sendThroughPeer (juce::Component& target, juce::Point<int> position, juce::ModifierKeys modifiers)
{
    // The time is shared by all calls and moves on by 100 ms with each, so the events always
    // arrive in order and never at the same moment.
    static juce::int64 time = 100000;
    time += 100;
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);
    // The global modifiers are set to match the event, for code that reads the button state there
    // and not from the event itself.
    juce::ModifierKeys::currentModifiers = modifiers;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                            peer->getComponent().getLocalPoint (&target, position).toFloat(), modifiers,
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time);
}

// Moves onto the item, waits out the menu's guard against the click that opened it, and clicks.
void chooseFromMenu (juce::Component& item)
{
    const auto centre = item.getLocalBounds().getCentre();
    sendThroughPeer (item, centre, {});
    pump (350);
    // Press and release are separate events with a pump between them, so the menu sees the button
    // go down before it comes up again.
    sendThroughPeer (item, centre, juce::ModifierKeys::leftButtonModifier);
    pump (60);
    sendThroughPeer (item, centre, {});
    pump (100);
}
} // namespace

// The bar inside the editor, as the user works it.
TEST_F (PresetManagerGuiTest, TheBarLoadsTheSecondPresetAndSaveAsAddsOne)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    // The files must exist before the editor opens, because the bar lists the folder at that
    // point.
    writeThreePresets();
    auto editor = openEditor();
    ScopedWindow window (*editor, editor->getWidth(), editor->getHeight());
    pump (100);

    auto& bar = editor->getPresetPanel();
    auto& box = bar.getPresetBox();
    ASSERT_EQ (box.getText(), "Default");
    EXPECT_EQ (bar.getPresetBoxLAF().listOpened, 0);

    clickThroughPeer (box, box.getLocalBounds().getCentre());
    pump (100);
    auto* menu = openMenuWindow();
    ASSERT_NE (menu, nullptr);
    ASSERT_EQ (menu->getNumChildComponents(), 4); // Default, Alpha, Beta, Gamma
    // The click on the box sets this flag, the same one that the choose helper sets by hand.
    EXPECT_EQ (bar.getPresetBoxLAF().listOpened, 1);
    // Opening the list must not load anything yet, so the input is still at its start value.
    EXPECT_FLOAT_EQ (parameter (ParamIDs::input), 0.0f);

    // Child 2 is the third row, Beta, counting from Default at 0.
    chooseFromMenu (*menu->getChildComponent (2));

    EXPECT_EQ (openMenuWindow(), nullptr);
    EXPECT_EQ (box.getText(), "Beta");
    EXPECT_FLOAT_EQ (parameter (ParamIDs::input), -4.5f);
    EXPECT_FLOAT_EQ (parameter (ParamIDs::output), 2.0f);

    // The arrow continues from the item chosen in the menu, so one step leads from Beta to Gamma.
    clickThroughPeer (bar.getNextButton(), bar.getNextButton().getLocalBounds().getCentre());
    pump();
    EXPECT_EQ (box.getText(), "Gamma");
    EXPECT_FLOAT_EQ (parameter (ParamIDs::input), 6.0f);

    setParameter (ParamIDs::output, -3.0f);
    const auto delta = folder().getChildFile ("Delta" + extension);
    // Skips the dialog and goes straight to what follows the user's choice. The file takes the
    // output of -3 set just before, on top of Gamma.
    bar.saveAsChosen (delta);
    pump();

    EXPECT_EQ (box.getText(), "Delta");
    EXPECT_EQ (numberInFile (delta, ParamIDs::output), -3.0);
    EXPECT_FLOAT_EQ (parameter (ParamIDs::output), -3.0f);

    // Delta sorts between Beta and Gamma, at position 3, and must keep that place when the folder
    // is listed again.
    bar.refreshPresetList();
    EXPECT_EQ (bar.getListedFiles()[3], delta);
    EXPECT_EQ (box.getItemText (3), "Delta");
}

TEST_F (PresetManagerGuiTest, SaveAsOpensASaveDialogOnThePresetFolderThatGoesWithTheEditor)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    // Finds the dialog among the desktop's windows by its type. It is a window of its own and not
    // a child of the editor.
    const auto findDialog = []() -> juce::FileChooserDialogBox*
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
                return dialog;
        return nullptr;
    };

    {
        auto editor = openEditor();
        ScopedWindow window (*editor, editor->getWidth(), editor->getHeight());
        pump (100);
        auto& saveAs = editor->getPresetPanel().getSaveAsButton();
        clickThroughPeer (saveAs, saveAs.getLocalBounds().getCentre());
        // The dialog opens without blocking, so the message loop has to run before it can be
        // found.
        pump (100);

        auto* dialog = findDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Save Current Preset");

        juce::FileBrowserComponent* browser = nullptr;
        // The browser sits somewhere below the dialog's top level, so the whole tree is searched
        // for it.
        forEachDescendant (*dialog,
                           [&browser] (juce::Component& c)
                           {
                               if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (&c))
                                   browser = b;
                           });
        ASSERT_NE (browser, nullptr);
        EXPECT_TRUE (browser->isSaveMode());
        EXPECT_EQ (browser->getRoot(), folder());
    }

    // The editor and its window went out of scope with the dialog still open. After a short run of
    // the message loop the dialog must be gone too.
    pump (50);
    EXPECT_EQ (findDialog(), nullptr);
}
