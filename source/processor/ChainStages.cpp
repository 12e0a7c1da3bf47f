/*
 * Holds single stages of the effect chain, which change a block in place, along with the code that
 * prepares and tunes their filters. The stereo stages work on left and right either directly or as
 * mid and side, often in one pass over raw samples in place of several buffer operations. What
 * lasts from block to block is the state of the filters and drives, the widener's gain ramp and
 * the smoothed gain reduction that is published for display. The prepare methods must run before
 * the first block, since processMidSideStage steps the low cut from coefficients computed there.
 * stageBuffers[0] is scratch space used by two stages, so nothing in it outlasts a stage.
 */
#include "PluginProcessor.h"

#include "ProcessWideSettings.h"

namespace
{
float powerOfTen (float exponent)
{
    // Takes a plain exponent, not decibels: 0.3 gives about 1.995.
    return std::pow (10.0f, exponent);
}

float levelInDecibels (float level)
{
    // The floor of -100 dB also covers silence, where the logarithm has no finite value. A level
    // of 0.5 gives about -6 dB, and 0.000001 gives -100 instead of -120.
    return level > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (level)) : -100.0f;
}

// The mean of the channels' RMS levels (a channel flagged clear counts as silent).
float meanLevel (const juce::AudioBuffer<double>& block)
{
    // Without channels the division at the end would be 0 by 0.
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
    destination.makeCopyOf (source, true);
}
} // namespace

void PluginProcessor::makeMid (juce::AudioBuffer<double>& buffer)
{
    if (buffer.getNumChannels() < 2)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    // The sum is taken before either channel is stored, so both inputs are still intact. Mid is
    // rounded to float on the way, which makeSide does not do; the one-pass stages repeat that
    // rounding.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        left[i] = right[i] = (double) (float) ((left[i] + right[i]) * 0.5);
}

void PluginProcessor::makeSide (juce::AudioBuffer<double>& buffer)
{
    if (buffer.getNumChannels() < 2)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    // Halving here lets a plain sum and difference restore the input: left 0.8 and right 0.2 give
    // mid 0.5 and side 0.3, which decode to 0.8 and 0.2.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        left[i] = right[i] = (left[i] - right[i]) * 0.5;
}

void PluginProcessor::decodeMidSideFrom (juce::AudioBuffer<double>& target,
                                         const juce::AudioBuffer<double>& mid,
                                         const juce::AudioBuffer<double>& side)
{
    if (target.getNumChannels() < 2)
    {
        target.clear();
        return;
    }

    // The first two channels are written whole, so only the others need clearing.
    for (int ch = 2; ch < target.getNumChannels(); ++ch)
        target.clear (ch, 0, target.getNumSamples());

    const auto* m = mid.getReadPointer (0);
    const auto* s = side.getReadPointer (0);
    juce::FloatVectorOperations::add (target.getWritePointer (0), m, s, target.getNumSamples());
    juce::FloatVectorOperations::subtract (target.getWritePointer (1), m, s, target.getNumSamples());
}

//==================================================================================================
void PluginProcessor::processFilterModeStage (juce::AudioBuffer<double>& block)
{
    if (processSpec.numChannels <= 1 || block.getNumChannels() < 2)
        return;

    auto& copy = stageBuffers[0];
    // A separate copy is needed because each channel of the block is later changed by the other
    // channel's processed signal.
    copyInto (copy, block);

    filterModeSaturator->processInterleaved (copy.getWritePointer (0), copy.getWritePointer (1),
                                             copy.getNumSamples());

    const auto mode = internalParams[69].load();
    if (mode == 3.0f || mode == 4.0f)
        filterModeHighPass->process (copy);

    // Each side's saturated copy, scaled, bleeds into the other side: in one pass where the
    // buffers' clear flags change nothing, each step rounded as in the buffer operations.
    const auto level = (double) dbToGain ((float) filterModeLevelDb);
    // The buffer operations respect the clear flags: addFrom skips a source flagged clear and
    // drops the block's own flag once something is added. Raw pointers would bypass that
    // bookkeeping.
    if (level == 0.0 || block.hasBeenCleared() || copy.hasBeenCleared())
    {
        copy.applyGain (level);
        block.addFrom (1, 0, copy, 0, 0, block.getNumSamples());
        block.addFrom (0, 0, copy, 1, 0, block.getNumSamples());
        return;
    }

    auto* left = block.getWritePointer (0);
    auto* right = block.getWritePointer (1);
    const auto* copiedLeft = copy.getReadPointer (0);
    const auto* copiedRight = copy.getReadPointer (1);
    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        right[i] += copiedLeft[i] * level;
        left[i] += copiedRight[i] * level;
    }
}

void PluginProcessor::processMidSideStage (juce::AudioBuffer<double>& block)
{
    if (processSpec.numChannels <= 1 || block.getNumChannels() < 2)
        return;

    // The stage's copies, taken one sample at a time in one pass: scaled, split into mid and
    // side, the side's low cut, decoded, scaled back, the difference from the block, scaled,
    // folded to the mid and scaled again. Each step but the low cut is the arithmetic of the
    // whole-block form.
    const auto down = (double) powerOfTen (-1.2f), up = (double) powerOfTen (1.2f);
    // The factors down and up are about 0.063 and 15.85 and cancel each other. The gain into the
    // drives is about 2.11; the one out of them is about -6.91, so the drives' output is added
    // with its sign flipped.
    const auto differenceGain = (double) powerOfTen (0.3f);
    const auto intoDrives = (double) (2.0f + powerOfTen (-0.95f));
    const auto outOfDrives = (double) ((powerOfTen (0.95f) - 2.0f) * -1.0f);
    const auto n = block.getNumSamples();

    auto* left = block.getWritePointer (0);
    auto* right = block.getWritePointer (1);
    auto& folded = stageBuffers[0];
    auto* foldedLeft = folded.getWritePointer (0);
    auto* foldedRight = folded.getWritePointer (1);

    // The side's low cut as the filter's states stepped straight from the states and the input:
    // the same filter to rounding, with a far shorter chain from one sample to the next.
    auto& cut = sideLowCutStep;
    // The high-passed output is y = h * (x - (g + r2) * s1 - s2), and the states move by s1 + 2g *
    // y and s2 + 2g * (g * y + s1). Putting y into both updates leaves fixed factors for x, s1 and
    // s2, which are worked out once per block here.
    const auto g = cut.g, h = cut.h, feedback = cut.g + cut.r2;
    const auto twoG = 2.0 * g;
    const auto outOfState1 = -h * feedback, outOfState2 = -h;
    const auto state1FromInput = twoG * h, state1From1 = 1.0 + twoG * outOfState1,
               state1From2 = twoG * outOfState2;
    const auto state2FromInput = twoG * g * h, state2From1 = twoG * (1.0 + g * outOfState1),
               state2From2 = 1.0 + twoG * g * outOfState2;
    // Local copies serve the loop; the members are written back only after the flush below.
    auto s1 = cut.s1, s2 = cut.s2;

    for (int i = 0; i < n; ++i)
    {
        const auto l = left[i], r = right[i];
        const auto fl = l * down, fr = r * down;
        const auto mid = (double) (float) ((fl + fr) * 0.5);
        const auto side = (fl - fr) * 0.5;

        const auto highPassed = h * side + (outOfState1 * s1 + outOfState2 * s2);
        // Held aside because the line for s2 still needs the old s1. Storing it straight away
        // would mix two time steps and change the filter.
        const auto next1 = state1FromInput * side + (state1From1 * s1 + state1From2 * s2);
        s2 = state2FromInput * side + (state2From1 * s1 + state2From2 * s2);
        s1 = next1;

        const auto dl = ((mid + highPassed) * up + l * -1.0) * differenceGain;
        const auto dr = ((mid - highPassed) * up + r * -1.0) * differenceGain;
        foldedLeft[i] = foldedRight[i] = (double) (float) ((dl + dr) * 0.5) * intoDrives;
    }

    // As the filter flushes its state after each block.
    for (auto* state : { &s1, &s2 })
        if (! (*state < (double) -1.0e-8f || *state > (double) 1.0e-8f))
            *state = 0.0;
    // A state within 1e-8 of zero has become exactly 0 by now. The negated comparison also catches
    // NaN, which would otherwise stay in the filter for good.
    cut.s1 = s1;
    cut.s2 = s2;

    // The two drives run in series, the second on the first one's output, with the channel index
    // passed to both.
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* samples = folded.getWritePointer (ch);
        lowBandDrives[0]->processBlock (samples, n, ch);
        lowBandDrives[1]->processBlock (samples, n, ch);
    }

    // The block still holds its input up to this point, so the result is added to the untouched
    // signal.
    for (int i = 0; i < n; ++i)
    {
        left[i] += foldedLeft[i] * outOfDrives;
        right[i] += foldedRight[i] * outOfDrives;
    }
}

// Mid and side, the side's ramped gain and the decode in one pass, each step rounded as in the
// buffer operations of the straightforward form.
void PluginProcessor::processWidenerStage (juce::AudioBuffer<double>& block)
{
    if (block.getNumChannels() < 2 || block.hasBeenCleared())
    {
        widenerMidBuffer.makeCopyOf (block, true);
        widenerSideBuffer.makeCopyOf (block, true);
        makeMid (widenerMidBuffer);
        makeSide (widenerSideBuffer);
        // The gain is advanced once per block, either here or by takeRamp below. Calling both for
        // one block would move the ramp twice.
        widenerGain->process (widenerSideBuffer);
        decodeMidSideFrom (block, widenerMidBuffer, widenerSideBuffer);
        return;
    }

    const auto n = block.getNumSamples();
    // Matches decodeMidSideFrom, which also leaves channels beyond the first two silent.
    for (int ch = 2; ch < block.getNumChannels(); ++ch)
        block.clear (ch, 0, n);

    auto* left = block.getWritePointer (0);
    auto* right = block.getWritePointer (1);
    // The caller supplies only the treatment of the side. With a gain of 2, left 0.8 and right 0.2
    // give mid 0.5 and side 0.6, so 1.1 and -0.1 come out.
    const auto decode = [left, right, n] (auto&& scaleSide)
    {
        for (int i = 0; i < n; ++i)
        {
            const auto l = left[i], r = right[i];
            const auto mid = (double) (float) ((l + r) * 0.5);
            const auto side = scaleSide ((l - r) * 0.5);
            left[i] = mid + side;
            right[i] = mid - side;
        }
    };

    const auto ramp = widenerGain->takeRamp();
    if (ramp.start != ramp.end)
    {
        auto gain = ramp.start;
        // The gain is applied before it is stepped, so the end value is not reached within this
        // block: from 1 to 2 over four samples it runs 1, 1.25, 1.5, 1.75.
        const auto increment = (ramp.end - ramp.start) / (float) n;
        decode (
            [&gain, increment] (double side)
            {
                side *= gain;
                gain += increment;
                return side;
            });
    }
    else if (ramp.start == 0.0)
    {
        // With no side left, both channels become the mid.
        decode ([] (double) { return 0.0; });
    }
    else
    {
        const auto gain = ramp.start;
        decode ([gain] (double side) { return side * gain; });
    }
}

void PluginProcessor::processBWLimiterStage (juce::AudioBuffer<double>& block)
{
    // Must be measured before the limiter, which overwrites the block. A fall from -6 dB to -9 dB
    // gives a reduction of 3, and silence on both sides gives 0.
    const auto before = levelInDecibels (meanLevel (block));

    juce::dsp::AudioBlock<double> audio (block);
    bwLimiter->process (juce::dsp::ProcessContextReplacing<double> (audio));

    const auto after = levelInDecibels (meanLevel (block));
    const auto reduction = (double) (before - after);

    // A rise shows at once; a fall eases down over the ramp set in prepare.
    bwLimiterGainReduction.skip (block.getNumSamples());
    // With 6 dB showing, a reduction of 8 is taken over immediately. A reduction of 2 only sets
    // the target: 6 is still published for this block, and the skip in later blocks brings it
    // down.
    if (reduction > bwLimiterGainReduction.getCurrentValue())
        bwLimiterGainReduction.setCurrentAndTargetValue (reduction);
    else
        bwLimiterGainReduction.setTargetValue (reduction);

    gainReductionShown.store (bwLimiterGainReduction.getCurrentValue(), std::memory_order_relaxed);
}

//==================================================================================================
void PluginProcessor::prepareFilterModeStage (const juce::dsp::ProcessSpec& setup)
{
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
    // Works out to 38.52 Hz.
    sideLowCut->setCutoffFrequency ((double) (38.0f + 52.0f * 1.0f / 100.0f));
    sideLowCut->setResonance (0.55);

    // The filter's own design, for the stage's single-lane form of it.
    auto& cut = sideLowCutStep;
    // Read back from the filter, so this has to follow the cutoff and resonance calls. At 48 kHz g
    // is about 0.00252, r2 about 1.818 and h about 0.9954. A changed cutoff or resonance needs
    // these recomputed, as processMidSideStage uses only this copy.
    cut.g = std::tan (juce::MathConstants<double>::pi * sideLowCut->getCutoffFrequency() / setup.sampleRate);
    cut.r2 = 1.0 / sideLowCut->getResonance();
    cut.h = 1.0 / (1.0 + cut.r2 * cut.g + cut.g * cut.g);
    // Preparing again starts the low cut from silence.
    cut.s1 = cut.s2 = 0.0;

    for (auto& drive : lowBandDrives)
    {
        drive->prepare (setup);
        drive->setDcCutoff (3.0f);
        drive->setDrive (0.0f);
    }
}

void PluginProcessor::updateToneSections (float spreadLeft, float spreadRight)
{
    const auto baseFrequency = internalParams[72].load();
    const auto toneAmount = internalParams[73].load();
    const auto lowBiasAmount = effectiveLowBias.load();

    // Switched off, the bias is 0 and the tone amount passes through unchanged, apart from the
    // limits below.
    const auto bias = lowBiasOn.load() != 0.0f ? std::abs (lowBiasAmount) * 3.135f / 10.0f : 0.0f;
    const auto sign = lowBiasAmount > 0.0f ? -1.0f : 1.0f;
    // A positive low bias lowers the amount and a negative one raises it. For a tone amount of 10,
    // a bias amount of 2 gives 10 - 6.27 = 3.73 and -2 gives 16.27. At 4 the sum would be
    // negative, so the lower limit of 0.001 applies.
    const auto amount = juce::jlimit (0.001f, 100.0f, toneAmount * bias * sign + toneAmount);

    auto& companion = *toneSections[1];
    // The two sections sit either side of the base frequency: for 100 the companion gets about
    // 61.8 and the main one 161.8.
    companion.setBaseFrequency (baseFrequency / 1.618f);
    companion.update (0.0f, -1.0f);
    companion.setCurveIndex (0.0f);
    companion.update (0.0f, -1.0f);
    companion.setAmount (0.0f);
    companion.update (0.0f, -1.0f);
    companion.setGainOffset (-(amount * 5.0f / 100.0f));
    companion.update (0.0f, -1.0f);

    auto& bell = *toneGroupFilters[0];
    // Falls in a straight line as the base frequency rises: 1.7 at 10 and 1.214 at 45.
    const auto gain = 2.914f - (1.214f + (baseFrequency - 10.0f) * 0.486f / 35.0f);
    bell.setFrequency ((1.0f + spreadLeft) * baseFrequency, (1.0f + spreadRight) * baseFrequency);
    const auto rightGain = gain * (1.0f + spreadRight);
    // A right gain of zero or less, as a right spread of -1 gives, is replaced by the left gain.
    bell.setGain (gain * (1.0f + spreadLeft), rightGain > 0.0f ? rightGain : gain * (1.0f + spreadLeft));

    toneGroupFilters[1]->setFrequency (0.2f * baseFrequency * (1.0f + spreadLeft),
                                       0.2f * baseFrequency * (1.0f + spreadRight));

    auto& main = *toneSections[0];
    // While the bell is bypassed the base frequency is ignored; 16.18 is what a base of 10 would
    // give.
    main.setBaseFrequency (bell.isBypassed() ? 16.18f : baseFrequency * 1.618f);
    main.update (0.0f, -1.0f);
}
