/*
 * Builds one panel from ten rotary knobs and three switches, driven by tables rather than by code
 * for each control. The tables returned by knobs() and switches() are paired by index with the box
 * tables at the top, so the constructor, resized(), paint() and the destructor can each run the
 * same short loop. paint() also works out the pixel area that the repaint timer refreshes, so a
 * tick before the first paint does nothing. The two side-chain knobs push each other along through
 * sliderValueChanged().
 */
#include "BandGUI.h"

#include "DesignGrid.h"
#include "processor/PluginProcessor.h"

namespace
{
// What the knob loops need for one knob: resized() scales the box to pixels, while the constructor
// uses the range and the starting value once.
struct Placement
{
    layout::Box box;
    double minimum, maximum, initial;
};

// Knob boxes in the 2x grid, with the knob's range and starting value.
constexpr Placement frequencyPlace { { 30, 650, 116, 160 }, 20.0, 20000.0, 1000.0 };
constexpr Placement qPlace { { 160, 650, 116, 160 }, 0.1, 10.0, 1.0 };
constexpr Placement gainPlace { { 290, 650, 116, 160 }, -24.0, 24.0, 0.0 };
constexpr Placement lowPassPlace { { 1438, 650, 116, 160 }, 20.0, 20000.0, 20000.0 };
constexpr Placement highPassPlace { { 1250, 650, 116, 160 }, 20.0, 20000.0, 20.0 };
constexpr Placement thresholdPlace { { 450, 650, 116, 160 }, -60.0, 0.0, 0.0 };
constexpr Placement attackPlace { { 710, 650, 116, 160 }, 0.1, 100.0, 10.0 };
constexpr Placement releasePlace { { 840, 650, 116, 160 }, 10.0, 2000.0, 100.0 };
constexpr Placement ratioPlace { { 970, 650, 116, 160 }, 1.0, 20.0, 2.0 };
constexpr Placement kneePlace { { 1100, 650, 116, 160 }, 0.0, 24.0, 0.0 };

constexpr layout::Box onOffBox { 768, 550, 64, 64 };
constexpr layout::Box listenBox { 1370, 630, 64, 64 };
constexpr layout::Box dynamicModeBox { 595, 650, 70, 72 };

// The order here must match knobs(), and switchBoxes must match switches(). The loops pair entries
// by index alone, so swapping two entries on one side would give a knob its neighbour's position
// and range without any compile error.
constexpr Placement knobPlaces[] = { frequencyPlace, qPlace,      gainPlace,    lowPassPlace, highPassPlace,
                                     thresholdPlace, attackPlace, releasePlace, ratioPlace,   kneePlace };
constexpr layout::Box switchBoxes[] = { onOffBox, listenBox, dynamicModeBox };

// The strip the repaint timer refreshes, in design units without the 2x factor.
constexpr layout::Box repaintBox { 440, 300, 60, 25 };
} // namespace

BandGUI::BandGUI (PluginProcessor& p, juce::String name)
    : juce::AudioProcessorEditor (p)
    , bandName (std::move (name))
    , processor (p)
    , frequencySlider ("freq_sldr")
    , qSlider ("q_sldr")
    , gainSlider ("gain_sldr")
    , sideChainLowPassSlider ("sclpfreq_sldr")
    , sideChainHighPassSlider ("schpfreq_sldr")
    , listenButton ("solo_btn")
    , thresholdSlider ("threshold_sldr")
    , attackSlider ("pattack_sldr")
    , releaseSlider ("prelease_sldr")
    , ratioSlider ("ratio_sldr")
    , kneeSlider ("knee_sldr")
{
    setName (bandName);

    // The framework's toggle takes its name as its text too; these two are named alike.
    onOffButton.setName ("actv_btn");
    onOffButton.setButtonText ("actv_btn");
    dynamicModeButton.setName ("dynmode_btn");
    dynamicModeButton.setButtonText ("dynmode_btn");

    const auto allKnobs = knobs();

    // The range goes in before the value because a slider clamps to its current range: set first,
    // the frequency's 1000 would be cut to the default maximum of 10. Listening starts after both,
    // so sliderValueChanged() does not run while the remaining knobs still lack their ranges.
    for (size_t i = 0; i < allKnobs.size(); ++i)
    {
        auto& slider = *allKnobs[i].slider;
        slider.setRange (knobPlaces[i].minimum, knobPlaces[i].maximum);
        slider.setValue (knobPlaces[i].initial, juce::dontSendNotification);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.hitMode = 2;
        slider.hitCircle = { 1.0f, 0.816f, 1.0f };
        slider.setLookAndFeel (allKnobs[i].look);
        slider.addListener (this);
        addAndMakeVisible (slider);
    }

    for (const auto& s : switches())
    {
        s.button->setClickingTogglesState (true);
        s.button->setLookAndFeel (s.look);
        s.button->addListener (this);
        addAndMakeVisible (*s.button);
    }

    addMouseListener (this, true);
    startTimer (idleTimer, 500);
    startTimer (repaintTimer, 5);
}

BandGUI::~BandGUI()
{
    stopTimer (idleTimer);
    stopTimer (repaintTimer);
    removeMouseListener (this);

    // The looks are members of this panel too, so every control lets go of its look while both
    // still exist.
    for (const auto& k : knobs())
    {
        k.slider->removeListener (this);
        k.slider->setLookAndFeel (nullptr);
    }

    for (const auto& s : switches())
    {
        s.button->removeListener (this);
        s.button->setLookAndFeel (nullptr);
    }
}

// Pointers to this object's own members, built afresh on each call and valid as long as the panel
// lives. paint() draws the last entry above the knob.
std::array<BandGUI::Knob, 10> BandGUI::knobs()
{
    return { { { &frequencySlider, &frequencyLAF, "Frequency" },
               { &qSlider, &qLAF, "Q" },
               { &gainSlider, &gainLAF, "Gain" },
               { &sideChainLowPassSlider, &sideChainLowPassLAF, "SC LPF" },
               { &sideChainHighPassSlider, &sideChainHighPassLAF, "SC HPF" },
               { &thresholdSlider, &thresholdLAF, "Threshold" },
               { &attackSlider, &attackLAF, "Attack" },
               { &releaseSlider, &releaseLAF, "Release" },
               { &ratioSlider, &ratioLAF, "Ratio" },
               { &kneeSlider, &kneeLAF, "Knee" } } };
}

// A null caption, as on the last switch, makes paint() leave out the text.
std::array<BandGUI::Switch, 3> BandGUI::switches()
{
    return { { { &onOffButton, &onOffLAF, "ON/OFF" },
               { &listenButton, &listenLAF, "Listen" },
               { &dynamicModeButton, &dynamicModeLAF, nullptr } } };
}

void BandGUI::resized()
{
    const auto H = processor.editorDesignHeight.load();
    const auto allKnobs = knobs();

    for (size_t i = 0; i < allKnobs.size(); ++i)
    {
        auto& slider = *allKnobs[i].slider;
        slider.setBounds (grid::place (knobPlaces[i].box, getWidth(), getHeight(), H));
        allKnobs[i].look->setImageBounds ((float) slider.getWidth(), (float) slider.getHeight());
        // The distance in pixels for a drag over the full range grows with the knob: 80 pixels
        // high gives 104. The floor of 1 covers a knob with no height yet, since the distance has
        // to be positive.
        slider.setMouseDragSensitivity (juce::jmax (1, (int) (1.3 * slider.getHeight())));
    }

    const auto allSwitches = switches();

    for (size_t i = 0; i < allSwitches.size(); ++i)
    {
        auto& button = *allSwitches[i].button;
        button.setBounds (grid::place (switchBoxes[i], getWidth(), getHeight(), H));
        allSwitches[i].look->setImageBounds ((float) button.getWidth(), (float) button.getHeight());
    }
}

void BandGUI::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), Hp = (float) getHeight();
    const auto H = processor.editorDesignHeight.load();

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (0.2f * (float) frequencySlider.getHeight()));
    // The title's box is the middle third of the width: at 900 pixels it runs from 300 to 600.
    g.drawText (bandName, juce::Rectangle<float> (W / 2.0f - W / 6.0f, 0.3f * Hp, W / 3.0f, 0.04f * Hp),
                juce::Justification::centred, false);

    // Draws a caption in a strip directly above its control, a quarter of the control's height and
    // a fifth of its width wider on each side. A control of 50 x 80 at (100, 200) gets a strip of
    // 70 x 20 at (90, 180). The font's lower bound keeps its height above zero when the control
    // has no width.
    const auto caption = [&g] (const juce::Component& c, const char* text)
    {
        if (text == nullptr)
            return;
        const auto b = c.getBounds().toFloat();
        g.setFont (juce::Font (juce::jmax (0.1f, 0.3f * b.getWidth())));
        g.drawText (text,
                    juce::Rectangle<float> (b.getX() - 0.2f * b.getWidth(), b.getY() - 0.25f * b.getHeight(),
                                            1.4f * b.getWidth(), 0.25f * b.getHeight()),
                    juce::Justification::centred, false);
    };

    for (const auto& k : knobs())
        caption (*k.slider, k.caption);
    for (const auto& s : switches())
        caption (*s.button, s.caption);

    // Guards the divisions by H. While the design height is still zero the previous area stays,
    // which at the start is the empty one that timerCallback() skips.
    if (H > 0.0f)
        repaintArea = { (int) (repaintBox.x * W / layout::designWidth), (int) (repaintBox.y * Hp / H),
                        (int) (repaintBox.w * W / layout::designWidth), (int) (repaintBox.h * Hp / H) };
}

void BandGUI::timerCallback (int timerID)
{
    if (timerID == repaintTimer && ! repaintArea.isEmpty())
        repaint (repaintArea);
}

// The knob that was moved keeps its value and the other one gives way. With the high-pass at 480,
// pulling the low-pass down to 500 breaks the 50 Hz gap, so the high-pass goes to 450. That
// synchronous change calls this method again, where 450 + 50 is no longer above 500, and the
// recursion ends. Other knobs match neither branch.
void BandGUI::sliderValueChanged (juce::Slider* slider)
{
    auto& lowPass = sideChainLowPassSlider;
    auto& highPass = sideChainHighPassSlider;

    // The side-chain band never closes: the high-pass stays below the low-pass.
    if (highPass.getValue() + sideChainGapHz > lowPass.getValue())
    {
        if (slider == &lowPass)
            highPass.setValue (lowPass.getValue() - sideChainGapHz, juce::sendNotificationSync);
        else if (slider == &highPass)
            lowPass.setValue (highPass.getValue() + sideChainGapHz, juce::sendNotificationSync);
    }

    // The high-pass limit of 19950 is the low-pass's top of 20000 less the gap. These values
    // change at once, but the listeners hear of it later, after this callback has returned.
    if (lowPass.getValue() < 60.0)
        lowPass.setValue (60.0, juce::sendNotificationAsync);
    else if (highPass.getValue() > 19950.0)
        highPass.setValue (19950.0, juce::sendNotificationAsync);
}
