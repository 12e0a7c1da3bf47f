#include "PluginProcessor.h"

namespace
{
constexpr float silenceDb = -100.0f;

float levelInDecibels (double rms)
{
    return rms > 0.0 ? juce::jmax (silenceDb, 20.0f * std::log10 ((float) rms)) : silenceDb;
}
} // namespace

void PluginProcessor::prepareMeters (const juce::dsp::ProcessSpec& spec)
{
    meterHistoryLength = (int) (2.0 * std::pow (1024.0 / juce::jmax (1u, spec.maximumBlockSize), 0.2));
    if (meterHistoryLength < 1)
        meterHistoryLength = 16;

    // The histories start silent: a start at 0 dB would flick the needles up after every
    // preparation, even with no signal at all.
    for (auto& history : meterPeakHistory)
    {
        history.clearQuick();
        history.insertMultiple (0, silenceDb, meterHistoryLength);
    }
}

void PluginProcessor::updatePeakMeter (const juce::AudioBuffer<double>& block, int channel, int meter)
{
    auto source = processSpec.numChannels > 1 ? channel : 0;
    source = juce::jmin (source, block.getNumChannels() - 1);

    const auto rms = source < 0 || block.hasBeenCleared() || block.getNumSamples() == 0
                         ? 0.0
                         : block.getRMSLevel (source, 0, block.getNumSamples());
    const auto level = levelInDecibels (rms);

    auto& history = meterPeakHistory[meter];
    const auto length = juce::jmin (meterHistoryLength, history.size());
    if (length <= 0)
        return;

    auto* entries = history.getRawDataPointer();
    std::move (entries + 1, entries + length, entries);
    entries[length - 1] = level;

    auto sum = 0.0f;
    for (int i = 0; i < length; ++i)
        sum += entries[i];
    const auto mean = sum / (float) meterHistoryLength;

    auto& peak = meterPeak[(size_t) meter];
    if (mean > peak.load (std::memory_order_relaxed))
        peak.store (mean, std::memory_order_relaxed);

    meterPeakFlag[(size_t) meter].store (true, std::memory_order_release);
}

float PluginProcessor::getPeakLevel (int direction, int channel)
{
    const auto meter = (size_t) ((direction == 0 ? 0 : 2) + (channel == 0 ? 0 : 1));

    if (meterPeakFlag[meter].exchange (false, std::memory_order_acquire))
    {
        const auto value = meterPeak[meter].exchange (meterFloorDb, std::memory_order_relaxed);
        meterPeakShown[meter].store (value, std::memory_order_relaxed);
        return (float) value;
    }

    return (float) meterPeakShown[meter].load (std::memory_order_relaxed);
}

double PluginProcessor::getGainReduction() const
{
    return gainReductionShown.load (std::memory_order_relaxed);
}
