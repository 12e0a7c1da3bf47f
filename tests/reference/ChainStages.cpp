// The straightforward form of the processor's own chain stages, kept to check the fast one against.

#include "processor/PluginProcessor.h"

#include "processor/ProcessWideSettings.h"

namespace
{
// An exponent e is a gain of 20 times e in dB: -1.2 gives about 0.063, or -24 dB, and 0.3 gives
// about 2, or +6 dB.
float powerOfTen (float exponent)
{
    return std::pow (10.0f, exponent);
}

// The test for zero keeps log10 away from minus infinity, and -100 dB is the lowest result, so two
// silent readings subtract to exactly 0. A level of 0.1 gives -20 dB.
float levelInDecibels (float level)
{
    return level > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (level)) : -100.0f;
}

// The mean of the channels' RMS levels (a channel flagged clear counts as silent).
float meanLevel (const juce::AudioBuffer<double>& block)
{
    // Without this return an empty block would divide 0 by 0 below and hand a NaN on to the meter.
    if (block.getNumChannels() == 0)
        return 0.0f;

    auto sum = 0.0f;
    if (! block.hasBeenCleared())
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            sum += (float) block.getRMSLevel (ch, 0, block.getNumSamples());

    return sum / (float) block.getNumChannels();
}

void copyInto (juce::AudioBuffer<double>& destination, const juce::AudioBuffer<double>& source)
{
    // The destination takes on the source's size. The true flag keeps its present storage when
    // that is large enough, so a buffer that has already held the largest block is not allocated
    // again during processing.
    destination.makeCopyOf (source, true);
}
} // namespace

void PluginProcessor::makeMid (juce::AudioBuffer<double>& buffer)
{
    // A block with fewer than two channels is left as it is, since there is no pair to fold.
    if (buffer.getNumChannels() < 2)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    // The result is rounded to single precision before it goes back to double, while makeSide
    // keeps full precision. That rounding is part of the output to be matched. Both inputs are
    // read before either is written, so left 0.6 and right 0.2 leave 0.4 in both channels.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        left[i] = right[i] = (double) (float) ((left[i] + right[i]) * 0.5);
}

void PluginProcessor::makeSide (juce::AudioBuffer<double>& buffer)
{
    if (buffer.getNumChannels() < 2)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    // Half the difference: left 0.6 and right 0.2 give 0.2 in both channels. With the mid of 0.4,
    // decoding returns 0.4 + 0.2 = 0.6 and 0.4 - 0.2 = 0.2.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        left[i] = right[i] = (left[i] - right[i]) * 0.5;
}

// Rebuilds left and right from the first channels of mid and side, which suffice because makeMid
// and makeSide write the same value to both. The target is cleared before they are read, so it
// must be neither of them, and both must be at least as long as the target.
void PluginProcessor::decodeMidSideFrom (juce::AudioBuffer<double>& target,
                                         const juce::AudioBuffer<double>& mid,
                                         const juce::AudioBuffer<double>& side)
{
    target.clear();
    if (target.getNumChannels() < 2)
        return;

    const auto* m = mid.getReadPointer (0);
    const auto* s = side.getReadPointer (0);
    auto* left = target.getWritePointer (0);
    auto* right = target.getWritePointer (1);
    for (int i = 0; i < target.getNumSamples(); ++i)
    {
        left[i] = m[i] + s[i];
        right[i] = m[i] - s[i];
    }
}

//==================================================================================================
void PluginProcessor::processFilterModeStage (juce::AudioBuffer<double>& block)
{
    // Both the prepared layout and the block itself must have two channels; otherwise the block
    // passes unchanged.
    if (processSpec.numChannels <= 1 || block.getNumChannels() < 2)
        return;

    // This scratch buffer is also used by processMidSideStage, so nothing left in it may be relied
    // on from one stage to the next.
    auto& copy = stageBuffers[0];
    copyInto (copy, block);

    filterModeSaturator->processInterleaved (copy.getWritePointer (0), copy.getWritePointer (1),
                                             copy.getNumSamples());

    // The mode is held as a float and compared exactly, so only 3 and 4 add the high pass. It
    // filters the saturated copy, never the block's own signal.
    const auto mode = internalParams[69].load();
    if (mode == 3.0f || mode == 4.0f)
        filterModeHighPass->process (copy);

    // The level is applied to the copy before the mix, which leaves the direct signal at unity.
    copy.applyGain (dbToGain ((float) filterModeLevelDb));

    // Each side's saturated copy bleeds into the other side.
    block.addFrom (1, 0, copy, 0, 0, block.getNumSamples());
    block.addFrom (0, 0, copy, 1, 0, block.getNumSamples());
}

// Works on the difference between the block and a version whose side has been low cut. The
// difference is driven and added on top of the block, so the block's own samples are never
// replaced, only added to.
void PluginProcessor::processMidSideStage (juce::AudioBuffer<double>& block)
{
    if (processSpec.numChannels <= 1 || block.getNumChannels() < 2)
        return;

    auto& filtered = stageBuffers[0];
    auto& mid = stageBuffers[1];
    auto& side = stageBuffers[2];
    const auto n = block.getNumSamples();

    copyInto (filtered, block);
    // The signal goes through the filter 24 dB down and is raised by the same 24 dB after
    // decoding. The two gains must stay exact inverses, because the unscaled block is subtracted
    // afterwards.
    filtered.applyGain (powerOfTen (-1.2f));
    copyInto (mid, filtered);
    makeMid (mid);
    copyInto (side, filtered);
    makeSide (side);

    juce::dsp::AudioBlock<double> sideBlock (side);
    // Only the side is filtered; the mid goes to the decoder as makeMid left it.
    sideLowCut->process (juce::dsp::ProcessContextReplacing<double> (sideBlock));

    decodeMidSideFrom (filtered, mid, side);
    filtered.applyGain (powerOfTen (1.2f));

    // What the side's low cut changed, folded to the mid and saturated.
    auto& difference = filtered;
    // Adding with a gain of -1 subtracts the input in place. The name difference is just another
    // reference to filtered, so the filtered signal is gone after this loop.
    for (int ch = 0; ch < 2; ++ch)
        difference.addFrom (ch, 0, block, ch, 0, n, -1.0);
    difference.applyGain (powerOfTen (0.3f));

    makeMid (difference);
    // The gain into the drives is 2 + 10^-0.95, about 2.11.
    difference.applyGain (2.0f + powerOfTen (-0.95f));

    for (int ch = 0; ch < 2; ++ch)
    {
        auto* samples = difference.getWritePointer (ch);
        // The two drives run in series on the same samples, the second taking the first one's
        // output. The channel index is passed along so that a drive can keep separate state for
        // each side.
        lowBandDrives[0]->processBlock (samples, n, ch);
        lowBandDrives[1]->processBlock (samples, n, ch);
    }

    // The gain is -(10^0.95 - 2), about -6.91, so the driven signal is also turned over in
    // polarity before it is added to the block.
    difference.applyGain ((powerOfTen (0.95f) - 2.0f) * -1.0f);

    for (int ch = 0; ch < 2; ++ch)
        block.addFrom (ch, 0, difference, ch, 0, n);
}

// Splits the block into two buffers of its own, passes only the side through the gain stage and
// decodes back into the block. The copies are needed because decoding clears the block before it
// reads them.
void PluginProcessor::processWidenerStage (juce::AudioBuffer<double>& block)
{
    widenerMidBuffer.makeCopyOf (block, true);
    widenerSideBuffer.makeCopyOf (block, true);
    makeMid (widenerMidBuffer);
    makeSide (widenerSideBuffer);
    widenerGain->process (widenerSideBuffer);
    decodeMidSideFrom (block, widenerMidBuffer, widenerSideBuffer);
}

void PluginProcessor::processBWLimiterStage (juce::AudioBuffer<double>& block)
{
    // The stages below work in place, so the input level has to be measured before they run.
    const auto before = levelInDecibels (meanLevel (block));

    juce::dsp::AudioBlock<double> audio (block);
    bwLimiter->stage1.process (juce::dsp::ProcessContextReplacing<double> (audio));
    bwLimiter->stage2.process (juce::dsp::ProcessContextReplacing<double> (audio));

    const auto after = levelInDecibels (meanLevel (block));
    // Positive when the limiter made the block quieter: -12 dB before and -15 dB after give 3.
    const auto reduction = (double) (before - after);

    // A rise shows at once; a fall eases down over the ramp set in prepare.
    bwLimiterGainReduction.skip (block.getNumSamples());
    // Setting current and target together ends a ramp in progress, while setting only the target
    // starts one from the present value. With 2 dB showing, a reduction of 5 is taken at once; a
    // following 1 then eases down from 5.
    if (reduction > bwLimiterGainReduction.getCurrentValue())
        bwLimiterGainReduction.setCurrentAndTargetValue (reduction);
    else
        bwLimiterGainReduction.setTargetValue (reduction);

    gainReductionShown.store (bwLimiterGainReduction.getCurrentValue(), std::memory_order_relaxed);
}

//==================================================================================================
void PluginProcessor::prepareFilterModeStage (const juce::dsp::ProcessSpec& setup)
{
    // The high pass is prepared from the member processSpec and the saturator from setup, so
    // processSpec has to be filled in before this call.
    filterModeHighPass->prepare (processSpec);
    filterModeHighPass->setQ (0.707f, 0.707f);
    filterModeHighPass->setGain (1.0f, 1.0f);
    filterModeHighPass->setFrequency ((float) filterModeFrequency, (float) filterModeFrequency);

    filterModeSaturator->prepare (setup);
    filterModeSaturator->setDrive ((float) filterModeDrive);
}

void PluginProcessor::prepareLowBandFilters (const juce::dsp::ProcessSpec& setup)
{
    sideLowCut->prepare (setup);
    sideLowCut->setType (juce::dsp::StateVariableTPTFilterType::highpass);
    // Works out to 38 + 0.52 = 38.52 Hz.
    sideLowCut->setCutoffFrequency ((double) (38.0f + 52.0f * 1.0f / 100.0f));
    sideLowCut->setResonance (0.55);

    for (auto& drive : lowBandDrives)
    {
        drive->prepare (setup);
        drive->setDcCutoff (3.0f);
        drive->setDrive (0.0f);
    }
}

// Derives both tone sections and both group filters from one base frequency and one tone amount.
// The two spreads are relative offsets per channel: 0.01 at a base of 50 Hz gives 50.5 Hz.
void PluginProcessor::updateToneSections (float spreadLeft, float spreadRight)
{
    const auto baseFrequency = internalParams[72].load();
    const auto toneAmount = internalParams[73].load();
    const auto lowBiasAmount = effectiveLowBias.load();

    // The bias is 0.3135 per unit of low bias, whatever its sign, and 0 while the low bias is off,
    // which leaves the tone amount as set apart from the limits.
    const auto bias = lowBiasOn.load() != 0.0f ? std::abs (lowBiasAmount) * 3.135f / 10.0f : 0.0f;
    const auto sign = lowBiasAmount > 0.0f ? -1.0f : 1.0f;
    // A positive low bias lowers the amount and a negative one raises it. With a tone amount of
    // 50, a low bias of 2 gives 50 - 50 * 0.627 = 18.65 and -2 gives 81.35. The lower limit keeps
    // the result above zero when the bias passes 1.
    const auto amount = juce::jlimit (0.001f, 100.0f, toneAmount * bias * sign + toneAmount);

    auto& companion = *toneSections[1];
    // The companion sits as far below the base as the main section sits above it, by a factor of
    // 1.618: for 100 Hz, about 61.8 and 161.8 Hz.
    companion.setBaseFrequency (baseFrequency / 1.618f);
    companion.update (0.0f, -1.0f);
    companion.setCurveIndex (0.0f);
    companion.update (0.0f, -1.0f);
    companion.setAmount (0.0f);
    companion.update (0.0f, -1.0f);
    // One twentieth of the amount, taken negative: an amount of 50 gives -2.5.
    companion.setGainOffset (-(amount * 5.0f / 100.0f));
    companion.update (0.0f, -1.0f);

    auto& bell = *toneGroupFilters[0];
    // Falls in a straight line as the base rises: 1.7 at 10 Hz and 1.214 at 45 Hz.
    const auto gain = 2.914f - (1.214f + (baseFrequency - 10.0f) * 0.486f / 35.0f);
    bell.setFrequency ((1.0f + spreadLeft) * baseFrequency, (1.0f + spreadRight) * baseFrequency);
    const auto rightGain = gain * (1.0f + spreadRight);
    // A right gain of zero or less, as a right spread of -1 gives, is replaced by the left gain.
    bell.setGain (gain * (1.0f + spreadLeft), rightGain > 0.0f ? rightGain : gain * (1.0f + spreadLeft));

    toneGroupFilters[1]->setFrequency (0.2f * baseFrequency * (1.0f + spreadLeft),
                                       0.2f * baseFrequency * (1.0f + spreadRight));

    auto& main = *toneSections[0];
    // With the bell bypassed the section stops following the base and takes 16.18 Hz, the value a
    // base of 10 Hz would give. The bypass state is read here, so it must be settled before this
    // call.
    main.setBaseFrequency (bell.isBypassed() ? 16.18f : baseFrequency * 1.618f);
    main.update (0.0f, -1.0f);
}
