/*
 * Feeds block levels into a short history per meter and hands the highest mean since the last
 * reading to whoever asks, without locks.
 */
#include "PluginProcessor.h"

#include "LevelHistory.h"

namespace
{
constexpr float silenceDb = -100.0f;
} // namespace

void PluginProcessor::prepareMeters (const juce::dsp::ProcessSpec& setup)
{
    // Larger blocks need fewer entries: 1024 samples give 2, 64 samples give 3. The lower bound of
    // 1 avoids a division by zero.
    meterHistoryLength = (int) (2.0 * std::pow (1024.0 / juce::jmax (1u, setup.maximumBlockSize), 0.2));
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
    // A block without channels gives -1 here, which the next line takes as silence.
    source = juce::jmin (source, block.getNumChannels() - 1);
    const auto level = source < 0 ? silenceDb : LevelHistory::blockLevelDb (block, source);

    const auto mean = LevelHistory::push (meterPeakHistory[meter], meterHistoryLength, level);
    if (! mean.has_value())
        return;

    auto& peak = meterPeak[(size_t) meter];
    if (*mean > peak.load (std::memory_order_relaxed))
        peak.store (*mean, std::memory_order_relaxed);

    // Release pairs with the acquire in getPeakLevel: a reader that sees the flag also sees the
    // peak stored before it.
    meterPeakFlag[(size_t) meter].store (true, std::memory_order_release);
}

float PluginProcessor::getPeakLevel (int direction, int channel)
{
    const auto meter = (size_t) ((direction == 0 ? 0 : 2) + (channel == 0 ? 0 : 1));

    if (meterPeakFlag[meter].exchange (false, std::memory_order_acquire))
    {
        // Taking the peak puts the floor back, so the next reading covers only later blocks; until
        // one arrives, the shown value is repeated.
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
