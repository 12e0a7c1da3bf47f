/*
 * Tests the parts of the band view: the band panel with its side-chain sliders, the display with
 * its curve, strips and markers, and the fading message strip. Band settings go straight into the
 * processor's internal parameters, and the display picks them up when it paints or when its timer
 * callback runs. The display needs a sample rate before it can design a curve, so tests that
 * depend on it set the rate first. Timer callbacks are called directly where a test has to count
 * or order the ticks.
 */
#include "EditorTestSupport.h"
#include "gui/BandGUI.h"
#include "gui/StaticRCComponent.h"
#include "gui/ToastMessage.h"

using namespace k530test;

namespace
{
struct BandGroupTest : public EditorFixture
{
    // Lets messages posted by a slider or button be delivered before the results are read.
    void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    void setBand (int band, int entry, float value)
    {
        // Each band owns 13 consecutive parameters and band counts from 0, so entry 11 of the
        // second band is 13 * 1 + 11 = 24. In these tests entry 0 switches the band, 1 is its
        // frequency, and 10 and 11 are the upper and lower limits of its side chain.
        processor->setInternalParameter (13 * band + entry, value);
    }
};
} // namespace

TEST_F (BandGroupTest, TheSideChainHighPassStaysFiftyHertzBelowTheLowPass)
{
    struct Case
    {
        const char* what;
        double lowPass, highPass; // before the move
        bool moveLowPass;
        double to;
        double expectedLowPass, expectedHighPass;
    };
    // The slider that was moved keeps its value and pushes the other one away until they are 50 Hz
    // apart; a gap of exactly 50, as 1040 and 990, is left alone. The slider ranges come first: a
    // low-pass set to 40 stops at 60 while the high-pass can't go under 20, so that pair ends 40
    // Hz apart.
    const Case cases[] = {
        { "low-pass down to the high-pass", 5000, 990, true, 1000, 1000, 950 },
        { "high-pass up to the low-pass", 1000, 500, false, 995, 1045, 995 },
        { "apart enough", 5000, 990, true, 1040, 1040, 990 },
        { "low-pass at its floor", 5000, 20, true, 40, 60, 20 },
        { "high-pass at its ceiling", 20000, 500, false, 19990, 20000, 19950 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BandGUI band (*processor, "Band 1");
        // The start values are set silently, so the only move the panel reacts to is the one under
        // test.
        band.sideChainLowPassSlider.setValue (c.lowPass, juce::dontSendNotification);
        band.sideChainHighPassSlider.setValue (c.highPass, juce::dontSendNotification);

        auto& moved = c.moveLowPass ? band.sideChainLowPassSlider : band.sideChainHighPassSlider;
        moved.setValue (c.to, juce::sendNotificationSync);
        pump();

        EXPECT_DOUBLE_EQ (band.sideChainLowPassSlider.getValue(), c.expectedLowPass);
        EXPECT_DOUBLE_EQ (band.sideChainHighPassSlider.getValue(), c.expectedHighPass);
    }
}

TEST_F (BandGroupTest, ABandPanelPlacesItsControlsAndRefreshesItsStrip)
{
    // The panel scales against this height: 1260 is twice the design, 630 is the design itself.
    processor->editorDesignHeight = 630.0f;
    BandGUI band (*processor, "Band 3");
    EXPECT_TRUE (band.isTimerRunning (BandGUI::repaintTimer));
    EXPECT_EQ (band.getTimerInterval (BandGUI::repaintTimer), 5);
    EXPECT_EQ (band.getTimerInterval (BandGUI::idleTimer), 500);

    band.setSize (1568, 1260);
    EXPECT_EQ (band.frequencySlider.getBounds(), juce::Rectangle<int> (30, 650, 116, 160));
    EXPECT_EQ (band.kneeSlider.getMouseDragSensitivity(), 208);
    EXPECT_EQ (band.frequencySlider.getName(), "freq_sldr");
    EXPECT_EQ (band.onOffButton.getName(), "actv_btn");
    EXPECT_EQ (band.getRepaintArea(), juce::Rectangle<int>()) << "empty before the first paint";

    band.setSize (784, 630);
    EXPECT_EQ (band.dynamicModeButton.getBounds(), juce::Rectangle<int> (297, 325, 35, 36));
    // Painting is what fills in the repaint area, so the snapshot has to come before the check.
    snapshotOf (band);
    EXPECT_EQ (band.getRepaintArea(), juce::Rectangle<int> (440, 300, 60, 25));
}

TEST_F (BandGroupTest, TheDisplayRangeComesFromTheStateBetweenOneAndTwelve)
{
    StaticRCComponent display (*processor);
    EXPECT_EQ (display.levelRange(), 1.0f) << "no key";

    // Stored values are converted to a number and limited to 1 to 12: 20 becomes 12, the text "5"
    // counts as 5, and both 0.5 and -3 become 1.
    const std::pair<juce::var, float> cases[] = { { 20, 12.0f }, { "5", 5.0f }, { 0.5, 1.0f }, { -3, 1.0f } };
    for (const auto& [stored, range] : cases)
    {
        store (StateKeys::sideChainGainRange, stored);
        EXPECT_EQ (display.levelRange(), range) << stored.toString();
    }
}

TEST_F (BandGroupTest, AClickOnABandMarkerSelectsThatBand)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    processor->setRateAndBufferSizeDetails (48000.0, 512);
    // Declared before the display, which keeps a plain pointer to it, so that the selector is
    // destroyed last.
    MSlider selector ("cv_k530_bandsw_sldr");
    selector.setRange (1.0, 5.0, 1.0);
    selector.setValue (2.0, juce::dontSendNotification);
    int changes = 0;
    selector.onValueChange = [&changes] { ++changes; };

    const float frequencies[] = { 50.0f, 200.0f, 1000.0f, 5000.0f, 15000.0f };
    for (int b = 0; b < 5; ++b)
        setBand (b, 1, frequencies[b]);

    StaticRCComponent display (*processor);
    display.bandSelector = &selector;
    ScopedWindow window (display, 600, 200);
    snapshotOf (display); // places the markers' buttons

    // Markers count from 0 and the selector from 1, so button 2 must select 3. The button is fully
    // transparent but still takes clicks, as JUCE does not hit-test by alpha.
    auto& button = display.getBandButton (2);
    ASSERT_FALSE (button.getBounds().isEmpty());
    EXPECT_EQ (button.getAlpha(), 0.0f);
    clickThroughPeer (display, button.getBounds().getCentre());

    EXPECT_EQ (selector.getValue(), 3.0);
    // One click may notify the listener only once, even though the value moves from 2 to 3.
    EXPECT_EQ (changes, 1);
}

TEST_F (BandGroupTest, OnlyTheSelectedBandsSideChainStripIsDrawn)
{
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    // Band 2 listens from 100 Hz to 1 kHz, band 3 from 2 kHz to 10 kHz.
    setBand (1, 11, 100.0f);
    setBand (1, 10, 1000.0f);
    setBand (2, 11, 2000.0f);
    setBand (2, 10, 10000.0f);
    // Every band is switched off, so no band's curve is needed and the strip has to appear for a
    // selected band even then.
    for (int b = 0; b < 5; ++b)
        setBand (b, 0, 0.0f);

    StaticRCComponent display (*processor);
    display.setSize (600, 200);
    // x of 150 Hz and 3 kHz in a 560-pixel plot from 10 Hz to 20 kHz, away from the grid lines
    // and from the strips' captions.
    const int insideBand2 = 215, insideBand3 = 440, y = 80;
    const auto blueTint = juce::Colour (0xFF0000FF).withAlpha (0.3f);
    const auto brownTint = juce::Colour (0xFFA52A2A).withAlpha (0.3f);
    const auto tinted = [] (juce::Colour tint) { return juce::Colours::black.overlaidWith (tint); };

    struct Case
    {
        float selection;
        juce::Colour atBand2, atBand3;
    };
    // Only a selection that equals a band number draws a strip. 7 is past the last band and 2.5
    // lies between two, so both points stay black instead of the value being limited or rounded.
    const Case cases[] = {
        { 2.0f, tinted (blueTint), juce::Colours::black },
        { 3.0f, juce::Colours::black, tinted (brownTint) },
        { 7.0f, juce::Colours::black, juce::Colours::black },
        { 2.5f, juce::Colours::black, juce::Colours::black },
    };

    // Blending rounds each channel, for instance blue to 76 or 77 from 0.3 * 255 = 76.5, so a
    // difference of 2 is accepted.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2 &&
               std::abs (a.getBlue() - b.getBlue()) <= 2;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.selection);
        processor->bandSelection = c.selection;
        const auto image = snapshotOf (display);
        const auto band2 = image.getPixelAt (insideBand2, y), band3 = image.getPixelAt (insideBand3, y);
        EXPECT_TRUE (near (band2, c.atBand2)) << band2.toDisplayString (true);
        EXPECT_TRUE (near (band3, c.atBand3)) << band3.toDisplayString (true);
    }
}

TEST_F (BandGroupTest, BeforePreparationTheDisplayDesignsNothingAndKeepsItsCurves)
{
    ASSERT_EQ (processor->getSampleRate(), 0.0);
    StaticRCComponent display (*processor);
    display.setSize (600, 200);
    display.timerCallback();
    snapshotOf (display);
    // With a sample rate of 0 both the timer callback and the paint must leave the curve empty.
    EXPECT_TRUE (display.getStaticCurve().isEmpty());

    // At 32 kHz the columns past 16 kHz hold the level of the last one below.
    processor->setRateAndBufferSizeDetails (32000.0, 512);
    setBand (0, 0, 1.0f);
    setBand (0, 1, 12000.0f);
    setBand (0, 2, 1.0f);
    setBand (0, 3, 6.0f);
    for (int b = 1; b < 5; ++b)
        setBand (b, 0, 0.0f);
    store (StateKeys::sideChainGainRange, 12);
    display.timerCallback();
    const auto& curve = display.getStaticCurve();
    ASSERT_FALSE (curve.isEmpty());

    // Finds the curve's height at an exact column. If no line ends there it returns NaN, which
    // equals nothing and is less than nothing, so a missing column fails the checks below and
    // can't pass by accident.
    const auto yAt = [&curve] (float x)
    {
        juce::Path::Iterator it (curve);
        float y = std::numeric_limits<float>::quiet_NaN();
        while (it.next())
            if (it.elementType == juce::Path::Iterator::lineTo && it.x1 == x)
                y = it.y1;
        return y;
    };
    // 16 kHz lies between columns 543 and 544 of 560; the last column is 579.
    EXPECT_EQ (yAt (570.0f), yAt (579.0f));
    EXPECT_LT (yAt (500.0f), 105.0f) << "the boost of band 1 rises above 0 dB";
}

TEST_F (BandGroupTest, TheMessageStripFadesInHoldsAndFadesOut)
{
    // The two flags start as true so that the false results must have come from the call.
    ToastMessage toast;
    bool selfClicks = true, childClicks = true;
    toast.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_FALSE (childClicks);
    EXPECT_FALSE (toast.isOpaque());

    toast.shown = true;
    toast.text = "Saved";
    toast.startTimer (ToastMessage::fadeInTimer, 25);
    int fadeInTicks = 0;
    // The strip stops its own timer when the fade ends. The limit of 20 keeps a fade that never
    // ends from hanging the test, and the count of 5 means a step of 0.2 per tick.
    while (toast.isTimerRunning (ToastMessage::fadeInTimer) && fadeInTicks < 20)
    {
        toast.timerCallback (ToastMessage::fadeInTimer);
        ++fadeInTicks;
    }
    EXPECT_EQ (fadeInTicks, 5);
    EXPECT_EQ (toast.alpha, 1.0f);
    EXPECT_EQ (toast.getTimerInterval (ToastMessage::holdTimer), 4000);

    // The end of the hold stops its own timer and starts the fade-out. Messages aren't pumped in
    // this test, so no real timer adds a tick.
    toast.timerCallback (ToastMessage::holdTimer);
    EXPECT_FALSE (toast.isTimerRunning (ToastMessage::holdTimer));
    EXPECT_EQ (toast.getTimerInterval (ToastMessage::fadeOutTimer), 25);

    int fadeOutTicks = 0;
    while (toast.isTimerRunning (ToastMessage::fadeOutTimer) && fadeOutTicks < 20)
    {
        // The strip counts as shown until the last tick, which clears the flag and the text
        // together.
        EXPECT_TRUE (toast.shown);
        toast.timerCallback (ToastMessage::fadeOutTimer);
        ++fadeOutTicks;
    }
    EXPECT_EQ (fadeOutTicks, 5);
    EXPECT_FALSE (toast.shown);
    EXPECT_TRUE (toast.text.isEmpty());
    EXPECT_EQ (toast.alpha, 0.0f);
}
