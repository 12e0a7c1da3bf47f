// The straightforward form of StereoFilter, kept to check the fast one against.

#include "dsp/StereoFilter.h"

#include <cmath>

namespace
{
using Designs = juce::dsp::IIR::ArrayCoefficients<double>;

// These fill both the targets and the effective values in the constructor, so the getters give
// usable answers before prepare(). The gain is a linear factor: 1.0 leaves the level unchanged.
constexpr float initialFrequency = 100.0f, initialQ = 0.707f, initialGain = 1.0f;
// Replaces a left frequency at or below 0 in setFrequency(). It is no lower limit: 2 Hz is taken
// as given.
constexpr float lowestSetFrequency = 5.0f;

// Every channel number except 1 reads the left slot, so 2 or -1 cannot index past the two-element
// arrays.
int channelIndex (int channel) noexcept
{
    return channel == 1 ? 1 : 0;
}
} // namespace

StereoFilter::StereoFilter (int filterType)
    : type (filterType)
{
    // Indexed by p, so the order must match the Parameter values used with effective and targets:
    // frequency, Q, gain.
    const float initialValues[] = { initialFrequency, initialQ, initialGain };

    for (int p = 0; p < numParameters; ++p)
        for (int c = 0; c < 2; ++c)
        {
            effective[(size_t) p][(size_t) c].store (initialValues[p]);
            targets[(size_t) p][(size_t) c].store (initialValues[p]);
            modulationTargets[(size_t) p][(size_t) c].store (0.0);
        }

    // Reads the effective values, so it has to come after the loop that fills them.
    resetSmoothing();
}

// A target not yet taken up by process() is lost here, because resetSmoothing() copies the
// effective value back over it. After setFrequency (500, -1) on a fresh filter, an immediate
// prepare() returns the target to 100. Callers set such values again afterwards.
void StereoFilter::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;

    for (auto& band : bandFilters)
        band.prepare (setup);

    // Needs the new setup in place, as the ramp lengths are worked out from its sample rate.
    resetSmoothing();

    for (auto& section : sections)
        section.reset();

    // The design() that follows answers any waiting request. It runs unconditionally, since a new
    // sample rate needs new coefficients even when the values are the same.
    redesignRequested.store (false);
    design();

    for (auto& section : sections)
        section.reset();
}

// Coefficients stay constant within a block. A new set value first moves its ramp here, then
// enters the design at the end, so it is heard from the next block on.
void StereoFilter::process (juce::AudioBuffer<double>& buffer) noexcept
{
    applyTargets();

    // Settings that act at once (modulation without smoothing) reach this block already.
    if (redesignRequested.exchange (false, std::memory_order_relaxed) || designIsStale())
        design();

    // Sits between the two design checks on purpose: this block is filtered with the values from
    // before the step, and the check after filtering takes up the new ones.
    advanceRamps();

    // Bypass skips only the filtering. Ramps and designs carry on, so the filter is already at its
    // current settings when it is switched back in.
    if (! isBypassed())
        filter (buffer);

    // Prepares the next block, and lets the getters report the advanced values as soon as
    // process() returns.
    if (designIsStale())
        design();
}

// Each filter works in place on the result of the one before, so the order of the list is the
// order of the signal path.
void StereoFilter::processInSeries (std::initializer_list<StereoFilter*> filters,
                                    juce::AudioBuffer<double>& buffer) noexcept
{
    for (auto* f : filters)
        f->process (buffer);
}

void StereoFilter::processInSeries (StereoFilter* const* filters, int count,
                                    juce::AudioBuffer<double>& buffer) noexcept
{
    for (int f = 0; f < count; ++f)
        filters[f]->process (buffer);
}

//==============================================================================
void StereoFilter::setFrequency (float left, float right) noexcept
{
    // Only the left value is replaced here; setTargets() then copies it to a right value at or
    // below 0. So (0, -1) gives 5 Hz on both channels, while (0, 300) gives 5 and 300.
    setTargets (frequencyParameter, left <= 0.0f ? lowestSetFrequency : left, right);
}

void StereoFilter::setQ (float left, float right) noexcept
{
    // No limit is applied to Q here; valuesToDesign() raises it to minimumQ after modulation.
    setTargets (qParameter, left, right);
}

void StereoFilter::setGain (float left, float right) noexcept
{
    setTargets (gainParameter, left, right);
}

// Modulation is relative: the set value is multiplied by 1 + modulation, so 0 leaves it alone and
// 0.5 raises 1000 Hz to 1500 Hz.
void StereoFilter::setFrequencyModulation (float left, float right) noexcept
{
    setModulationTargets (frequencyParameter, left, right);
}

void StereoFilter::setQModulation (float left, float right) noexcept
{
    setModulationTargets (qParameter, left, right);
}

void StereoFilter::setGainModulation (float left, float right) noexcept
{
    setModulationTargets (gainParameter, left, right);
}

// Like the other getters, returns what the current design uses, after ramp, modulation and limits.
// Right after a setter call it still gives the old value.
float StereoFilter::getFrequency (int channel) const noexcept
{
    return effective[frequencyParameter][(size_t) channelIndex (channel)].load (std::memory_order_relaxed);
}

float StereoFilter::getQ (int channel) const noexcept
{
    return effective[qParameter][(size_t) channelIndex (channel)].load (std::memory_order_relaxed);
}

float StereoFilter::getGain (int channel) const noexcept
{
    return effective[gainParameter][(size_t) channelIndex (channel)].load (std::memory_order_relaxed);
}

void StereoFilter::setBypassed (bool shouldBeBypassed) noexcept
{
    bypassed.store (shouldBeBypassed, std::memory_order_relaxed);
}

// Affects modulation only: valuesToDesign() reads the modulation ramp's current value when this is
// on and its target when it is off. The set values follow their ramps either way.
void StereoFilter::setSmoothing (bool shouldSmooth) noexcept
{
    smoothing.store (shouldSmooth, std::memory_order_relaxed);
}

// Only raises a flag; the next process() clears it and makes the design.
void StereoFilter::updateCoefficients() noexcept
{
    redesignRequested.store (true, std::memory_order_relaxed);
}

void StereoFilter::resetSmoothing()
{
    for (size_t p = 0; p < numParameters; ++p)
        for (size_t c = 0; c < 2; ++c)
        {
            // The effective value already includes modulation, so it becomes the new set value
            // while modulation drops to 0. With 100 Hz and modulation 0.5 the effective value is
            // 150; afterwards the ramp holds 150 with a factor of 1, and the frequency does not
            // jump.
            const auto value = effective[p][c].load();
            ramps[p][c].reset (setup.sampleRate, (double) parameterRampSeconds);
            ramps[p][c].setCurrentAndTargetValue (value);
            targets[p][c].store (value);

            modulationRamps[p][c].reset (setup.sampleRate, modulationRampSeconds);
            modulationRamps[p][c].setCurrentAndTargetValue (0.0);
            modulationTargets[p][c].store (0.0);
        }
}

// True when another process() would leave the coefficients as they are. The stored targets are
// compared with the ramps' targets too, because a setter call reaches a ramp only in the next
// process(). A design that keeps failing stays stale, so the filter does not count as settled.
bool StereoFilter::isSettled() const noexcept
{
    for (size_t p = 0; p < numParameters; ++p)
        for (size_t c = 0; c < 2; ++c)
            if (ramps[p][c].isSmoothing() || modulationRamps[p][c].isSmoothing() ||
                targets[p][c].load (std::memory_order_relaxed) != ramps[p][c].getTargetValue() ||
                modulationTargets[p][c].load (std::memory_order_relaxed) !=
                    modulationRamps[p][c].getTargetValue())
                return false;

    return ! redesignRequested.load (std::memory_order_relaxed) && ! designIsStale();
}

//==============================================================================
void StereoFilter::setTargets (Parameter parameter, float left, float right) noexcept
{
    // Comes before the finite checks, so with a NaN on the left and -1 on the right both channels
    // keep their old targets.
    if (right <= 0.0f)
        right = left;

    auto& pair = targets[(size_t) parameter];

    // A NaN or infinity is dropped for its own channel only, and the earlier target stays. Once in
    // a ramp it would spread into every later value.
    if (std::isfinite (left))
        pair[0].store (left, std::memory_order_relaxed);
    if (std::isfinite (right))
        pair[1].store (right, std::memory_order_relaxed);
}

void StereoFilter::setModulationTargets (Parameter parameter, float left, float right) noexcept
{
    if (right <= 0.0f)
        right = left;

    auto& pair = modulationTargets[(size_t) parameter];

    if (std::isfinite (left))
        pair[0].store ((double) left, std::memory_order_relaxed);
    if (std::isfinite (right))
        pair[1].store ((double) right, std::memory_order_relaxed);
}

// The setters write only the atomic targets; the ramps are changed from process() and
// resetSmoothing(). This is where the two meet, once per block.
void StereoFilter::applyTargets() noexcept
{
    // An unchanged target leaves its ramp alone; a new one restarts it from the current value.
    for (size_t p = 0; p < numParameters; ++p)
        for (size_t c = 0; c < 2; ++c)
        {
            ramps[p][c].setTargetValue (targets[p][c].load (std::memory_order_relaxed));
            modulationRamps[p][c].setTargetValue (modulationTargets[p][c].load (std::memory_order_relaxed));
        }
}

void StereoFilter::advanceRamps() noexcept
{
    // The step count depends on the sample rate and not on the block length, so a ramp takes a
    // number of process() calls, not a fixed time: smaller blocks finish it sooner. At least one
    // step is taken, so a product below 1 cannot stall the ramp.
    const auto parameterSteps = (int) juce::jmax (1.0, (double) parameterAdvanceFactor * setup.sampleRate);
    const auto modulationSteps = (int) juce::jmax (1.0, modulationAdvanceFactor * setup.sampleRate);

    for (size_t p = 0; p < numParameters; ++p)
        for (size_t c = 0; c < 2; ++c)
        {
            ramps[p][c].skip (parameterSteps);
            modulationRamps[p][c].skip (modulationSteps);
        }
}

void StereoFilter::filter (juce::AudioBuffer<double>& buffer) noexcept
{
    // Channels past the second pass through unfiltered. A mono buffer uses only the left filter,
    // although both channels are still designed.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), 2);

    for (int c = 0; c < numChannels; ++c)
    {
        if (type == bandEq)
        {
            // The block refers to the buffer's own samples, so the replacing context writes the
            // result in place.
            auto channelBlock = juce::dsp::AudioBlock<double> (buffer).getSingleChannelBlock ((size_t) c);
            bandFilters[(size_t) c].process (juce::dsp::ProcessContextReplacing<double> (channelBlock));
        }
        else
        {
            sections[(size_t) c].process (buffer.getWritePointer (c), buffer.getNumSamples());
        }
    }
}

//==============================================================================
StereoFilter::Values StereoFilter::valuesToDesign (int channel) const noexcept
{
    const auto c = (size_t) channel;
    const auto useRamps = isSmoothing();

    // Gives the factor applied to the set value, not an amount to add.
    const auto modulation = [&] (Parameter p)
    {
        const auto& ramp = modulationRamps[(size_t) p][c];
        return 1.0 + (useRamps ? ramp.getCurrentValue() : ramp.getTargetValue());
    };

    auto frequency =
        modulation (frequencyParameter) * (double) ramps[frequencyParameter][c].getCurrentValue();
    // Only the top is limited. Modulation below -1 makes the frequency negative, for example 1000
    // * (1 - 1.5) = -500, and designChannel() turns that down.
    frequency = juce::jmin (frequency, nyquistGuard * setup.sampleRate);

    // Rounded to float because the effective values are floats: designIsStale() compares exactly,
    // and extra digits would make it report a change every block.
    const auto q = (float) (modulation (qParameter) * (double) ramps[qParameter][c].getCurrentValue());
    const auto gain =
        (float) (modulation (gainParameter) * (double) ramps[gainParameter][c].getCurrentValue());

    // Q and gain at or below 0 have no valid design.
    return { (float) frequency, q > minimumQ ? q : minimumQ, gain > minimumGain ? gain : minimumGain };
}

StereoFilter::Values StereoFilter::designedValues (int channel) const noexcept
{
    return { getFrequency (channel), getQ (channel), getGain (channel) };
}

// Exact comparison works because both sides come from valuesToDesign() as floats. After a failed
// design the values still differ, which is what brings about the retry.
bool StereoFilter::designIsStale() const noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        const auto wanted = valuesToDesign (c);
        const auto designed = designedValues (c);

        if (wanted.frequency != designed.frequency || wanted.q != designed.q || wanted.gain != designed.gain)
            return true;
    }

    return false;
}

void StereoFilter::design() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        const auto values = valuesToDesign (c);

        // A design that cannot be made keeps the previous one, and is tried again next block.
        if (! designChannel (c, values))
            continue;

        // Stored only after the design was accepted, so the getters and designIsStale() never take
        // a refused value for the current one.
        effective[frequencyParameter][(size_t) c].store (values.frequency, std::memory_order_relaxed);
        effective[qParameter][(size_t) c].store (values.q, std::memory_order_relaxed);
        effective[gainParameter][(size_t) c].store (values.gain, std::memory_order_relaxed);
    }
}

bool StereoFilter::designChannel (int channel, Values values) noexcept
{
    const auto f = (double) values.frequency, q = (double) values.q, g = (double) values.gain;

    // Written as a negation so that a NaN frequency fails as well. Q and gain can be infinite here
    // when the product with the modulation overflows a float.
    if (! (f > 0.0) || ! std::isfinite (f) || ! std::isfinite (q) || ! std::isfinite (g))
        return false;

    const auto fs = setup.sampleRate;
    auto& section = sections[(size_t) channel];

    switch (type)
    {
        // The first-order designs use neither Q nor gain, so a change of those redesigns to the
        // same coefficients.
        case firstOrderLowPass:
            return section.setCoefficients (Designs::makeFirstOrderLowPass (fs, f));
        case lowPass:
            return section.setCoefficients (Designs::makeLowPass (fs, f, q));
        case firstOrderHighPass:
            return section.setCoefficients (Designs::makeFirstOrderHighPass (fs, f));
        case highPass:
            return section.setCoefficients (Designs::makeHighPass (fs, f, q));
        case peak:
            return section.setCoefficients (Designs::makePeakFilter (fs, f, q, g));
        case bandPass:
            return section.setCoefficients (Designs::makeBandPass (fs, f, q));
        case bandEq:
            return designBandEq (channel, values);
        case lowShelf:
            return section.setCoefficients (Designs::makeLowShelf (fs, f, q, g));
        case highShelf:
            return section.setCoefficients (Designs::makeHighShelf (fs, f, q, g));
        // Reports success without touching the section, so the values count as designed and are
        // not tried again each block.
        default:
            return true;
    }
}

bool StereoFilter::designBandEq (int channel, Values values) noexcept
{
    auto& band = bandFilters[(size_t) channel];

    // The limits apply to the band filter alone. The effective values keep the unlimited numbers,
    // so getQ() can report 0.707 while the band runs with a Q of 1.
    const auto frequency =
        juce::jlimit (band.getLowestFrequency(), band.getHighestFrequency(), (double) values.frequency);
    // Bandwidth is the inverse of Q, and with Q held to 1 to 5 it runs from 1.0 down to 0.2; a Q
    // of 4 gives 0.25.
    const auto bandwidth = 1.0 / (double) juce::jlimit (1.0f, 5.0f, values.q);
    const auto gain = juce::jlimit (0.01, 5.0, (double) values.gain);

    // Compares the limited values, so a move wholly outside the limits, such as Q from 6 to 8,
    // costs no update.
    if (frequency != band.getFrequency() || bandwidth != band.getBandwidth() || gain != band.getGain())
    {
        band.setFrequency (frequency);
        band.setBandwidth (bandwidth);
        band.setGain (gain);
        band.updateCoefficients();
    }

    return true;
}

// Filter f works only on buffer f. The pairs are run one after another, with the same result as
// separate process() calls.
void StereoFilter::processSideBySide (StereoFilter* const* filters, juce::AudioBuffer<double>* const* buffers,
                                      int count) noexcept
{
    for (int f = 0; f < count; ++f)
        filters[f]->process (*buffers[f]);
}

void StereoFilter::processSideBySide (StereoFilter* const* filters,
                                      const juce::AudioBuffer<double>* const* inputs,
                                      juce::AudioBuffer<double>* const* outputs, int count) noexcept
{
    for (int f = 0; f < count; ++f)
    {
        auto& output = *outputs[f];
        // Without an input, or when it is the output itself, the output already holds the signal
        // and is filtered in place. Otherwise the input needs at least as many channels and
        // samples as the output, whose size governs the copy.
        const auto* input = inputs != nullptr ? inputs[f] : nullptr;
        if (input != nullptr && input != &output)
            for (int ch = 0; ch < output.getNumChannels(); ++ch)
                output.copyFrom (ch, 0, *input, ch, 0, output.getNumSamples());
        filters[f]->process (output);
    }
}
