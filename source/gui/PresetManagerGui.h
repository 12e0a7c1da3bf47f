#pragma once

#include "ComboBoxLAF.h"
#include "controls/ButtonLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class PluginProcessor;

/** The preset bar in the middle of the editor's top row, 225 x 19 design units: the list of
    the preset folder's files between previous and next arrows, Save on its left, Save As on its
    right, and a red dot while the state differs from the last preset loaded or saved.

    Loading keeps which editor sections are expanded. Loads and saves are checked: a preset
    file that is not a state, or a save that did not reach its file, leaves the state as it was
    and says so.
*/
class PresetManagerGui : public juce::AudioProcessorEditor,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener,
                         public juce::PopupMenu,
                         public juce::MultiTimer
{
public:
    explicit PresetManagerGui (PluginProcessor& processor);
    ~PresetManagerGui() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void timerCallback (int timerID) override;
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    /** Lists the preset folder again (ordering it and stamping each file's index and name) and
        selects the preset the state names, without loading it. */
    void refreshPresetList();

    /** The stored preset name; "Empty" for a state without extra keys, "false" without a name. */
    juce::String getCurrentPresetName();
    void setCurrentPresetName (const juce::String& name);

    /** Clears the changed-state mark of the loaded preset. */
    void clearRedDot();

    /** Opens the Save As dialog; its answer goes to saveAsChosen(). */
    void showSaveDialog();

    /** Saves the state as the chosen file (the preset extension is added when missing), lists
        the folder again and loads the new file. An empty file means the dialog was cancelled. */
    void saveAsChosen (const juce::File& chosen);

    /** Show a failed save and a chosen preset that cannot be read; replaceable, so that tests
        can see them without a modal window. */
    std::function<void (const juce::String& title, const juce::String& message)> showSaveFailure;
    std::function<void (const juce::String& title, const juce::String& message)> showLoadFailure;

    /** Set after a load or a save; the editor's timer reads and clears it. */
    int presetLoadedFlag = 0;

    static constexpr float barDesignWidth = 225.0f, barDesignHeight = 19.0f;
    static constexpr float barGridWidth = 450.0f, barGridHeight = 38.0f;

    static constexpr int dotRepaintTimer = 0;
    static constexpr int changedPresetStartTimer = 1;

    //==============================================================================================
    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    juce::ToggleButton& getSaveButton() noexcept { return saveButton; }
    juce::ToggleButton& getSaveAsButton() noexcept { return saveAsButton; }
    juce::ToggleButton& getPreviousButton() noexcept { return previousButton; }
    juce::ToggleButton& getNextButton() noexcept { return nextButton; }
    ComboBoxLAF& getPresetBoxLAF() noexcept { return presetBoxLAF; }
    const juce::Array<juce::File>& getListedFiles() const noexcept { return listedFiles; }
    juce::FileChooser* getSaveChooser() const noexcept { return saveChooser.get(); }

private:
    void setUpButton (juce::ToggleButton& button, LAFs::ButtonLAF& look);
    void placeButton (juce::ToggleButton& button, LAFs::ButtonLAF& look, float gridX, float gridWidth);
    void selectNeighbour (int step);
    void loadPreset (const juce::MemoryBlock& data);
    void showStoredName();
    void save();
    void makeSelectedItemReloadable();
    juce::File listedFileAt (int index) const;

    // Writes the state, as it will be once saved under `name`, into `file`; only a write that
    // reached the file changes the state.
    bool writeStateAs (const juce::File& file, const juce::String& name);

    juce::ComboBox presetBox;
    LAFs::ButtonLAF saveButtonLAF { 25, false, true };
    LAFs::ButtonLAF saveAsButtonLAF { 26, true, true };
    LAFs::ButtonLAF previousButtonLAF { 27, true, true };
    LAFs::ButtonLAF nextButtonLAF { 28, true, true };
    PluginProcessor& processor;
    juce::ToggleButton saveButton, saveAsButton, previousButton, nextButton;
    ComboBoxLAF presetBoxLAF;
    juce::File listFolder;
    juce::Array<juce::File> listedFiles;
    std::unique_ptr<juce::FileChooser> saveChooser;
    int arrowRepeatId = 0; // the item an arrow selected, until the box's notice of it arrives

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerGui)
};
