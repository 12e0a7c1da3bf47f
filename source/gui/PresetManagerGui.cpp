/*
 * Runs the preset bar: a box listing the preset files, arrows that step through it, and buttons
 * that save. An item's id is its place in listedFiles plus one, and every load or save finds its
 * file through that link. A new selection reaches comboBoxChanged, which reads the file, checks it
 * and hands it to the processor. Saving edits a copy of the processor's state, writes it, and only
 * then makes the same edits to the live state. Change tracking in the processor is stopped for a
 * load from the box and started again a second later by a one-shot timer.
 */
#include "PresetManagerGui.h"

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/Presets.h"
#include "processor/StateBytes.h"

#include <utility>
#include <vector>

namespace
{
// Options that the menu and the processor write into the preset files alone: a saved preset
// keeps the file's own values, never the state's older copies.
constexpr const char* presetWideKeys[] = { StateKeys::fadeOption, StateKeys::colourBlind, StateKeys::hissDim,
                                           StateKeys::ioRawIn };

using KeyEdits = std::vector<std::pair<juce::String, juce::var>>;

bool isExtraElement (const juce::XmlElement& element)
{
    return element.getTagName().equalsIgnoreCase (StateKeys::extraType);
}

// What PluginProcessor::setExtraProperty does to the live state, done to a copy of it.
void setExtraIn (juce::XmlElement& root, const juce::String& key, const juce::var& value)
{
    auto found = false;

    // Every element with this key is updated, so duplicates cannot disagree afterwards; only when
    // there is none is one added.
    for (auto* element : root.getChildIterator())
    {
        if (isExtraElement (*element) &&
            element->getStringAttribute (StateKeys::idProperty).equalsIgnoreCase (key))
        {
            element->setAttribute (StateKeys::valueProperty, value.toString());
            found = true;
        }
    }

    if (found)
        return;

    auto* element = root.createNewChildElement (StateKeys::extraType);
    element->setAttribute (StateKeys::idProperty, key);
    element->setAttribute (StateKeys::valueProperty, value.toString());
}

// The preset-wide options a preset file holds, read as the processor reads them.
KeyEdits presetWideOptionsOf (const juce::File& file)
{
    KeyEdits options;

    // A file that does not exist yet has no options to keep, so a save under a new name takes the
    // values of the current state.
    if (! file.existsAsFile())
        return options;

    const auto data = loadPresetFileData (file);
    const auto xml = StateBytes::toXml (data.getData(), data.getSize());

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (ProductStrings::stateType))
        return options;

    for (const auto* key : presetWideKeys)
    {
        for (auto* element : xml->getChildIterator())
        {
            // Attributes are read by position, the key first and its value second, and the key
            // must match exactly. The first element that matches decides.
            if (isExtraElement (*element) && element->getNumAttributes() > 1 &&
                element->getAttributeValue (0) == key)
            {
                options.emplace_back (key, element->getAttributeValue (1));
                break;
            }
        }
    }

    return options;
}

juce::File withPresetExtension (const juce::File& file)
{
    // The extension is appended, never swapped: "Lead 1.2" keeps its ".2" and gains the extension,
    // while a name that already ends in it, in whatever case, is left alone.
    if (file.getFileName().endsWithIgnoreCase (ProductStrings::presetExtension))
        return file;

    return file.getSiblingFile (file.getFileName() + ProductStrings::presetExtension);
}

void showAsyncWarning (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
}
} // namespace

//==================================================================================================
PresetManagerGui::PresetManagerGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , showSaveFailure (showAsyncWarning)
    , showLoadFailure (showAsyncWarning)
    , processor (p)
    , listFolder (presetRootFolder())
{
    for (auto* look : { &saveButtonLAF, &saveAsButtonLAF, &previousButtonLAF, &nextButtonLAF })
        look->autoReleaseMs = 100;

    setUpButton (saveButton, saveButtonLAF);
    setUpButton (saveAsButton, saveAsButtonLAF);
    setUpButton (previousButton, previousButtonLAF);
    setUpButton (nextButton, nextButtonLAF);

    // Run at each change of the box, so that the reload action moves along with the selected item.
    presetBox.onChange = [this] { makeSelectedItemReloadable(); };
    presetBox.juce::Component::setLookAndFeel (&presetBoxLAF);
    presetBox.addListener (this);
    presetBoxLAF.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFF000000));

    presetBox.setTextWhenNothingSelected ("\t  Default");
    presetBox.setJustificationType (juce::Justification::left);
    addAndMakeVisible (presetBox);

    refreshPresetList();

    // The first timer repeats for as long as the bar exists; the second fires once and stops
    // itself in timerCallback.
    startTimer (dotRepaintTimer, 500);
    startTimer (changedPresetStartTimer, 1000);
}

PresetManagerGui::~PresetManagerGui()
{
    stopTimer (dotRepaintTimer);
    stopTimer (changedPresetStartTimer);
    presetBox.hidePopup();
    presetBox.removeListener (this);
    // The looks are detached before they are destroyed, as a component must not be left pointing
    // at a dead look.
    presetBox.juce::Component::setLookAndFeel (nullptr);

    for (auto* button : { &saveButton, &saveAsButton, &previousButton, &nextButton })
    {
        button->removeListener (this);
        button->juce::Component::setLookAndFeel (nullptr);
    }
}

void PresetManagerGui::setUpButton (juce::ToggleButton& button, LAFs::ButtonLAF& look)
{
    button.juce::Component::setLookAndFeel (&look);
    addAndMakeVisible (button);
    button.addListener (this);
}

//==================================================================================================
void PresetManagerGui::resized()
{
    const auto W = (float) getWidth();
    const auto H = getHeight();

    placeButton (saveButton, saveButtonLAF, 0.0f, 70.0f);
    placeButton (previousButton, previousButtonLAF, 76.0f, 22.0f);
    placeButton (nextButton, nextButtonLAF, barGridWidth - 97.0f, 22.0f);
    placeButton (saveAsButton, saveAsButtonLAF, barGridWidth - 70.0f, 70.0f);

    // The box keeps 125 by 19 design units and is centred in the bar at any size.
    const auto boxWidth = (int) (W * 125.0f / barDesignWidth);
    const auto boxHeight = (int) ((float) H * 19.0f / barDesignHeight);
    presetBox.setBounds ((int) (W * 0.5f) - boxWidth / 2, (int) ((float) H * 0.5f) - boxHeight / 2, boxWidth,
                         boxHeight);
}

void PresetManagerGui::placeButton (juce::ToggleButton& button, LAFs::ButtonLAF& look, float gridX,
                                    float gridWidth)
{
    // A grid unit is half a design unit: when the bar is exactly barDesignWidth pixels wide, a
    // grid width of 70 becomes 35 pixels. Fractions are cut off.
    const auto scale = [this] (float x) { return (int) (x * 0.5f * (float) getWidth() / barDesignWidth); };
    button.setBounds (scale (gridX), 0, scale (gridWidth), getHeight());
    // Uses the button's whole-pixel size after rounding, so that the picture matches the bounds
    // just set.
    look.setImageBounds ((float) button.getWidth(), (float) button.getHeight());
}

//==================================================================================================
void PresetManagerGui::refreshPresetList()
{
    repaint();

    // Each step passes its list on to the next, and the order of the last one is what the item ids
    // and the stored index refer to.
    auto files = listPresetFiles (listFolder);
    files = moveDefaultPresetFirst (files);
    files = sortPresetFiles (files);
    files = writePresetIndices (files);
    files = writePresetNames (files);

    presetBox.clear (juce::sendNotificationAsync);

    for (int i = 0; i < files.size(); ++i)
    {
        // Ids start at 1 because a combo box uses 0 for no selection: files[0] gets id 1. A file
        // without a name gets no item, but still takes up its index, so the ids after it still
        // lead to their own files.
        const auto name = presetNameOf (files[i]);
        if (name.isNotEmpty())
            presetBox.addItem (name, i + 1);
    }

    // Must be replaced together with the items, since comboBoxChanged turns an id into a file
    // through this list.
    listedFiles = files;

    const auto index = (int) processor.getExtraProperty (StateKeys::presetIndex, StateKeys::extraType);
    // An index past the end, such as 12 in a list of 10, gives no file, and the box then shows no
    // selection.
    const auto shown = listedFileAt (index);
    presetBox.setText (shown == juce::File() ? juce::String() : presetNameOf (shown),
                       juce::sendNotificationAsync);
    // Comes after setText, which selects the first item with that text; when two files share a
    // name, the id settles which one is meant.
    presetBox.setSelectedId (shown == juce::File() ? 0 : index + 1, juce::sendNotificationAsync);
}

juce::File PresetManagerGui::listedFileAt (int index) const
{
    // An empty File means "no such item". Callers pass the selected id minus one, so no selection
    // arrives as -1 and is caught here too.
    return juce::isPositiveAndBelow (index, listedFiles.size()) ? listedFiles[index] : juce::File();
}

//==================================================================================================
void PresetManagerGui::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetBox)
        return;

    // Reading the mark also clears it, so it covers one notice only. Stepping from id 3 to 4, the
    // direct call from selectNeighbour finds 0 and may warn; the box's later notice finds 4, equal
    // to the selected id, and stays silent about the same unreadable file.
    const auto repeatOfArrow = std::exchange (arrowRepeatId, 0) == presetBox.getSelectedId();

    // The two expand states are read before the load and written back after it, so that choosing a
    // preset does not change which sections are open.
    const auto deck =
        (float) (double) processor.getExtraProperty (StateKeys::expandDeck, StateKeys::extraType);
    const auto lowerBar =
        (float) (double) processor.getExtraProperty (StateKeys::expandLowerBar, StateKeys::extraType);

    // The file behind the item on screen: another instance may have changed the folder since.
    const auto index = presetBox.getSelectedId() - 1;
    const auto file = listedFileAt (index);

    if (file == juce::File())
        return;

    const auto data = loadPresetFileData (file);

    // Bytes that are not a state would change nothing but the marks of a load, and the old
    // name shown afterwards would select and load the previous file: the user's settings would
    // be lost, and the arrows could never get past such a file.
    if (! holdsSavedState (data))
    {
        if (presetBoxLAF.listOpened != 0 && ! repeatOfArrow)
            showLoadFailure ("Error whilst loading", "Couldn't read the specified preset!");
        return;
    }

    // Stored even when the load below is held back; refreshPresetList reads it to pick the item to
    // show.
    processor.setExtraProperty (index, StateKeys::presetIndex, StateKeys::extraType);

    // The selection the list makes for itself when the editor opens must not replace the state
    // the host restored.
    if (presetBoxLAF.listOpened != 0)
    {
        loadPreset (data);
        processor.setExtraProperty ((double) deck, StateKeys::expandDeck, StateKeys::extraType);
        processor.setExtraProperty ((double) lowerBar, StateKeys::expandLowerBar, StateKeys::extraType);
        clearRedDot();
        presetLoadedFlag = 1;

        // Every parameter's value is reported by hand, including those the load left as they were.
        // An id without a parameter gives null and is passed over.
        for (const auto& id : processor.parameterIDs)
            if (auto* value = processor.valueTreeState.getRawParameterValue (id))
                processor.parameterChanged (id, value->load());

        // loadPreset stopped this countdown. Starting it anew means that a quick run of loads is
        // followed by tracking only one second after the last of them.
        startTimer (changedPresetStartTimer, 1000);
    }

    showStoredName();
}

void PresetManagerGui::showStoredName()
{
    const auto name = getCurrentPresetName();

    // This text is getCurrentPresetName's answer for a state that has extra elements but no stored
    // name; the box then keeps what it shows.
    if (name == "false")
        return;

    // The box would select the first item of that text, which is another file when two share a
    // name (on Linux "A.K530Preset" and "A.k530preset" both show as "A"), or when the file holds
    // another preset's name: the item chosen stays selected.
    for (int i = 0; i < presetBox.getNumItems(); ++i)
        if (presetBox.getItemText (i) == name)
            return;

    // Only a text that no item has gets this far. It leaves the box with id 0, so the notice it
    // sends finds no file in comboBoxChanged and loads nothing.
    presetBox.setText (name, juce::sendNotificationAsync);
}

void PresetManagerGui::loadPreset (const juce::MemoryBlock& data)
{
    // The changes the load itself makes are no changes of the user's.
    processor.stopChangedPresetTimer();
    // Both have to stop: the processor's running timer, and this one, which would otherwise start
    // it again in the middle of a load.
    stopTimer (changedPresetStartTimer);

    processor.setExtraProperty (0, StateKeys::version, StateKeys::extraType);
    processor.setStateInformation (data.getData(), (int) data.getSize());
}

void PresetManagerGui::makeSelectedItemReloadable()
{
    // The box ignores a choice of the item already selected; its action loads it again.
    auto* menu = presetBox.getRootMenu();
    const auto selected = presetBox.getSelectedId();

    for (juce::PopupMenu::MenuItemIterator items (*menu); items.next();)
    {
        auto& item = items.getItem();
        // Actions from earlier selections are cleared first. An item that kept one would load
        // twice when chosen: once through the action and once through the box's own notice.
        item.action = nullptr;

        // The menu may call the action later, so it holds a SafePointer and does nothing once the
        // bar is gone.
        if (selected != 0 && item.itemID == selected)
            item.action = [safe = juce::Component::SafePointer<PresetManagerGui> (this)]
            {
                if (safe != nullptr)
                    safe->comboBoxChanged (&safe->presetBox);
            };
    }
}

//==================================================================================================
void PresetManagerGui::buttonClicked (juce::Button* button)
{
    if (button == &previousButton)
        selectNeighbour (-1);
    else if (button == &nextButton)
        selectNeighbour (1);
    else if (button == &saveButton)
        save();
    else if (button == &saveAsButton)
    {
        repaint();
        showSaveDialog();
    }
}

void PresetManagerGui::selectNeighbour (int step)
{
    // The arrows stop at the ends instead of wrapping: with 5 items, a step on from id 5 gives 6
    // and is refused. With nothing selected, id 0, the forward arrow picks item 1 and the back
    // arrow does nothing.
    const auto id = presetBox.getSelectedId() + step;

    if (id < 1 || id > presetBox.getNumItems())
        return;

    // Set before comboBoxChanged runs, because with 0 there the file would be selected but not
    // loaded.
    presetBoxLAF.listOpened = 1;
    // The id changes at once and only the notice is delayed, so the direct call on the next line
    // already sees the new item.
    presetBox.setSelectedId (id, juce::sendNotificationAsync);
    comboBoxChanged (&presetBox);

    // The box's own notice of the new selection loads the file again; a file that cannot be
    // read has been reported once.
    arrowRepeatId = id;
}

void PresetManagerGui::save()
{
    // Overwrites the file of the selected item without asking; with nothing selected there is no
    // file and the click does nothing.
    const auto file = listedFileAt (presetBox.getSelectedId() - 1);

    if (file == juce::File())
        return;

    repaint();

    if (! writeStateAs (file, presetBox.getItemText (presetBox.getSelectedItemIndex())))
    {
        showSaveFailure ("Error whilst saving", "Couldn't write to the specified file!");
        return;
    }

    presetLoadedFlag = 1;
}

bool PresetManagerGui::writeStateAs (const juce::File& file, const juce::String& name)
{
    // The name and the red dot must stay the first two entries, because the loop at the end of
    // this method skips them by position.
    KeyEdits edits { { StateKeys::presetName, name }, { StateKeys::redDotState, 0 } };
    // The file's own options have to be read here, before the write replaces them.
    for (auto& option : presetWideOptionsOf (file))
        edits.push_back (std::move (option));

    juce::MemoryBlock current;
    processor.getStateInformation (current);
    const auto xml = StateBytes::toXml (current.getData(), current.getSize());

    if (xml == nullptr)
        return false;

    for (const auto& [key, value] : edits)
        setExtraIn (*xml, key, value);

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*xml, bytes);

    // Up to this point only a copy has been changed, so a failed write leaves the live state, its
    // name and its red dot as they were.
    if (! writePresetFile (file, bytes))
        return false;

    // The same edits in the same order, so that the state is what the file now holds.
    setCurrentPresetName (name);
    clearRedDot();
    // Starts at 2 because setCurrentPresetName and clearRedDot have just applied edits 0 and 1.
    for (size_t i = 2; i < edits.size(); ++i)
        processor.setExtraProperty (edits[i].second, edits[i].first, StateKeys::extraType);

    return true;
}

void PresetManagerGui::showSaveDialog()
{
    // Kept in a member because launchAsync returns at once and the chooser must live until the
    // user has answered.
    saveChooser = std::make_unique<juce::FileChooser> ("Save Current Preset", listFolder,
                                                       juce::String ("*") + ProductStrings::presetExtension);

    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                       juce::FileBrowserComponent::warnAboutOverwriting;

    saveChooser->launchAsync (
        flags,
        [safe = juce::Component::SafePointer<PresetManagerGui> (this)] (const juce::FileChooser& chooser)
        {
            if (safe != nullptr)
                safe->saveAsChosen (chooser.getResult());
        });
}

void PresetManagerGui::saveAsChosen (const juce::File& chosen)
{
    // A cancelled dialog gives an empty File.
    if (chosen == juce::File())
        return;

    const auto file = withPresetExtension (chosen);

    if (! writeStateAs (file, presetNameOf (file)))
    {
        showSaveFailure ("Error whilst saving", "Couldn't write to the specified file!");
        return;
    }

    // The new file gets its place only when the list is rebuilt, so its index cannot be looked up
    // earlier.
    refreshPresetList();

    const auto index = listedFiles.indexOf (file);

    // A file saved where the list does not reach is written all the same, but there is no item to
    // select.
    if (index < 0)
        return;

    const auto data = loadPresetFileData (file);
    processor.setStateInformation (data.getData(), (int) data.getSize());
    // Written after the load, so that the state holds the place found above whatever index the
    // file carries.
    processor.setExtraProperty (index, StateKeys::presetIndex, StateKeys::extraType);
    processor.noticeRequested = true;
    // If the id changes, the box's notice leads to comboBoxChanged, which loads the file once more
    // when listOpened is not 0.
    presetBox.setSelectedId (index + 1, juce::sendNotificationAsync);
    clearRedDot();
}

//==================================================================================================
juce::String PresetManagerGui::getCurrentPresetName()
{
    const auto stored = processor.getExtraProperty (StateKeys::presetName, StateKeys::extraType);

    // Any stored value other than the missing mark is the name. Otherwise the answer is "false"
    // when the state has at least one extra element, and "Empty" when it has none.
    if (! (stored.isString() && stored.toString() == StateKeys::missingValue))
        return stored.toString();

    const auto state = processor.valueTreeState.copyState();

    for (const auto& child : state)
        if (child.getType().toString().equalsIgnoreCase (StateKeys::extraType))
            return "false";

    return "Empty";
}

void PresetManagerGui::setCurrentPresetName (const juce::String& name)
{
    processor.setExtraProperty (name, StateKeys::presetName, StateKeys::extraType);
}

void PresetManagerGui::clearRedDot()
{
    // Clears the waiting mark as well as the stored one, then repaints because paintOverChildren
    // draws from the stored one.
    processor.redDotPending = false;
    processor.setExtraProperty (0, StateKeys::redDotState, StateKeys::extraType);
    repaint();
}

//==================================================================================================
void PresetManagerGui::timerCallback (int timerID)
{
    if (timerID == dotRepaintTimer)
    {
        // The dot's state lives in the processor, so the corner of the bar is redrawn every half
        // second to show a change made there. Only that corner is repainted, not the whole bar.
        repaint (0, 0, (int) ((float) saveAsButton.getWidth() * 0.25f),
                 (int) ((float) saveAsButton.getHeight() / 3.0f));
    }
    else if (timerID == changedPresetStartTimer)
    {
        // Timers repeat until stopped; without this, tracking would be started afresh every
        // second.
        stopTimer (changedPresetStartTimer);
        processor.startChangedPresetTimer (1000);
    }
}

void PresetManagerGui::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFFFF0000));

    if ((bool) processor.getExtraProperty (StateKeys::redDotState, StateKeys::extraType))
    {
        // The dot scales with the bar: 250 pixels of width give a dot 5 pixels across. It is drawn
        // after the children, so it lies on top of the save button in that corner.
        const auto size = (float) getWidth() / 50.0f;
        g.fillEllipse (0.0f, 0.0f, size, size);
    }
}
