#pragma once

#include "PluginGUI.h"
#include "PresetManagerGui.h"
#include "VersionWindowGui.h"
#include "controls/ButtonLAF.h"
#include "controls/MSlider.h"
#include "controls/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

class PluginProcessor;

/** The plug-in window: the top row of controls (menu, Bypass, polarity, widener, preset bar,
    A/B compare), the stacked panels below it, the About overlay and the size button.

    The window keeps the design's aspect ratio, so every panel scales uniformly; its size, the
    expanded sections and the version of the editor that last opened the state are keys of the
    processor's state, so a reopened editor looks as it was left.
*/
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::MultiTimer
{
public:
    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;

    void setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool syncNow);
    void setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look);
    /** Places a button by a box of the 2x grid; the image arguments are grid units too (0 stays 0). */
    void placeButton (float x, float y, float w, float h, juce::Button& button, LAFs::ButtonLAF& look,
                      float imageW = 0.0f, float imageH = 0.0f, float centreX = 0.0f, float centreY = 0.0f);
    void storeWindowSize();
    void restoreWindowSize();
    void setUpResizing();
    void setMainControlsVisible (bool show);
    /** Runs once at full black of the veil: the new design height, size and limits. */
    void applyLayoutChange();

    /** Clears and fills the main menu with the options as they stand. */
    void buildMainMenu();
    void handleMainMenuResult (int result);
    void buildUserGuidePaths();
    void openUserGuide (const juce::File& guide);
    void showMissingFileWarning();
    void showAboutWindow();
    /** The fade option as the Default preset holds it: 0 off, anything else on. */
    int currentFadeSetting();

    /** Opens a document; replaceable so that tests record the call instead. */
    std::function<bool (const juce::File&)> documentOpener;

    /** The guide of a menu result 3 to 16, or an empty file. */
    juce::File userGuideForResult (int result) const;
    const juce::PopupMenu& getMainMenu() const noexcept { return mainMenu; }
    const juce::Image& getAboutBackdrop() const noexcept { return aboutBackdrop; }

    static constexpr int aboutTimer = 0;
    static constexpr int refreshTimer = 8;
    static constexpr int repaintBurstTimer = 18;

private:
    PluginProcessor& processor;
    float designHeight() const;
    void refreshAfterPresetLoadAndColourBlindChange();
    /** Puts a corner resizer that leaves the size button's picture alone in place of a new
        framework corner. */
    void keepCornerOffSizeButton();

    LAFs::ButtonLAF menuButtonLAF { 21, false, true };
    juce::ToggleButton menuButton;

public:
    PluginGUI pluginGUI;

private:
    juce::PopupMenu mainMenu;
    juce::Image aboutBackdrop;
    juce::Colour backgroundColour { 0xFF232323 };

public:
    VersionWindowGui versionWindow;

private:
    std::array<juce::File, 14> userGuideFiles;
    LAFs::ButtonLAF bypassButtonLAF { 5, false, false };
    juce::ToggleButton bypassButton;
    LAFs::ButtonLAF polarityButtonLAF { 6, false, false };
    juce::ToggleButton polarityButton;
    LAFs::ButtonLAF hissDimButtonLAF { 0, false, false };
    juce::ToggleButton hissDimButton;
    LAFs::SliderLAF widenerSliderLAF { 28, 2 };
    MSlider widenerSlider;
    PresetManagerGui presetPanel;
    LAFs::ButtonLAF abSwitchButtonLAF { 19, false, false };
    juce::ToggleButton abSwitchButton;
    LAFs::ButtonLAF abCopyButtonLAF { 20, false, true };
    juce::ToggleButton abCopyButton;
    LAFs::ButtonLAF sizeButtonLAF { 29, false, true };
    juce::ToggleButton sizeButton;
    juce::AudioProcessorValueTreeState::ButtonAttachment polarityAttachment;
    juce::AudioProcessorValueTreeState::ButtonAttachment bypassAttachment;
    juce::AudioProcessorValueTreeState::ButtonAttachment hissDimAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> widenerAttachment;

public:
    // The top-row controls, for tests and the later panels.
    juce::ToggleButton& getMenuButton() noexcept { return menuButton; }
    juce::ToggleButton& getBypassButton() noexcept { return bypassButton; }
    juce::ToggleButton& getPolarityButton() noexcept { return polarityButton; }
    MSlider& getWidenerSlider() noexcept { return widenerSlider; }
    PresetManagerGui& getPresetPanel() noexcept { return presetPanel; }
    juce::ToggleButton& getABSwitchButton() noexcept { return abSwitchButton; }
    juce::ToggleButton& getABCopyButton() noexcept { return abCopyButton; }
    juce::ToggleButton& getSizeButton() noexcept { return sizeButton; }
    juce::ToggleButton& getHissDimButton() noexcept { return hissDimButton; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
