/*
 * Shows the tape deck from the processor's state and turns clicks on its keys into moves of
 * controls that belong to other panels. buttonClicked does not write to the processor; it sets the
 * linked button or slider with notification, and isLampLit reads the processor's atomics at the
 * next repaint. paint records where each lamp lies and the lamp timer repaints just those boxes,
 * so the timer has an effect only after a first paint.
 */
#include "FXGUI.h"

#include "DesignGrid.h"
#include "processor/PluginProcessor.h"

namespace
{
namespace box = layout::deck;

// Entry 0 is the background and entry n + 1 the lamp with Lamp value n, so this order must follow
// the enum.
const char* const deckImageNames[] = { "_K530_background_fx_png",   "K530_LED_panel_POWER_png",
                                       "K530_LED_panel_30_IPS_png", "K530_LED_panel_LOAD_png",
                                       "K530_LED_panel_PRE_png",    "K530_LED_panel_PLAY_png",
                                       "K530_LED_panel_RECORD_png", "K530_LED_panel_STOP_png",
                                       "K530_LED_panel_SYNC_png" };

// In the order of the Lamp enum, without the offset of one that the pictures have.
const layout::Box lampGridBoxes[] = { box::powerLamp, box::ips30Lamp,  box::loadLamp, box::preLamp,
                                      box::playLamp,  box::recordLamp, box::stopLamp, box::syncLamp };
} // namespace

FXGUI::FXGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
    , tapeAnimation (p)
{
    // Added first, so that it lies under the click areas.
    addAndMakeVisible (tapeAnimation);

    for (size_t i = 0; i < deckImages.size(); ++i)
        deckImages[i].setSource (deckImageNames[i]);

    startTimer (lampTimer, lampIntervalMs);

    const std::pair<juce::ToggleButton*, LAFs::ButtonLAF*> areas[] = { { &powerArea, &powerAreaLAF },
                                                                       { &ipsArea, &ipsAreaLAF },
                                                                       { &thruArea, &thruAreaLAF },
                                                                       { &tapeArea, &tapeAreaLAF } };
    for (auto [area, look] : areas)
    {
        area->setClickingTogglesState (true);
        area->setLookAndFeel (look);
        addAndMakeVisible (*area);
        area->addListener (this);
    }
}

FXGUI::~FXGUI()
{
    // JUCE expects a component to let go of its look before the look is destroyed.
    for (auto* area : { &powerArea, &ipsArea, &thruArea, &tapeArea })
        area->setLookAndFeel (nullptr);
}

//==================================================================================================
void FXGUI::resized()
{
    // An opaque component must paint every pixel of itself, so this is decided again at each new
    // size: a picture that ends above the bottom edge leaves the panel non-opaque.
    setOpaque (grid::coversPanel (deckImages[0], getWidth(), getHeight()));
    deckImages[0].prepare (*this, grid::backgroundBox (deckImages[0], getWidth()));

    tapeAnimation.setBounds (getLocalBounds());

    const std::pair<juce::ToggleButton*, layout::Box> areas[] = { { &powerArea, box::powerArea },
                                                                  { &ipsArea, box::ipsArea },
                                                                  { &tapeArea, box::tapeArea },
                                                                  { &thruArea, box::thruArea } };
    // At 784 x 330 the power area's grid box 220, 520, 120, 80 becomes x 110, y 260, 60 wide and
    // 40 high.
    for (const auto& [area, gridBox] : areas)
        area->setBounds (grid::place (gridBox, getWidth(), getHeight(), designHeight));

    for (auto* look : { &powerAreaLAF, &ipsAreaLAF, &tapeAreaLAF, &thruAreaLAF })
        look->setImageBounds (0.0f, 0.0f, 0.0f, 0.0f);
}

bool FXGUI::isLampLit (int lamp) const
{
    // Bypass darkens every lamp, POWER included. Otherwise, with the tape engaged at speed 1 and
    // the host playing, POWER, 30 IPS, PLAY, RECORD and SYNC are lit.
    if (processor.bypass.load (std::memory_order_relaxed) != 0.0f)
        return false;

    const auto thru = processor.tapeThru.load (std::memory_order_relaxed);
    const auto playing = processor.hostIsPlaying.load (std::memory_order_relaxed);

    switch (lamp)
    {
        case power:
            return true;
        case ips30:
            return processor.tapeSpeed.load (std::memory_order_relaxed) == 1.0f && thru == 0.0f;
        case load:
        case pre:
            return thru == 1.0f;
        case play:
        case record:
            return playing;
        case stop:
            return ! playing;
        case sync:
            return thru == 0.0f;
        default:
            return false;
    }
}

void FXGUI::paint (juce::Graphics& g)
{
    grid::drawBackground (g, deckImages[0], getWidth());

    for (int lamp = 0; lamp < numLamps; ++lamp)
    {
        // The box is stored for unlit lamps too, so that the timer can repaint a lamp that is
        // about to light.
        auto& lampBox = lampBoxes[(size_t) lamp];
        lampBox = TapeFXAnimation::gridToPixels (lampGridBoxes[lamp], getWidth(), getHeight());

        if (isLampLit (lamp))
            deckImages[(size_t) lamp + 1].draw (g, lampBox);
    }
}

void FXGUI::timerCallback (int timerID)
{
    // Only the lamps are redrawn here; the large deck picture waits for a full repaint.
    if (timerID == lampTimer)
        for (const auto& lampBox : lampBoxes)
            repaint (lampBox.toNearestInt());
}

//==================================================================================================
void FXGUI::buttonClicked (juce::Button* button)
{
    // The owners fill these pointers after construction; a deck on its own ignores its keys.
    if (button == &powerArea)
    {
        // The click has already flipped the area's own state: on switches Bypass off, off switches
        // it on.
        if (editorBypassButton != nullptr)
            editorBypassButton->setToggleState (! powerArea.getToggleState(), juce::sendNotification);
    }
    else if (button == &ipsArea)
    {
        if (ipsSwitchSlider != nullptr)
            ipsSwitchSlider->setValue (ipsArea.getToggleState() ? 0.0 : 1.0, juce::sendNotification);
    }
    else if (button == &tapeArea)
    {
        // SYNC and PRE set a fixed value and ignore their toggle state, so pressing the same key
        // twice leaves the switch where it is.
        if (tapeSwitchSlider != nullptr)
            tapeSwitchSlider->setValue (0.0, juce::sendNotification);
    }
    else if (button == &thruArea)
    {
        if (tapeSwitchSlider != nullptr)
            tapeSwitchSlider->setValue (1.0, juce::sendNotification);
    }
}
