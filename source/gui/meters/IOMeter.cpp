/*
 * Turns two polled levels into needles, held numbers and a backlight. The poll timer clamps each
 * level, updates its hold and requests a repaint; paint then runs the levels through the
 * detectors, so needle motion advances there while the holds advance in the timer. Each hold has
 * its own one-shot timer that lets its fall begin. The raw-in switch is restored from a stored
 * property in the constructor, and a click writes it back and updates the partner switch.
 */
#include "IOMeter.h"

#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessWideSettings.h"

#include <cmath>

namespace
{
constexpr float frameWidth = 784.0f, frameHeight = 255.0f;
// Level offset between the processor's RMS reading and the meter's scale: a full-scale sine
// (-3 dB RMS) reads 0 VU.
constexpr float meterOffsetDb = 3.0f;
constexpr float lowestLevelDb = -60.0f, highestLevelDb = 12.0f;
constexpr float processorFloorDb = -60.0f;
// Ramp steps taken per poll. The holds' ramp is 220 steps long, so 300 always completes a rise at
// once, while 20 covers one eleventh of it: a fall to a steady level takes 11 polls, about 330 ms.
constexpr int holdReleaseSteps = 20, holdJumpSteps = 300;

float read (const LevelSource& source)
{
    return source != nullptr ? source() : processorFloorDb;
}

const char* const overloadNames[4] = { "K530_VU_overload_L_mid_png", "K530_VU_overload_L_high_png",
                                       "K530_VU_overload_R_mid_png", "K530_VU_overload_R_high_png" };
} // namespace

IOMeter::IOMeter (PluginProcessor& p, LevelSource inputSource, LevelSource outputSource, int meterChannel)
    : processor (p)
    , inputLevelSource (std::move (inputSource))
    , outputLevelSource (std::move (outputSource))
    , channel (meterChannel)
{
    const auto rampSteps = (int) std::floor ((float) rampRate * 0.005f);
    for (auto* hold : { &inputHold, &outputHold })
    {
        hold->reset (rampSteps);
        hold->setCurrentAndTargetValue (lowestLevelDb);
    }

    readBandGainSum = [this]
    {
        double sum = 0.0;
        // Magnitudes are summed so that boosts and cuts cannot cancel: +4 dB and -3 dB count as 7.
        for (auto& band : processor.bands)
            sum += std::abs (band.getGainMeterValue());
        return sum;
    };

    startTimer (pollTimer, pollIntervalMs);

    inputNeedleFrames.setSource ("K530_VU_needle_BLK_png", needleFrameCount);
    outputNeedleFrames.setSource ("K530_VU_needle_RED_png", needleFrameCount);

    for (auto* detector : { &inputDetector, &outputDetector })
    {
        detector->prepare ({ (double) rampRate, 512, 1 });
        detector->setAttackTime (0.5);
        detector->setReleaseTime ((double) 0.7f);
        detector->updateCoefficients();
    }

    for (int i = 0; i < 4; ++i)
        overloadImages[i].setSource (overloadNames[i]);

    // The property is stored as 1 for off and 2 for on. A stored 0 gives -1 here and counts as
    // off.
    auto position =
        (float) ((int) processor.getDefaultPresetProperty (StateKeys::ioRawIn, StateKeys::extraType) - 1);
    if (position == -1.0f)
        position = 0.0f;

    rawInSwitch.setClickingTogglesState (true);
    rawInSwitch.setLookAndFeel (&rawInSwitchLAF);
    addAndMakeVisible (rawInSwitch);
    rawInSwitch.addListener (this);

    rawInMeterGlobal.exchange (position);
    // Set without notification, so restoring the state does not run buttonClicked() and store it
    // again.
    rawInSwitch.setToggleState (position != 0.0f, juce::dontSendNotification);
}

IOMeter::~IOMeter()
{
    stopTimer (pollTimer);
    stopTimer (inputHoldTimer);
    stopTimer (outputHoldTimer);
    rawInSwitch.removeListener (this);
    // The switch must let go of the look before the look is destroyed.
    rawInSwitch.setLookAndFeel (nullptr);
}

void IOMeter::splitFilmstrip (const juce::Image& strip, juce::Array<juce::Image>& frames, int n)
{
    if (! strip.isValid() || n < 1)
        return;

    // Integer division drops leftover rows: 257 rows in 10 frames give 25 each, and the last 7 are
    // unused. A strip with fewer rows than frames appends nothing.
    const auto frameHeight = (float) (strip.getHeight() / n);
    if (frameHeight < 1.0f)
        return;

    for (int i = 0; i < n; ++i)
        frames.add (strip.getClippedImage (
            { 0, (int) ((float) i * frameHeight), strip.getWidth(), (int) frameHeight }));
}

//==================================================================================================
void IOMeter::poll (const LevelSource& source, float& level, juce::SmoothedValue<float>& hold,
                    bool& releasing, int holdTimer, int holdMs)
{
    // The offset applies to the floor too, so an empty source shows as -57, not -60.
    level = juce::jmin (highestLevelDb, juce::jmax (lowestLevelDb, read (source) + meterOffsetDb));

    // A level at or above the hold takes it over and restarts the hold time, even in the middle of
    // a release. A lower level leaves the hold untouched until its timer has set the releasing
    // flag.
    if (level >= hold.getCurrentValue())
    {
        hold.setTargetValue (level);
        hold.skip (holdJumpSteps);
        releasing = false;
        startTimer (holdTimer, holdMs);
    }
    else if (releasing)
    {
        hold.setTargetValue (level);
        hold.skip (holdReleaseSteps);
    }
}

void IOMeter::timerCallback (int timerID)
{
    switch (timerID)
    {
        case pollTimer:
            poll (inputLevelSource, inputLevel, inputHold, inputReleasing, inputHoldTimer, inputHoldMs);
            poll (outputLevelSource, outputLevel, outputHold, outputReleasing, outputHoldTimer, outputHoldMs);
            repaint();
            break;

        case inputHoldTimer:
            // Timers repeat until stopped, so this makes the hold a single shot. The fall itself
            // starts with the next poll that finds a lower level.
            stopTimer (inputHoldTimer);
            inputReleasing = true;
            break;

        case outputHoldTimer:
            stopTimer (outputHoldTimer);
            outputReleasing = true;
            break;

        default:
            break;
    }
}

//==================================================================================================
juce::Rectangle<int> IOMeter::frameBox (float x, float y, float w, float h) const
{
    // Scales each axis on its own and truncates to whole pixels. At 1568 x 510 the box 60, 185,
    // 170, 50 becomes 120, 370, 340, 100.
    const auto W = (float) getWidth();
    const auto H = (double) getHeight();
    return { (int) (W * x / frameWidth), (int) (H * y / (double) frameHeight), (int) (W * w / frameWidth),
             (int) (H * h / (double) frameHeight) };
}

juce::Rectangle<int> IOMeter::getReadoutBox (bool output) const
{
    return output ? frameBox (530, 185, 170, 50) : frameBox (60, 185, 170, 50);
}

juce::Colour IOMeter::readoutColour (float heldDb)
{
    return heldDb >= -3.0f ? juce::Colour (0xff8b0000) : juce::Colour (0xff000000);
}

float IOMeter::getBacklightOpacity() const
{
    // An input below -55 dB keeps the backlight dark, which includes the -57 of an empty source.
    if (processor.tapeThru.load (std::memory_order_relaxed) == 1.0f ||
        ! processor.hostIsPlaying.load (std::memory_order_relaxed) || inputLevel < -55.0f)
        return 0.0f;

    const auto sum = readBandGainSum != nullptr ? readBandGainSum() : 0.0;
    // Opacity grows linearly with the sum and is full from 10 dB on: 7 dB gives 0.7.
    return (float) juce::jmin (10.0, sum) / 10.0f;
}

void IOMeter::drawNeedle (juce::Graphics& g, MLevelDetector& detector, float level, ScaledPicture& frames)
{
    // The detector works on linear gain, so the level is converted before it and its result back
    // to dB after it. A result of 0 skips the logarithm and lands on frame 0.
    const auto gain = level > -100.0f ? std::pow (10.0f, level / 20.0f) : 0.0f;
    const auto v = detector.processSample ((double) gain);
    const auto dB = v > 0.0 ? juce::jmax (20.0 * std::log10 (v), -100.0) : -100.0;
    const auto pos =
        juce::jlimit (0.0f, 1.0f, ((float) juce::jmin (0.0, juce::jmax (-60.0, dB)) + 60.0f) / 60.0f);
    // The power curve gives the upper levels most of the travel. A detector result of -6 dB is
    // position 0.9 and frame 100 of 0 to 139, -30 dB is position 0.5 and frame 16, and anything
    // above 0 dB stays on the last frame.
    const auto frame = (int) std::roundf ((float) (needleFrameCount - 1) * std::pow (pos, 3.1f));

    frames.drawFrame (g, frame, needleArea);
}

void IOMeter::paint (juce::Graphics& g)
{
    auto font = juce::Font (14.0f).withHorizontalScale (0.8f);
    font.setHeight (juce::jlimit (0.1f, 10000.0f, 0.13f * (float) getHeight()));
    font.setBold (true);
    g.setFont (font);

    // The red output needle is drawn first, so the black input needle lies on top where they
    // cross. Each call also advances its detector, so it belongs here once per paint.
    drawNeedle (g, outputDetector, outputLevel, outputNeedleFrames);
    drawNeedle (g, inputDetector, inputLevel, inputNeedleFrames);

    const std::pair<float, juce::Rectangle<int>> readouts[] = {
        { inputHold.getCurrentValue(), getReadoutBox (false) },
        { outputHold.getCurrentValue(), getReadoutBox (true) },
    };
    for (const auto& [held, box] : readouts)
    {
        g.setColour (readoutColour (held));
        // Must follow setColour(), which would replace the opacity with the colour's own.
        g.setOpacity (0.7f);
        g.drawFittedText (readoutText (held), box, juce::Justification::centred, 1);
    }

    const auto opacity = getBacklightOpacity();
    g.setOpacity (opacity);
    const auto area = getLocalBounds().toFloat();
    // Channel 0 uses the first two pictures, any other channel the last two; both are laid over
    // each other.
    for (int i = channel == 0 ? 0 : 2, end = i + 2; i < end; ++i)
        if (opacity > 0.0f)
            overloadImages[i].draw (g, area);
}

void IOMeter::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // Set before the prepare() calls, which take this area, and used again by drawNeedle() for
    // every frame.
    needleArea = { 0.17f * W, 0.3f * H, 0.7f * W, 0.58f * H };
    inputNeedleFrames.prepare (*this, needleArea);
    outputNeedleFrames.prepare (*this, needleArea);

    rawInSwitch.setBounds (frameBox (90, 150, 82, 50));
    rawInSwitchLAF.setImageBounds ((float) rawInSwitch.getWidth(), (float) rawInSwitch.getHeight(), 0, 0, 0,
                                   0);
}

//==================================================================================================
void IOMeter::buttonClicked (juce::Button* button)
{
    if (button != &rawInSwitch)
        return;

    // The button has already toggled when this runs, so this is the new state. It is stored plus
    // one, matching the subtraction in the constructor.
    const auto state = rawInSwitch.getToggleState() ? 1 : 0;
    processor.setExtraProperty (state + 1, StateKeys::ioRawIn, StateKeys::extraType);
    processor.setAllPresetsProperty (state + 1, StateKeys::ioRawIn, StateKeys::extraType, 0);
    rawInMeterGlobal.exchange ((float) state);
    processor.noticeRequested.store (true, std::memory_order_relaxed);

    if (partnerRawInSwitch != nullptr)
    {
        // No notification, or the partner's own click handler would store the same setting a
        // second time.
        partnerRawInSwitch->setToggleState (state != 0, juce::dontSendNotification);
        partnerRawInSwitch->repaint();
    }
}
