/*
 * Drives the two meter components by calling their timer callbacks by hand, so a test decides
 * exactly how many polls pass and waits for no real time. A test sets the level that a source
 * function returns, polls, then reads the held value, the text, or pixels of a snapshot. The level
 * has to be set before the poll that is meant to see it. The raw-in tests also go through state
 * outside the meter: the process-wide rawInMeterGlobal and the preset files of the fixture's
 * processor.
 */
#include "EditorTestSupport.h"
#include "gui/meters/BWLimiterGRMeter.h"
#include "gui/meters/IOMeter.h"
#include "processor/StateBytes.h"

using namespace k530test;

namespace
{
// A meter on sources the test sets.
struct IOMeterTest : public EditorFixture
{
    // The source functions capture the fixture, so assigning `input` or `output` later changes
    // what an existing meter reads. The meter must therefore not outlive the fixture.
    std::unique_ptr<IOMeter> makeMeter (int channel = 0)
    {
        auto meter = std::make_unique<IOMeter> (
            *processor, [this] { return input; }, [this] { return output; }, channel);
        // The needle tests look up a pixel inside the needle area, so the meter needs a real size
        // before it is drawn.
        meter->setSize (404, 203);
        return meter;
    }

    // Each pass is one synchronous poll. It does not end a hold: a test that wants that calls the
    // hold timer's callback itself.
    static void poll (IOMeter& meter, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            meter.timerCallback (IOMeter::pollTimer);
    }

    // Both start far below the scale, so a source that a test leaves alone shows the bottom value.
    float input = -100.0f, output = -100.0f;
};

const auto darkRed = juce::Colour (0xff8b0000);
const auto black = juce::Colour (0xff000000);
} // namespace

TEST_F (IOMeterTest, TheReadoutsShowTheOffsetLevelWithinTheScaleInItsColour)
{
    struct Case
    {
        float source;
        const char* text;
        juce::Colour colour;
    };
    // The offset is 3 and the text is limited to -60 to 12: -40 shows -37.00, 20 would be 23 and
    // shows 12.00, -100 would be -97 and shows -60.00. The colour turns at a shown -3.00, so -6 is
    // red and -6.01, one hundredth lower, is black.
    const Case cases[] = {
        { -100.0f, "-60.00", black }, { 20.0f, "12.00", darkRed }, { -6.0f, "-3.00", darkRed },
        { -6.01f, "-3.01", black },   { -3.0f, "0.00", darkRed },  { -40.0f, "-37.00", black },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        // A new meter for each case, because the high held from a source of 20 would otherwise
        // still be showing in the cases after it.
        auto meter = makeMeter();
        input = c.source;
        output = c.source;
        poll (*meter);

        for (const auto held : { meter->getInputHold(), meter->getOutputHold() })
        {
            EXPECT_EQ (IOMeter::readoutText (held), c.text);
            EXPECT_EQ (IOMeter::readoutColour (held), c.colour);
        }
    }
}

TEST_F (IOMeterTest, AnEmptySourceReadsTheFloor)
{
    // With no function to call, the level is -57, the same as a source of -60 would give after the
    // offset of 3.
    IOMeter meter (*processor, {}, {}, 1);
    meter.timerCallback (IOMeter::pollTimer);
    EXPECT_EQ (meter.getInputLevel(), -57.0f);
    EXPECT_EQ (meter.getOutputLevel(), -57.0f);
}

TEST_F (IOMeterTest, AReadoutHoldsItsHighThenFallsToTheLevelInElevenPolls)
{
    auto meter = makeMeter();
    input = output = 0.0f;
    poll (*meter);
    EXPECT_FLOAT_EQ (meter->getInputHold(), 3.0f);
    EXPECT_TRUE (meter->isTimerRunning (IOMeter::inputHoldTimer));
    EXPECT_EQ (meter->getTimerInterval (IOMeter::inputHoldTimer), 1000);
    EXPECT_EQ (meter->getTimerInterval (IOMeter::outputHoldTimer), 800);

    // Until its hold time runs out the readout stays at the high.
    input = output = -20.0f;
    // The level is now -17 after the offset, but polls alone do not start the fall while the hold
    // timer has not called back.
    poll (*meter, 5);
    EXPECT_FLOAT_EQ (meter->getInputHold(), 3.0f);
    EXPECT_FLOAT_EQ (meter->getOutputHold(), 3.0f);

    // Ends the input's hold by hand. The callback stops its own timer, and the polls that follow
    // carry the fall.
    meter->timerCallback (IOMeter::inputHoldTimer);
    EXPECT_FALSE (meter->isTimerRunning (IOMeter::inputHoldTimer));
    poll (*meter, 10);
    // The fall from 3 to -17 covers 20 in eleven equal parts: after ten polls the value is 3 - 200
    // / 11, about -15.18, and the eleventh lands on -17.
    EXPECT_NEAR (meter->getInputHold(), 3.0f - 20.0f * 10.0f / 11.0f, 1e-4);
    poll (*meter);
    EXPECT_NEAR (meter->getInputHold(), -17.0f, 1e-4);
    // The output's hold has not run out.
    EXPECT_FLOAT_EQ (meter->getOutputHold(), 3.0f);

    // Each readout has its own hold, so the eleven polls that lowered the input do not count for
    // the output. Its fall takes eleven more from here.
    meter->timerCallback (IOMeter::outputHoldTimer);
    poll (*meter, 11);
    EXPECT_NEAR (meter->getOutputHold(), -17.0f, 1e-4);

    // A new high jumps at once and holds again.
    input = -1.0f;
    // -1 plus the offset is 2, above the held -17, so a single poll takes it without any glide and
    // starts the hold timer again.
    poll (*meter);
    EXPECT_FLOAT_EQ (meter->getInputHold(), 2.0f);
    EXPECT_TRUE (meter->isTimerRunning (IOMeter::inputHoldTimer));
}

TEST_F (IOMeterTest, TheNeedlesSettleOnTheFrameOfTheLevel)
{
    // Frame i of a test strip is coloured by i; the other needle is clear.
    struct Case
    {
        bool outputNeedle;
        float source;
        int frame;
    };
    // Frames run from 0 to 139. A source of -3, which is 0 after the offset, already reaches the
    // last frame, so 20 must stay on 139 and not run past the strip. At the other end -100 stays
    // on frame 0.
    const Case cases[] = { { false, -3.0f, 139 }, { false, -33.0f, 16 }, { false, -100.0f, 0 },
                           { true, -3.0f, 139 },  { true, -33.0f, 16 },  { true, 20.0f, 139 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.outputNeedle ? "output " : "input ") + juce::String (c.source));
        // The clear strip has the same 140 frames of two rows, so it splits like the coloured one
        // but leaves the pixel to the needle under test.
        const auto clear = juce::Image (juce::Image::ARGB, 4, 2 * 140, true);
        ScopedTestPicture black ("K530_VU_needle_BLK_png", c.outputNeedle ? clear : colourStrip (4, 2, 140));
        ScopedTestPicture red ("K530_VU_needle_RED_png", c.outputNeedle ? colourStrip (4, 2, 140) : clear);
        auto meter = makeMeter();
        input = c.outputNeedle ? -100.0f : c.source;
        output = c.outputNeedle ? c.source : -100.0f;
        poll (*meter);

        // One ballistic step per repaint.
        juce::Image shot;
        // The needle moves a step at a time, so one snapshot would catch it on its way. After 120
        // only the last picture is looked at.
        for (int i = 0; i < 120; ++i)
            shot = snapshotOf (*meter);

        const auto centre = meter->getNeedleArea().getCentre().toInt();
        EXPECT_EQ (shot.getPixelAt (centre.x, centre.y), frameColour (c.frame));
    }
}

TEST_F (IOMeterTest, TheBacklightGlowsWithTheBandsOnlyWhileTheTapePlays)
{
    struct Case
    {
        bool thru, playing;
        float input;
        double bandSum;
        float opacity;
    };
    // The opacity is the band sum divided by 10 and limited to 1: 2.5 gives 0.25 and 25 gives 1.
    // It is 0 in thru, while the host is stopped, or when the input is too low: -58.5 gives
    // nothing, while -58 gives the full glow.
    const Case cases[] = {
        { false, true, 0.0f, 5.0, 0.5f },    { false, true, 0.0f, 10.0, 1.0f },
        { false, true, 0.0f, 25.0, 1.0f },   { false, true, 0.0f, 0.0, 0.0f },
        { true, true, 0.0f, 10.0, 0.0f },    { false, false, 0.0f, 10.0, 0.0f },
        { false, true, -58.5f, 10.0, 0.0f }, { false, true, -58.0f, 10.0, 1.0f },
        { false, true, 0.0f, 2.5, 0.25f },
    };

    // With the mid picture clear and the high one solid white, the alpha of a snapshot pixel is
    // the opacity the high picture was drawn with.
    ScopedTestPicture mid ("K530_VU_overload_L_mid_png", juce::Image (juce::Image::ARGB, 8, 8, true));
    ScopedTestPicture high ("K530_VU_overload_L_high_png", solidPicture (8, 8, juce::Colours::white));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.thru) + " " + juce::String ((int) c.playing) + " " +
                      juce::String (c.input) + " " + juce::String (c.bandSum));
        // The processor is shared by the cases, so the mode and the playing flag are set for every
        // one of them.
        processor->valueTreeState.getParameter (ParamIDs::tapeMode)
            ->setValueNotifyingHost (c.thru ? 1.0f : 0.0f);
        processor->hostIsPlaying = c.playing;
        auto left = makeMeter (0), right = makeMeter (1);
        for (auto* meter : { left.get(), right.get() })
        {
            // Replaces the meter's own reader, so the sum comes from the case and not from the
            // processor's bands.
            meter->readBandGainSum = [&c] { return c.bandSum; };
            input = c.input;
            poll (*meter);
        }

        EXPECT_FLOAT_EQ (left->getBacklightOpacity(), c.opacity);
        // The left meter draws the left pictures at that opacity; the right one draws its own.
        EXPECT_NEAR (snapshotOf (*left).getPixelAt (3, 3).getFloatAlpha(), c.opacity, 0.01);
        EXPECT_EQ (snapshotOf (*right).getPixelAt (3, 3).getAlpha(), 0);
    }
}

TEST_F (IOMeterTest, TheBacklightAddsTheBandsHeldGains)
{
    // readBandGainSum is left as the meter made it, so this covers the real reader. The host plays
    // and the input is high enough for a glow, which leaves the sum as the reason for 0.
    auto meter = makeMeter();
    processor->hostIsPlaying = true;
    input = 0.0f;
    poll (*meter);
    // Fresh bands hold nothing.
    EXPECT_EQ (meter->getBacklightOpacity(), 0.0f);
}

TEST_F (IOMeterTest, TheStoredPositionOfTheDefaultPresetSetsTheSwitchAndTheProcess)
{
    struct Case
    {
        juce::var stored;
        float global;
        bool on;
    };
    // The stored value is a position and not a flag: 2 is on, while 0 and 1 are both off.
    const Case cases[] = { { 0, 0.0f, false }, { 1, 0.0f, false }, { 2, 1.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString());
        ASSERT_TRUE (
            processor->setDefaultPresetProperty (c.stored, StateKeys::ioRawIn, StateKeys::extraType));
        // Neither outcome is 5, so finding 0 or 1 afterwards shows that making the meter wrote the
        // global.
        rawInMeterGlobal = 5.0f;
        auto meter = makeMeter();
        EXPECT_EQ (rawInMeterGlobal.load(), c.global);
        EXPECT_EQ (meter->rawInSwitch.getToggleState(), c.on);
    }
}

TEST_F (IOMeterTest, ClickingTheRawInSwitchMovesBothSwitchesTheProcessAndEveryPresetFile)
{
    // Two more presets beside the Default one.
    const auto defaultPreset =
        processor->presetFolder.getChildFile (juce::String ("Default") + ProductStrings::presetExtension);
    ASSERT_TRUE (defaultPreset.existsAsFile());
    for (const auto* name : { "Warm", "Bright" })
        ASSERT_TRUE (defaultPreset.copyFileTo (
            processor->presetFolder.getChildFile (juce::String (name) + ProductStrings::presetExtension)));
    ASSERT_TRUE (processor->setDefaultPresetProperty (1, StateKeys::ioRawIn, StateKeys::extraType));

    auto left = makeMeter (0), right = makeMeter (1);
    left->partnerRawInSwitch = &right->rawInSwitch;
    right->partnerRawInSwitch = &left->rawInSwitch;
    ASSERT_FALSE (left->rawInSwitch.getToggleState());

    struct Counter : juce::Button::Listener
    {
        // The partner must follow the clicked switch without sending a click of its own, so this
        // count has to stay at 0.
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } partnerClicks;
    right->rawInSwitch.addListener (&partnerClicks);

    // The second pass starts from the state the first one left, so on and off are both reached by
    // a click.
    for (const auto expectOn : { true, false })
    {
        SCOPED_TRACE (expectOn);
        // Cleared on each pass, so that a true value afterwards comes from this click.
        processor->noticeRequested = false;
        {
            // The click travels through a window's peer, so the meter needs a window for as long
            // as the click takes.
            ScopedWindow window (*left, 404, 203);
            clickThroughPeer (left->rawInSwitch, left->rawInSwitch.getLocalBounds().getCentre());
        }

        EXPECT_EQ (left->rawInSwitch.getToggleState(), expectOn);
        EXPECT_EQ (right->rawInSwitch.getToggleState(), expectOn);
        EXPECT_EQ (partnerClicks.clicks, 0);
        EXPECT_EQ (rawInMeterGlobal.load(), expectOn ? 1.0f : 0.0f);
        EXPECT_TRUE (processor->noticeRequested.load());
        // A click stores position 2 for on and 1 for off, never 0.
        EXPECT_EQ ((int) stored (StateKeys::ioRawIn), expectOn ? 2 : 1);

        const auto files = processor->presetFolder.findChildFiles (
            juce::File::findFiles, false, juce::String ("*") + ProductStrings::presetExtension);
        // Without the count, a folder with no presets would pass the loop below without a single
        // check.
        EXPECT_EQ (files.size(), 3);
        for (const auto& file : files)
        {
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes));
            const auto xml = StateBytes::toXml (bytes.getData(), bytes.getSize());
            ASSERT_NE (xml, nullptr) << file.getFileName();
            juce::String value;
            // If no element has this id, `value` stays empty and the comparison fails.
            for (auto* element : xml->getChildIterator())
                if (element->getStringAttribute ("id") == StateKeys::ioRawIn)
                    value = element->getStringAttribute ("value");
            EXPECT_EQ (value, expectOn ? "2" : "1") << file.getFileName();
        }
    }

    // The listener is declared after the meters and so is destroyed before them. It has to be
    // taken off while it still exists.
    right->rawInSwitch.removeListener (&partnerClicks);
}

//==================================================================================================
namespace
{
struct GainReductionReadout : public ::testing::Test
{
    void poll (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            readout.timerCallback (meters::BWLimiterGRMeter::pollTimer);
    }

    float reduction = 0.0f;
    // Reads `reduction` at the time of the call, so a test sets the field and then polls.
    meters::BWLimiterGRMeter readout { [this] { return reduction; } };
};
} // namespace

TEST_F (GainReductionReadout, AStepGlidesInThreePollsAndAStandingValueReturnsToZero)
{
    poll();
    reduction = 6.0f;
    poll();
    // Each poll covers 102 / 220 of the step: 2.78 after one, 5.56 after two. A third share would
    // overshoot, so the third poll lands on 6 itself.
    EXPECT_NEAR (readout.getShownValue(), 6.0f * 102.0f / 220.0f, 0.01f);
    EXPECT_EQ (readout.getReadoutText(), "2.8");
    poll();
    EXPECT_NEAR (readout.getShownValue(), 6.0f * 204.0f / 220.0f, 0.01f);
    EXPECT_EQ (readout.getReadoutText(), "5.6");
    poll();
    EXPECT_FLOAT_EQ (readout.getShownValue(), 6.0f);

    // Eleven polls of the same value in all, then back to 0 over three more.
    poll (8);
    EXPECT_FLOAT_EQ (readout.getShownValue(), 6.0f);
    poll();
    EXPECT_NEAR (readout.getShownValue(), 6.0f - 6.0f * 102.0f / 220.0f, 0.01f);
    poll();
    EXPECT_GT (readout.getShownValue(), 0.0f);
    poll();
    EXPECT_EQ (readout.getShownValue(), 0.0f);
    EXPECT_EQ (readout.getReadoutText(), "0.0");
}

TEST_F (GainReductionReadout, AStandingZeroPrintsZero)
{
    // Thirty polls run well past the eleven after which a standing value returns, so the return
    // from 0 to 0 is covered too. The text check is the one that would notice a minus sign, since
    // -0.0 passes the comparison with 0.
    poll (30);
    EXPECT_EQ (readout.getReadoutText(), "0.0");
    EXPECT_GE (readout.getShownValue(), 0.0f);
    EXPECT_TRUE (readout.isTimerRunning (meters::BWLimiterGRMeter::pollTimer));
    EXPECT_EQ (readout.getTimerInterval (meters::BWLimiterGRMeter::pollTimer), 40);
}

TEST (GainReductionReadoutSource, AnEmptySourceReadsNoReductionAndAnUnplacedReadoutDrawsNothing)
{
    meters::BWLimiterGRMeter readout ({});
    readout.timerCallback (meters::BWLimiterGRMeter::pollTimer);
    EXPECT_EQ (readout.getReadoutText(), "0.0");

    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    // The readout was never given bounds, so painting has no area to work in and must leave the
    // canvas clear.
    readout.paint (g);
    EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 0);
}

TEST_F (IOMeterTest, AStripTooShortForItsFramesGivesNoNeedleAndNoFault)
{
    // Fewer rows than frames: every frame would be zero rows high.
    ScopedTestPicture black ("K530_VU_needle_BLK_png", solidPicture (4, 100, juce::Colours::white));
    ScopedTestPicture red ("K530_VU_needle_RED_png", solidPicture (4, 100, juce::Colours::white));
    juce::Array<juce::Image> frames;
    // 100 rows divided among 140 frames is 0 in whole numbers. The array has to stay empty and not
    // fill with frames of no height.
    IOMeter::splitFilmstrip (solidPicture (4, 100, juce::Colours::white), frames, 140);
    EXPECT_TRUE (frames.isEmpty());

    auto meter = makeMeter();
    // At this level the needle would stand on its last frame, and the white picture would show at
    // the centre if any frame had been made.
    input = output = 0.0f;
    poll (*meter);
    const auto shot = snapshotOf (*meter);
    const auto centre = meter->getNeedleArea().getCentre().toInt();
    EXPECT_EQ (shot.getPixelAt (centre.x, centre.y).getAlpha(), 0);
}
