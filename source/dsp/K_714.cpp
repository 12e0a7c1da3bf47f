/*
 * Runs one block of audio through a wet chain and blends the result with the dry input. Setters
 * leave their values in atomics or in the owned stages. prepare sizes the lines and resets the
 * ramps, and must come before audio at a new sample rate. Then skipBlend and process run for each
 * block, in that order, since process reads the blend but never advances it. process takes the
 * settings, decides whether the block can be skipped, and otherwise sends a copy of the input
 * through gain, offsets, echo, filters, drive, gain and clipper.
 */
#include "K_714.h"

#include <cmath>

namespace
{
// As the Q of a second-order section this gives the Butterworth response: flat in the passband and
// 3 dB down at the cut-off.
constexpr auto inverseRootTwo = (double) 0.70710678118654752440L;

// The framework's second-order designs, assigned into the filter's existing coefficients: making
// new coefficient objects would allocate.
void setLowPass (juce::dsp::IIR::Coefficients<double>& target, double sampleRate, double frequency)
{
    target = juce::dsp::IIR::ArrayCoefficients<double>::makeLowPass (sampleRate, frequency, inverseRootTwo);
}

void setHighPass (juce::dsp::IIR::Coefficients<double>& target, double sampleRate, double frequency)
{
    target = juce::dsp::IIR::ArrayCoefficients<double>::makeHighPass (sampleRate, frequency, inverseRootTwo);
}
} // namespace

K_714::K_714 (stk::DSPContext& context)
    : echoLeft (context)
    , echoRight (context)
    , offsetLeft (context, 0.0, 4095)
    , offsetRight (context, 0.0, 4095)
    , inputGain (std::make_unique<RampedGain>())
    , outputGain (std::make_unique<RampedGain>())
    , drive (std::make_unique<K_726> (context))
    , dryWet (std::make_unique<DryWetStage>())
    , clipper (std::make_unique<MClipper>())
{
    *lowPass.state = juce::dsp::IIR::ArrayCoefficients<double>::makeLowPass (44100.0, 20000.0, 1.0);
    *highPass.state = juce::dsp::IIR::ArrayCoefficients<double>::makeHighPass (44100.0, 20000.0, 1.0);
    inputGain->setCurrentAndTargetGain (1.0f);
    outputGain->setCurrentAndTargetGain (1.0f);
    dryWet->setMixInverse (0.0f);
    dryWet->setMixingRule (juce::dsp::DryWetMixingRule::linear);
    mixingRule.store ((int) juce::dsp::DryWetMixingRule::linear);
    // Threshold and knee hold until prepare replaces them with -3 and 3, while the knee is
    // switched on only here.
    clipper->setThreshold (0.0);
    clipper->setKnee (10.0);
    clipper->setKneeEnabled (true);
    clipper->prepare ((int) preparedSetup.numChannels);
}

K_714::~K_714() = default;

//==================================================================================================
void K_714::prepare (const juce::dsp::ProcessSpec& setup)
{
    preparedSetup = setup;
    const auto fs = preparedSetup.sampleRate;

    // Offsets are limited to one second, so one second of memory (and the read sample) is enough.
    // Sized before the settings are taken, so that an offset given before the first prepare fits.
    for (auto* line : { &offsetLeft, &offsetRight })
        line->setMaximumDelay ((unsigned long) fs + 2);

    // Settings given before this prepare are where the echo lines' smoothers start.
    takeSettings();
    echoLeft.prepare (preparedSetup);
    echoRight.prepare (preparedSetup);

    lowPass.reset();
    lowPass.prepare (preparedSetup);
    highPass.reset();
    highPass.prepare (preparedSetup);

    for (auto* line : { &offsetLeft, &offsetRight })
    {
        line->prepareSmoother (preparedSetup);
        line->modulated = true;
    }

    echoLeft.setMix (1.0);
    echoRight.setMix (1.0);

    // The float 0.01 lies just below 0.01, so the floor gives 440 steps at 44100 Hz and 479 at
    // 48000 Hz.
    blend.reset ((int) std::floor (fs * (double) 0.01f));
    blend.setCurrentAndTargetValue (1.0);
    // skipBlend compares the ramp with this target, so an older value left here would pull the
    // blend away from 1 in the next block. A blend set before prepare is replaced for the same
    // reason.
    blendTarget.store (1.0);

    dryWet->prepare (preparedSetup);
    // Mode 0 is the drive's cubic soft clipper, mode 1 its sine fold.
    drive->setMode (0);

    for (auto* smoother : { &lowPassSmoother, &highPassSmoother })
    {
        smoother->prepare (preparedSetup);
        smoother->setSmoothingTime (0.1);
        // Both cut-offs glide from 100 Hz to their targets after each prepare, wherever they stood
        // before.
        smoother->setCurrentValue (100.0);
    }

    clipper->setThreshold (-3.0);
    clipper->setKnee (3.0);
    clipper->prepare ((int) preparedSetup.numChannels);

    if (wetPath != WetPath::kept)
        restartWetPath();

    skipped = false;
    // No rule stored by the dry/wet stage's enum equals -1, so isDry is false for the first block
    // after a prepare, and that block starts the mixer ramp count.
    appliedRule = -1;
    mixerRampLeft = mixerRampLength();
    // Armed after takeSettings, because await clears a pending jump that takeSettings still has to
    // hand to the echo lines.
    for (auto* setting : { &echoTimeSet, &feedbackSet, &echoLevelSet })
        setting->await();
}

// Relies on takeSettings having run, since the offsets snap to the targets it sets. Current values
// are moved onto their targets too, so that the silent start has no leftover glide in offsets or
// gains.
void K_714::restartWetPath()
{
    echoLeft.clear();
    echoRight.clear();

    for (auto* line : { &offsetLeft, &offsetRight })
    {
        line->clear();
        line->getSmoother().setCurrentValue (line->getTargetDelay());
        line->setDelay (line->getTargetDelay());
    }

    inputGain->setCurrentAndTargetGain ((float) inputGain->getTargetGain());
    outputGain->setCurrentAndTargetGain ((float) outputGain->getTargetGain());
}

//==================================================================================================
void K_714::takeSettings()
{
    const auto fs = preparedSetup.sampleRate;
    // The result is in samples: at 48000 Hz, 0 s becomes 1 sample and 2 s becomes 48000.
    const auto offsetTarget = [fs] (float seconds)
    { return juce::jmax (1.0, juce::jmin (fs, seconds * fs)); };
    offsetLeft.setTargetDelay (offsetTarget (offsetLeftSeconds.load (std::memory_order_relaxed)));
    offsetRight.setTargetDelay (offsetTarget (offsetRightSeconds.load (std::memory_order_relaxed)));

    // Taking a jump clears its flag, so each is taken once, ahead of the loop, and shared by both
    // echo lines. Taken inside the loop, the right line would glide while the left one jumps.
    const auto timeJumps = echoTimeSet.takeJump();
    const auto seconds = echoTime.load();
    const auto feedbackJumps = feedbackSet.takeJump();
    const auto x = feedback.load();
    const auto levelJumps = echoLevelSet.takeJump();
    const auto level = echoLevel.load();
    const auto rate = lfoRate.load (std::memory_order_relaxed);
    const auto depth = lfoDepth.load (std::memory_order_relaxed);
    const auto tolerance = smootherTolerance.load (std::memory_order_relaxed);

    for (auto* echo : { &echoLeft, &echoRight })
    {
        if (timeJumps)
            echo->jumpToDelayTime (seconds);
        else
            echo->setDelayTime (seconds);

        if (feedbackJumps)
            echo->jumpToFeedback (x);
        else
            echo->setFeedback (x);

        if (levelJumps)
            echo->jumpToLevel (level);
        else
            echo->setLevel (level);
        if (echo->getLfoRate() != rate)
            echo->setLfoRate (rate);
        echo->setDepth (depth);
        echo->setSmootherTolerance (tolerance);
    }
}

void K_714::updateFilters()
{
    const auto fs = preparedSetup.sampleRate;
    // The upper bound keeps a design below half the sample rate: at 44100 Hz a target of 20000 Hz
    // is designed at 19845 Hz.
    const auto limit = [fs] (double hz) { return juce::jlimit (1.0, 0.45 * fs, hz); };

    // The smoother is read once per block that runs, so a cut-off is constant within a block and
    // stands still while blocks are skipped.
    appliedLowPass = limit (lowPassSmoother.getNextValue (lowPassTarget.load (std::memory_order_relaxed)));
    setLowPass (*lowPass.state, fs, appliedLowPass);

    appliedHighPass = limit (highPassSmoother.getNextValue (highPassTarget.load (std::memory_order_relaxed)));
    setHighPass (*highPass.state, fs, appliedHighPass);
}

// A blend of 0 is not enough: the mixer must also have been given that mix and the current rule,
// and have had time to finish its own ramp. At 44100 Hz the count starts at 2206, so with
// 512-sample blocks it ends at -354 after five blocks, the one with the change included, and the
// sixth may be skipped.
bool K_714::isDry() const
{
    return wetPath == WetPath::restartedAndSkippedWhenDry && blend.getCurrentValue() == 0.0 &&
           ! blend.isSmoothing() && appliedMixInverse == 1.0f && mixerRampLeft <= 0 &&
           appliedRule == mixingRule.load (std::memory_order_relaxed) && dryWet->getMix() == 0.0;
}

int K_714::mixerRampLength() const
{
    // The framework's mixer ramps its volumes over 50 ms after each change.
    return (int) std::ceil (preparedSetup.sampleRate * 0.05) + 1;
}

void K_714::tickDelayChannel (stk::DelayL& line, double* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = line.tick (samples[i]);
}

void K_714::process (juce::AudioBuffer<double>& io)
{
    const auto numChannels = io.getNumChannels();
    const auto numSamples = io.getNumSamples();
    // Returning this early leaves pending jumps waiting for the next real block, and skipped as it
    // was.
    if (numChannels == 0 || numSamples == 0)
        return;

    // Done even when the block is then skipped, so the lines' targets stay current.
    takeSettings();

    skipped = isDry();
    if (skipped)
        return;

    updateFilters();

    // The wet path works in the dry/wet stage's own wet buffer.
    auto& work = dryWet->getWetBuffer();
    // The last argument reuses storage that is already large enough. Old contents are not
    // preserved, so every channel is copied in afterwards.
    work.setSize (numChannels, numSamples, false, false, true);
    for (int ch = 0; ch < numChannels; ++ch)
        work.copyFrom (ch, 0, io, ch, 0, numSamples);

    inputGain->process (work);

    // Only channels 0 and 1 have offset and echo lines; further channels go on to the filters with
    // just the input gain applied.
    tickDelayChannel (offsetLeft, work.getWritePointer (0), numSamples);
    if (numChannels > 1)
        tickDelayChannel (offsetRight, work.getWritePointer (1), numSamples);

    // The two lines side by side: their long chains of dependent steps then overlap.
    auto* left = work.getWritePointer (0);
    if (numChannels > 1)
    {
        auto* right = work.getWritePointer (1);
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = echoLeft.tick (left[i]);
            right[i] = echoRight.tick (right[i]);
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = echoLeft.tick (left[i]);
    }

    {
        // The duplicators hold one filter per prepared channel. With 4 channels after a prepare
        // for 2, channels 2 and 3 stay unfiltered.
        const auto filtered = juce::jmin (numChannels, (int) preparedSetup.numChannels);
        auto block = juce::dsp::AudioBlock<double> (work).getSubsetChannelBlock (0, (size_t) filtered);
        const juce::dsp::ProcessContextReplacing<double> context (block);
        lowPass.process (context);
        highPass.process (context);
    }

    // The drive has a single ramp for all channels. The stereo call draws from it for left and
    // right in turn, and the loop for more channels keeps that sample-by-sample order; whole
    // channels one after another would put them at different points of the ramp.
    if (numChannels == 1)
        drive->processBlock (work.getWritePointer (0), numSamples, 0);
    else if (numChannels == 2)
        drive->processInterleaved (work.getWritePointer (0), work.getWritePointer (1), numSamples);
    else
        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < numChannels; ++ch)
                drive->process (work.getWritePointer (ch)[i], ch);

    outputGain->process (work);
    clipper->process (work);

    const auto mixInverse = (float) (1.0 - blend.getCurrentValue());
    const auto rule = mixingRule.load (std::memory_order_relaxed);
    // Each change restarts the full count, so while the blend is moving the mixer never counts as
    // settled.
    if (mixInverse != appliedMixInverse || rule != appliedRule)
        mixerRampLeft = mixerRampLength();
    appliedMixInverse = mixInverse;
    appliedRule = rule;
    mixerRampLeft -= numSamples;

    dryWet->setMixInverse (mixInverse);
    // io still holds the dry input here, as all the work so far was done in the stage's wet
    // buffer.
    dryWet->process (io);
}

void K_714::skipBlend (int numSamples)
{
    const auto target = blendTarget.load (std::memory_order_relaxed);
    // Only a changed target is passed on, so a ramp under way keeps its remaining steps.
    if (target != blend.getTargetValue())
        blend.setTargetValue (target);
    if (numSamples > 0)
        blend.skip (numSamples);
}

//==================================================================================================
void K_714::setInputGain (float gain)
{
    inputGain->setGain (gain);
}
void K_714::setOutputGain (float gain)
{
    outputGain->setGain (gain);
}

void K_714::setOffsetDelays (float leftSeconds, float rightSeconds)
{
    offsetLeftSeconds.store (leftSeconds, std::memory_order_relaxed);
    offsetRightSeconds.store (rightSeconds, std::memory_order_relaxed);
}

void K_714::setLowPassCutoff (double hertz)
{
    // Stored without limits; updateFilters applies them, as they depend on the sample rate.
    lowPassTarget.store (hertz, std::memory_order_relaxed);
}
void K_714::setHighPassCutoff (double hertz)
{
    highPassTarget.store (hertz, std::memory_order_relaxed);
}

void K_714::setEchoTime (double seconds)
{
    // Value first, then flag: once takeSettings sees the jump, its following load gets this value
    // or a newer one. The other way round, the line could jump to the old value and glide to the
    // new.
    echoTime.store (seconds);
    echoTimeSet.set();
}
void K_714::setFeedback (double amount)
{
    feedback.store (amount);
    feedbackSet.set();
}
void K_714::setEchoLevel (double level)
{
    echoLevel.store (level);
    echoLevelSet.set();
}
void K_714::setLfoRate (double rate)
{
    lfoRate.store (rate, std::memory_order_relaxed);
}
void K_714::setLfoDepth (double depth)
{
    lfoDepth.store (depth, std::memory_order_relaxed);
}
void K_714::setEchoSmootherTolerance (double tolerance)
{
    smootherTolerance.store (tolerance, std::memory_order_relaxed);
}
void K_714::setBlend (double amount)
{
    blendTarget.store (amount, std::memory_order_relaxed);
}
void K_714::setDrive (double amount)
{
    // The drive limits the amount itself: 0.0001 or less bypasses it, and anything above 1 counts
    // as 1.
    drive->setDrive ((float) amount);
}

void K_714::setMixingRule (int rule)
{
    // process compares this copy with appliedRule to restart the ramp count, and isDry stays false
    // until a block has run with the new rule.
    mixingRule.store (rule, std::memory_order_relaxed);
    dryWet->setMixingRule ((juce::dsp::DryWetMixingRule) rule);
}

float K_714::getInputGain() const
{
    // This is the gain being ramped to, which the audio may not have reached yet.
    return (float) inputGain->getTargetGain();
}
float K_714::getOutputGain() const
{
    return (float) outputGain->getTargetGain();
}
float K_714::getOffsetDelay (int channel) const
{
    // Gives the seconds as they were set, before takeSettings limits them; any channel other than
    // 1 reads the left value.
    return (channel == 1 ? offsetRightSeconds : offsetLeftSeconds).load (std::memory_order_relaxed);
}
double K_714::getDrive() const
{
    return (double) drive->getDrive();
}
