/*
 * Runs a two-channel IIR filter whose frequency, Q and gain are smoothed block by block. Setters
 * store targets in atomics and raise settingsChanged; beginBlock hands them to the ramps,
 * redesigns what is stale and advances the ramps, and endBlock redesigns for where the ramps now
 * stand, ready for the next block. The static methods run several filters in one pass and keep
 * that same bracket around each filter. effective holds the values of the present design, and
 * comparing it with the ramps shows whether a channel is stale.
 */
#include "StereoFilter.h"

#include <cmath>

namespace
{
using Designs = juce::dsp::IIR::ArrayCoefficients<double>;

constexpr float initialFrequency = 100.0f, initialQ = 0.707f, initialGain = 1.0f;
constexpr float lowestSetFrequency = 5.0f;

struct FilterList
{
    StereoFilter* const* first;
    int count;
    StereoFilter* const* begin() const noexcept { return first; }
    StereoFilter* const* end() const noexcept { return first + count; }
};

int channelIndex (int channel) noexcept
{
    // Any channel number other than 1 reads the left values, so the getters cannot index past the
    // pair.
    return channel == 1 ? 1 : 0;
}
} // namespace

StereoFilter::StereoFilter (int filterType)
    : type (filterType)
{
    // effective has to be filled before resetSmoothing, which copies the ramps' values and targets
    // from it.
    const float initialValues[] = { initialFrequency, initialQ, initialGain };

    for (int p = 0; p < numParameters; ++p)
        for (int c = 0; c < 2; ++c)
        {
            effective[(size_t) p][(size_t) c].store (initialValues[p]);
            targets[(size_t) p][(size_t) c].store (initialValues[p]);
            modulationTargets[(size_t) p][(size_t) c].store (0.0);
        }

    resetSmoothing();
}

void StereoFilter::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;

    for (auto& band : bandFilters)
        band.prepare (setup);

    // Must come before design(): it gives the ramps the new rate and puts them at the values
    // design() reads.
    resetSmoothing();

    for (auto& section : sections)
        section.reset();

    // A pending request is dropped because design() makes both channels anew on the next line.
    redesignRequested.store (false);
    design();

    for (auto& section : sections)
        section.reset();
}

void StereoFilter::process (juce::AudioBuffer<double>& buffer) noexcept
{
    // The block bracket runs for a bypassed filter too, so its ramps and design keep following the
    // settings and it comes back with current coefficients.
    beginBlock();

    if (! isBypassed())
        filter (buffer);

    endBlock();
}

void StereoFilter::processInSeries (std::initializer_list<StereoFilter*> filters,
                                    juce::AudioBuffer<double>& buffer) noexcept
{
    processInSeries (filters.begin(), (int) filters.size(), buffer);
}

void StereoFilter::processInSeries (StereoFilter* const* filterList, int count,
                                    juce::AudioBuffer<double>& buffer) noexcept
{
    // The stage arrays below have this many places. A longer list, or a buffer without a right
    // channel, goes through process() filter by filter instead, which does its own beginBlock and
    // endBlock.
    constexpr int maximumStages = maximumInSeries;
    const FilterList filters { filterList, juce::jmax (0, count) };

    if (buffer.getNumChannels() < 2 || count > maximumStages)
    {
        for (auto* f : filters)
            f->process (buffer);
        return;
    }

    // Any redesign due at the start of the block is done here, before a section runs.
    for (auto* f : filters)
        f->beginBlock();

    IirSection* lefts[maximumStages] {};
    IirSection* rights[maximumStages] {};
    auto numStages = 0;
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    const auto numSamples = buffer.getNumSamples();

    const auto runStages = [&]
    {
        IirSection::processPairsInSeries (lefts, rights, numStages, left, right, numSamples);
        numStages = 0;
    };

    for (auto* f : filters)
    {
        if (f->isBypassed())
            continue;

        // A band EQ does not run on an IirSection, so the stages gathered so far are run first to
        // keep the order. For low-pass, band EQ, high-pass, the low-pass runs here, then the band
        // EQ, and the high-pass in the last runStages().
        if (f->type == bandEq)
        {
            runStages();
            f->filter (buffer);
            continue;
        }

        lefts[numStages] = &f->sections[0];
        rights[numStages] = &f->sections[1];
        ++numStages;
    }

    // Runs the stages gathered since the last band EQ, or the whole list if there was none.
    runStages();

    for (auto* f : filters)
        f->endBlock();
}

// For each filter, rightActive tells whether the right channel carried signal on the way into it.
// The quick path gets this from the sections during a single pass, the other by measuring the
// buffer before each filter. rightActive needs room for count entries.
void StereoFilter::processInSeriesNotingRight (StereoFilter* const* filters, int count,
                                               juce::AudioBuffer<double>& buffer, bool* rightActive) noexcept
{
    constexpr int maximumStages = 8;
    const auto numSamples = buffer.getNumSamples();

    for (int f = 0; f < count; ++f)
        filters[f]->beginBlock();

    IirSection* lefts[maximumStages] {};
    IirSection* rights[maximumStages] {};
    int filterOf[maximumStages] {};
    auto numStages = 0;
    auto together = buffer.getNumChannels() >= 2 && count <= maximumStages;

    // The loop ends at the first filter that cannot join. Nothing has been filtered by then, so
    // the stages gathered are simply left unused and the other path starts from an untouched
    // buffer.
    for (int f = 0; f < count && together; ++f)
    {
        auto* filter = filters[f];
        if (filter->isBypassed())
            continue;

        // The orders are read after beginBlock, which may have set new coefficients.
        together = filter->type != bandEq && filter->sections[0].getOrder() == 2 &&
                   filter->sections[1].getOrder() == 2;
        lefts[numStages] = &filter->sections[0];
        rights[numStages] = &filter->sections[1];
        filterOf[numStages++] = f;
    }

    if (together)
    {
        // One entry more than there are stages: the last one used describes what leaves the final
        // stage.
        bool noted[maximumStages + 1] {};
        IirSection::processSecondOrderPairsInSeriesNotingRight (
            lefts, rights, numStages, buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples,
            noted);

        // A bypassed filter sees what the next one run sees, or what leaves them all.
        for (int f = count - 1, stage = numStages; f >= 0; --f)
        {
            // With three filters and the middle one bypassed, filterOf is 0, 2 and numStages is 2.
            // Filter 2 steps back to noted[1], filter 1 matches no stage and shares noted[1], and
            // filter 0 steps back to noted[0].
            if (stage > 0 && filterOf[stage - 1] == f)
                --stage;
            rightActive[f] = noted[stage];
        }
    }
    else
    {
        for (int f = 0; f < count; ++f)
        {
            // Measured before the filter runs, so it describes the filter's input. A bypassed
            // filter is measured as well.
            rightActive[f] = buffer.getNumChannels() >= 2 && buffer.getMagnitude (1, 0, numSamples) > 0.0;
            if (! filters[f]->isBypassed())
                filters[f]->filter (buffer);
        }
    }

    for (int f = 0; f < count; ++f)
        filters[f]->endBlock();
}

// Chains that fit are only gathered in the loop and run together after it, while the others run at
// once. Chains must therefore not depend on each other's output, and a filter may appear only
// once, or its ramps would advance twice in a block.
void StereoFilter::processChainsSideBySide (StereoFilter* const* firstStages,
                                            StereoFilter* const* secondStages,
                                            juce::AudioBuffer<double>* const* buffers, int numChains) noexcept
{
    IirSection::Chain chains[IirSection::maximumChainsSideBySide] {};
    StereoFilter* joined[2 * IirSection::maximumChainsSideBySide] {};
    // A length of -1 means that no chain has joined yet. The first to join sets it: with blocks of
    // 256, 128 and 256 samples, the first and third chains run together and the second alone.
    auto count = 0, length = -1;

    for (int c = 0; c < numChains; ++c)
    {
        auto* first = firstStages[c];
        auto* second = secondStages[c];
        auto& buffer = *buffers[c];

        const auto fits = count < IirSection::maximumChainsSideBySide && buffer.getNumChannels() >= 2 &&
                          ! first->isBypassed() && ! second->isBypassed() && first->type != bandEq &&
                          second->type != bandEq && (length < 0 || buffer.getNumSamples() == length);

        if (! fits)
        {
            processInSeries ({ first, second }, buffer);
            continue;
        }

        // Begun only for chains that join, since processInSeries does this itself for the others.
        first->beginBlock();
        second->beginBlock();
        chains[count] = { { &first->sections[0], &second->sections[0] },
                          { &first->sections[1], &second->sections[1] },
                          buffer.getWritePointer (0),
                          buffer.getWritePointer (1) };
        // Each chain takes two neighbouring places, so chain 1 fills 2 and 3, and the loop at the
        // end reaches both stages of every joined chain.
        joined[2 * count] = first;
        joined[2 * count + 1] = second;
        length = buffer.getNumSamples();
        ++count;
    }

    IirSection::processChainsSideBySide (chains, count, length);

    for (int f = 0; f < 2 * count; ++f)
        joined[f]->endBlock();
}

// The result is kept in quietBlock because endBlock has to take the same branch, even if a setting
// arrives while the block is being filtered.
void StereoFilter::beginBlock() noexcept
{
    // Once settled, a filter whose settings did not move has nothing to ramp or redesign.
    quietBlock = settled && ! settingsChanged.load (std::memory_order_relaxed);

    if (quietBlock)
        return;

    // Cleared before the targets are read: a setting made from here on is seen next block.
    settingsChanged.exchange (false, std::memory_order_acquire);
    applyTargets();

    // Settings that act at once (modulation without smoothing) reach this block already.
    if (redesignRequested.exchange (false, std::memory_order_relaxed) || designIsStale())
        redesignWhereMoved();

    // Advanced after the design check, so a smoothed change starts to sound in the next block:
    // endBlock finds the design stale against the new ramp values and renews it.
    advanceRamps();
}

void StereoFilter::endBlock() noexcept
{
    if (quietBlock)
        return;

    if (designIsStale())
        redesignWhereMoved();

    // A design that failed is still stale here, so the filter stays unsettled and the next block
    // tries again.
    settled = ! rampsMoving() && ! designIsStale();
}

//==============================================================================
void StereoFilter::setFrequency (float left, float right) noexcept
{
    // Only the left value is raised here, as setTargets copies it to a right value of 0 or less:
    // (0, 0) becomes 5 Hz on both sides, and (1000, 0) becomes 1000 Hz on both.
    setTargets (frequencyParameter, left <= 0.0f ? lowestSetFrequency : left, right);
}

void StereoFilter::setQ (float left, float right) noexcept
{
    setTargets (qParameter, left, right);
}

void StereoFilter::setGain (float left, float right) noexcept
{
    setTargets (gainParameter, left, right);
}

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

// The value of the present design, with modulation and limits applied, not the target last set.
// During a ramp it moves from block to block.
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
    // Needs no settingsMoved(): the flag is read directly in each block and changes neither ramps
    // nor design.
    bypassed.store (shouldBeBypassed, std::memory_order_relaxed);
}

void StereoFilter::setSmoothing (bool shouldSmooth) noexcept
{
    smoothing.store (shouldSmooth, std::memory_order_relaxed);
    settingsMoved();
}

void StereoFilter::updateCoefficients() noexcept
{
    // Stored before settingsMoved(), whose release makes the request visible to the block that
    // sees the change.
    redesignRequested.store (true, std::memory_order_relaxed);
    settingsMoved();
}

// Makes the designed values the new resting point. Targets that have not reached a design yet are
// overwritten, so settings meant to last have to be made after this call.
void StereoFilter::resetSmoothing()
{
    settled = false;

    for (size_t p = 0; p < numParameters; ++p)
        for (size_t c = 0; c < 2; ++c)
        {
            const auto value = effective[p][c].load();
            ramps[p][c].reset (setup.sampleRate, (double) parameterRampSeconds);
            ramps[p][c].setCurrentAndTargetValue (value);
            targets[p][c].store (value);

            modulationRamps[p][c].reset (setup.sampleRate, modulationRampSeconds);
            // Modulation restarts at 0 because the designed values already include it. A 100 Hz
            // setting with an offset of 0.5 is designed at 150 Hz, and keeping the offset would
            // raise that to 225 Hz.
            modulationRamps[p][c].setCurrentAndTargetValue (0.0);
            modulationTargets[p][c].store (0.0);
        }
}

// Stricter than the settled member: it also compares the stored targets with those of the ramps,
// so a setting counts as soon as it is made, before a block has picked it up.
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
    // A right value of 0 or less stands for the same value as the left.
    if (right <= 0.0f)
        right = left;

    auto& pair = targets[(size_t) parameter];

    // An infinite or NaN value leaves that side's previous target in place, and the other side is
    // still set.
    if (std::isfinite (left))
        pair[0].store (left, std::memory_order_relaxed);
    if (std::isfinite (right))
        pair[1].store (right, std::memory_order_relaxed);

    settingsMoved();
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

    settingsMoved();
}

void StereoFilter::settingsMoved() noexcept
{
    // Releases the targets stored before it to the audio thread's acquire.
    settingsChanged.store (true, std::memory_order_release);
}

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
    // The step count follows from the sample rate and not from the block length, so a ramp moves
    // on equally far for a short block and a long one. At least one step is taken, as a count
    // truncated to 0 would keep a ramp moving forever and the filter unsettled.
    const auto parameterSteps = (int) juce::jmax (1.0, (double) parameterAdvanceFactor * setup.sampleRate);
    const auto modulationSteps = (int) juce::jmax (1.0, modulationAdvanceFactor * setup.sampleRate);

    for (size_t p = 0; p < numParameters; ++p)
        for (size_t c = 0; c < 2; ++c)
        {
            ramps[p][c].skip (parameterSteps);
            modulationRamps[p][c].skip (modulationSteps);
        }
}

bool StereoFilter::rampsMoving() const noexcept
{
    for (size_t p = 0; p < numParameters; ++p)
        for (size_t c = 0; c < 2; ++c)
            if (ramps[p][c].isSmoothing() || modulationRamps[p][c].isSmoothing())
                return true;

    return false;
}

// Does not touch ramps or design, so callers put it between beginBlock and endBlock. A mono buffer
// uses only the left filter and leaves the right one's state as it was; channels past the second
// are not filtered.
void StereoFilter::filter (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() >= 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);

        if (type == bandEq)
            BandEqFilter::processPair (bandFilters[0], left, bandFilters[1], right, numSamples);
        else
            IirSection::processPair (sections[0], left, sections[1], right, numSamples);
    }
    else if (buffer.getNumChannels() == 1)
    {
        if (type == bandEq)
        {
            auto channelBlock = juce::dsp::AudioBlock<double> (buffer).getSingleChannelBlock (0);
            bandFilters[0].process (juce::dsp::ProcessContextReplacing<double> (channelBlock));
        }
        else
        {
            sections[0].process (buffer.getWritePointer (0), numSamples);
        }
    }
}

//==============================================================================
StereoFilter::Values StereoFilter::valuesToDesign (int channel) const noexcept
{
    const auto c = (size_t) channel;
    // This choice concerns modulation only. Without smoothing its target counts at once, which
    // makes the design stale within beginBlock, while the parameters themselves still follow their
    // ramps.
    const auto useRamps = isSmoothing();

    const auto modulation = [&] (Parameter p)
    {
        const auto& ramp = modulationRamps[(size_t) p][c];
        // The offset becomes a factor around 1: 0.25 turns 1000 Hz into 1250 Hz, and 0 leaves the
        // setting as it is.
        return 1.0 + (useRamps ? ramp.getCurrentValue() : ramp.getTargetValue());
    };

    auto frequency =
        modulation (frequencyParameter) * (double) ramps[frequencyParameter][c].getCurrentValue();
    // Only the top is limited here. An offset of -1 or less takes the frequency to 0 or below,
    // which designChannel refuses, so the previous design stays.
    frequency = juce::jmin (frequency, nyquistGuard * setup.sampleRate);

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

bool StereoFilter::designIsStale() const noexcept
{
    return channelIsStale (0) || channelIsStale (1);
}

bool StereoFilter::channelIsStale (int channel) const noexcept
{
    const auto wanted = valuesToDesign (channel);
    const auto designed = designedValues (channel);
    // Exact comparison works because designAndKeep stores the very values valuesToDesign returned;
    // a tolerance would leave small moves undesigned.
    return wanted.frequency != designed.frequency || wanted.q != designed.q || wanted.gain != designed.gain;
}

void StereoFilter::design() noexcept
{
    designedSincePrepare = true;

    for (int c = 0; c < 2; ++c)
        designAndKeep (c);
}

// A design depends on nothing but the values, the type and the rate, so a channel whose values
// are those of its present design keeps it.
void StereoFilter::redesignWhereMoved() noexcept
{
    // Before the first design, effective already holds the constructor's values and matches the
    // ramps, so the stale test alone would leave the channels without coefficients.
    if (! designedSincePrepare)
    {
        design();
        return;
    }

    for (int c = 0; c < 2; ++c)
        if (channelIsStale (c))
            designAndKeep (c);
}

void StereoFilter::designAndKeep (int channel) noexcept
{
    const auto values = valuesToDesign (channel);

    // A design that cannot be made keeps the previous one, and is tried again next block.
    if (! designChannel (channel, values))
        return;

    // Stored only after the design succeeded. Storing earlier would make a failed design look
    // current and end the retries.
    effective[frequencyParameter][(size_t) channel].store (values.frequency, std::memory_order_relaxed);
    effective[qParameter][(size_t) channel].store (values.q, std::memory_order_relaxed);
    effective[gainParameter][(size_t) channel].store (values.gain, std::memory_order_relaxed);
}

bool StereoFilter::designChannel (int channel, Values values) noexcept
{
    const auto f = (double) values.frequency, q = (double) values.q, g = (double) values.gain;

    // Written as a negated comparison so that a NaN frequency is refused too.
    if (! (f > 0.0) || ! std::isfinite (f) || ! std::isfinite (q) || ! std::isfinite (g))
        return false;

    const auto fs = setup.sampleRate;
    auto& section = sections[(size_t) channel];

    // The first-order types use neither Q nor gain, and the low, high and band-pass types no gain.
    // A change of an unused value still marks the channel stale and leads to a design with the
    // same result.
    switch (type)
    {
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
        default:
            // An unknown type counts as designed, so the values are kept and the filter can
            // settle, with the section's coefficients left alone.
            return true;
    }
}

// The limits apply to the band alone, while designAndKeep keeps the unlimited values in effective.
// Storing the limited ones there would make a Q of 10 differ from its design in every block.
bool StereoFilter::designBandEq (int channel, Values values) noexcept
{
    auto& band = bandFilters[(size_t) channel];

    const auto frequency =
        juce::jlimit (band.getLowestFrequency(), band.getHighestFrequency(), (double) values.frequency);
    // Q is held to 1 to 5, so the bandwidth runs from 1 down to 0.2; the initial Q of 0.707 gives
    // 1.
    const auto bandwidth = 1.0 / (double) juce::jlimit (1.0f, 5.0f, values.q);
    const auto gain = juce::jlimit (0.01, 5.0, (double) values.gain);

    // Moves beyond a limit cost no new coefficients: Q going from 6 to 8 gives 0.2 both times.
    if (frequency != band.getFrequency() || bandwidth != band.getBandwidth() || gain != band.getGain())
    {
        band.setFrequency (frequency);
        band.setBandwidth (bandwidth);
        band.setGain (gain);
        band.updateCoefficients();
    }

    return true;
}

void StereoFilter::processSideBySide (StereoFilter* const* filters, juce::AudioBuffer<double>* const* buffers,
                                      int count) noexcept
{
    processSideBySide (filters, nullptr, buffers, count);
}

void StereoFilter::processSideBySide (StereoFilter* const* filters,
                                      const juce::AudioBuffer<double>* const* inputs,
                                      juce::AudioBuffer<double>* const* outputs, int count) noexcept
{
    const auto inputOf = [&] (int f) -> const juce::AudioBuffer<double>*
    {
        const auto* input = inputs != nullptr ? inputs[f] : nullptr;
        // An input that is the output buffer itself counts as none, since the filter then works in
        // place.
        return input == outputs[f] ? nullptr : input;
    };

    const auto fits = [&] (int f, int length)
    {
        const auto& buffer = *outputs[f];
        return buffer.getNumChannels() >= 2 && ! filters[f]->isBypassed() && filters[f]->type != bandEq &&
               (length < 0 || buffer.getNumSamples() == length);
    };

    auto fed = false, allFit = count <= IirSection::maximumPairsSideBySide;
    for (int f = 0; f < count; ++f)
    {
        fed = fed || inputOf (f) != nullptr;
        // Every filter is measured against the first output's length, so allFit also means that
        // all blocks are equally long.
        allFit = allFit && fits (f, outputs[0]->getNumSamples());
    }

    // Filters fed from others run one after another in the given order, where not all of them
    // can join; the sections check the order of those that can.
    if (fed && ! allFit)
    {
        for (int f = 0; f < count; ++f)
        {
            auto& output = *outputs[f];
            // Copied just before its filter runs, so a filter fed from an earlier one's output
            // gets it already filtered. The input needs at least the output's channels and
            // samples.
            if (const auto* input = inputOf (f))
                for (int ch = 0; ch < output.getNumChannels(); ++ch)
                    output.copyFrom (ch, 0, *input, ch, 0, output.getNumSamples());
            filters[f]->process (output);
        }
        return;
    }

    IirSection::Pair pairs[IirSection::maximumPairsSideBySide] {};
    StereoFilter* joined[IirSection::maximumPairsSideBySide] {};
    auto numJoined = 0, length = -1;

    for (int f = 0; f < count; ++f)
    {
        auto* filter = filters[f];
        auto& buffer = *outputs[f];

        // Filters that do not join run here at once, ahead of the joined ones. That order does not
        // matter, because after the branch above a list with any input to copy has all its filters
        // fitting.
        if (numJoined == IirSection::maximumPairsSideBySide || ! fits (f, length))
        {
            filter->process (buffer);
            continue;
        }

        const auto* input = inputOf (f);
        // Begun before its sections join the pass, so they run with the design due for this block.
        filter->beginBlock();
        pairs[numJoined] = { &filter->sections[0],
                             &filter->sections[1],
                             buffer.getWritePointer (0),
                             buffer.getWritePointer (1),
                             input != nullptr ? input->getReadPointer (0) : nullptr,
                             input != nullptr ? input->getReadPointer (1) : nullptr };
        joined[numJoined++] = filter;
        length = buffer.getNumSamples();
    }

    IirSection::processPairsSideBySide (pairs, numJoined, length);

    // Only after the joint pass, since endBlock may set new coefficients that belong to the next
    // block.
    for (int f = 0; f < numJoined; ++f)
        joined[f]->endBlock();
}
