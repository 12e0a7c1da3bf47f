#include "PluginProcessor.h"

#include "TapeModelTables.h"

namespace
{
float channelLevelDb (const juce::AudioBuffer<double>& block, int channel)
{
    const auto rms = block.getRMSLevel (channel, 0, block.getNumSamples());
    return rms > 0.0 ? juce::jmax (-100.0f, 20.0f * std::log10 ((float) rms)) : -100.0f;
}

// Between two anchors, formed so that the quieter anchor's value is met exactly at its level.
float interpolate (float louder, float quieter, float f)
{
    return louder > quieter ? (louder - quieter) * f + quieter : quieter - (quieter - louder) * f;
}
} // namespace

void PluginProcessor::updateTapeModelFromLevel (const juce::AudioBuffer<double>& block)
{
    if (block.getNumChannels() < 1 || block.getNumSamples() < 1)
        return;

    if (levelHistoryResetPending.exchange (false))
        juce::FloatVectorOperations::clear (levelHistory.getRawDataPointer(), levelHistory.size());

    auto level = channelLevelDb (block, 0);
    if (block.getNumChannels() > 1)
        level = (level + channelLevelDb (block, 1)) / 2.0f;

    // The history was sized in prepare; it never grows here.
    const auto length = juce::jmin (levelHistoryLength, levelHistory.size());
    if (length < 1)
        return;

    auto* history = levelHistory.getRawDataPointer();
    std::move (history + 1, history + length, history);
    history[length - 1] = level;

    auto sum = 0.0f;
    for (int i = 0; i < length; ++i)
        sum += history[i];
    const auto mean = sum / (float) levelHistoryLength;

    if (std::isnan (mean))
        return;

    const auto group = TapeModel::groupFor (appliedTapeFormula.load(), appliedTapeSpeed.load());
    const auto* t = TapeModel::thresholds[group];
    for (int i = 0; i < 4; ++i)
        levelThresholds[i] = t[i];

    const auto sendWhole = [this] (const float* table)
    {
        for (int i = 0; i < TapeModel::numEntries; ++i)
            setInternalParameter (i, table[i]);
    };

    const auto sendBetween = [this] (const float* louder, const float* quieter, float f)
    {
        for (int i = 0; i < TapeModel::numEntries; ++i)
            if (louder[i] != quieter[i])
                setInternalParameter (i, interpolate (louder[i], quieter[i], f));
    };

    if (mean >= t[0])
        sendWhole (TapeModel::anchor (group, 0));
    else if (mean < t[3])
        sendWhole (TapeModel::anchor (group, 3));
    else
        for (int n = 0; n < 3; ++n)
            if (mean >= t[n + 1])
            {
                const auto f = (mean - t[n + 1]) / (t[n] - t[n + 1]);
                sendBetween (TapeModel::anchor (group, n), TapeModel::anchor (group, n + 1), f);
                break;
            }
}
