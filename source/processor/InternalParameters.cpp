#include "PluginProcessor.h"

#include <iterator>

namespace
{
constexpr int parametersPerBand = 13;
constexpr int firstNonBandParameter = 65;

// Band entries 6 to 9 arrive in the order release, attack, knee, ratio; the bands take them
// as attack, release, ratio, knee.
int bandEntryFor (int entry)
{
    switch (entry)
    {
        case 6:
            return 7;
        case 7:
            return 6;
        case 8:
            return 9;
        case 9:
            return 8;
        default:
            return entry;
    }
}
} // namespace

void PluginProcessor::setInternalParameter (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, numInternalParameters))
        return;

    if (index < firstNonBandParameter)
    {
        internalParams[(size_t) index].exchange (value);
        const auto entry = index % parametersPerBand;

        if (entry == 0)
            updateLatency();

        bands[index / parametersPerBand].setParameter (bandEntryFor (entry), value);
        return;
    }

    if (index == 78)
    {
        widenerAmountSent.exchange (value);
        applyWidenerAmount (value);
        return;
    }

    internalParams[(size_t) index].exchange (value);

    switch (index)
    {
        case 65:
            slowModulator.wowPercent = slowModulatorDepth (value, effectiveWow.load(), 2.8f, true);
            slowModulator.updateRates();
            break;

        case 66:
            slowModulator.flutterPercent = slowModulatorDepth (value, effectiveFlutter.load(), 3.0f, false);
            slowModulator.updateRates();
            break;

        case 69:
            if (value == 3.0f)
            {
                filterModeLevelDb = (double) -89.9f;
                filterModeSaturator->setDrive ((float) (filterModeDrive / (double) 1.618f));
            }
            else if (value == 4.0f)
            {
                filterModeSaturator->setDrive ((float) filterModeDrive);
                filterModeLevelDb = (double) -91.9f;
            }
            break;

        case 70:
        {
            const auto biasFactor =
                highBiasOn.load() != 0.0f ? dbToGain (std::abs (effectiveHighBias.load())) : 1.0f;
            const auto drive = juce::jlimit (0.001f, 100.0f, biasFactor * value / 100.0f);
            engineBlock.setParameter (35, drive);
            break;
        }

        case 71:
            for (auto& filter : toneGroupFilters)
                filter->setBypassed (value == 0.0f);
            updateToneSections (0.0f, -1.0f);
            break;

        case 72:
        case 73:
            updateToneSections (0.0f, -1.0f);
            break;

        case 75:
            bwLimiter->thresholdDb = (double) value;
            bwLimiter->update();
            break;

        case 76:
            bwLimiter->releaseMs = (double) value;
            bwLimiter->update();
            break;

        case 77:
            driveStages.setDrive (value / 100.0f);
            break;

        default:
            break;
    }
}

// Slot 78 holds the amount as the chain uses it: what the tracker sent, scaled down for the
// narrower "Widener" settings.
void PluginProcessor::applyWidenerAmount (float value)
{
    const auto setting = widener.load();

    if (setting == 2.0f)
        internalParams[78].exchange (value);
    else if (setting == 1.0f)
        internalParams[78].exchange (value / 1.618034f);
    else if (setting == 0.0f)
        internalParams[78].exchange (value / 2.618034f);
}

// The slow modulator's depth grows with the user's Wow or Flutter above the reference setting
// and falls to 0 below it; with Lo-fi on a random factor roughens it (all of the wow depth, only
// the added part of the flutter depth).
float PluginProcessor::slowModulatorDepth (float value, float effective, float growth, bool randomScalesAll)
{
    const auto reference = modulationReferencePercent;
    const auto above =
        effective >= reference ? (effective - reference) * 100.0f / (100.0f - reference) : 0.0f;
    const auto loFi = loFiOn.load() != 0.0f;
    const auto roughness = loFi ? (double) randomPercent (100.0) * 0.618 + 1.0 : 1.0;

    float depth;
    if (randomScalesAll)
    {
        depth = value * growth * above / 100.0f + value;
        if (loFi)
            depth = (float) (roughness * (double) depth);
    }
    else if (! loFi)
    {
        depth = value * growth * above / 100.0f + value;
    }
    else
    {
        depth = (float) (roughness * (double) (growth * above / 100.0f) * (double) value + (double) value);
    }

    if (reference > effective)
        depth = depth * effective / reference;

    return depth;
}

// A fresh draw in [0, maxPercent / 100), from this processor's own generator.
float PluginProcessor::randomPercent (double maxPercent)
{
    return (float) (maxPercent * ((double) randomGenerator.nextInt (10000) / 10000.0) / 100.0);
}

// Re-applies an internal parameter with the value last sent, so that a control whose effect
// goes through it is heard at once rather than at the tracker's next change.
void PluginProcessor::reapplyInternalParameter (int index)
{
    if (index == 78)
        applyWidenerAmount (widenerAmountSent.load());
    else
        setInternalParameter (index, internalParams[(size_t) index].load());
}

namespace
{
// The internal parameters a control change applies again, one bit each.
constexpr int reappliedIndices[] = { 65, 66, 70, 78 };

int reapplyBit (int index)
{
    for (int i = 0; i < (int) std::size (reappliedIndices); ++i)
        if (reappliedIndices[i] == index)
            return 1 << i;
    return 0;
}
} // namespace

// Any thread may ask; the audio thread, which owns the targets, applies it at its next block.
void PluginProcessor::requestReapply (int index)
{
    pendingReapplies.fetch_or (reapplyBit (index));
}

void PluginProcessor::applyPendingReapplies()
{
    if (pendingReapplies.load (std::memory_order_relaxed) == 0)
        return;

    const auto pending = pendingReapplies.exchange (0);

    for (const auto index : reappliedIndices)
        if ((pending & reapplyBit (index)) != 0)
            reapplyInternalParameter (index);
}
