/*
 * Turns the block's level into internal parameters. The level goes into a sliding window, and the
 * window's mean is placed among four thresholds for the current formula and speed: outside them
 * one anchor table is sent whole, between two of them a blend. Everything goes out through
 * setInternalParameter, which stores it and passes it on to the stages.
 */
#include "PluginProcessor.h"

#include "LevelHistory.h"
#include "TapeModelTables.h"

namespace
{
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

    // Clearing writes 0 dB, not silence, so after a reset the mean starts high and sinks as
    // quieter blocks arrive.
    if (levelHistoryResetPending.exchange (false))
        juce::FloatVectorOperations::clear (levelHistory.getRawDataPointer(), levelHistory.size());

    auto level = LevelHistory::blockLevelDb (block, 0);
    // Averages decibels, not power: -20 and -40 give -30.
    if (block.getNumChannels() > 1)
        level = (level + LevelHistory::blockLevelDb (block, 1)) / 2.0f;

    const auto mean = LevelHistory::push (levelHistory, levelHistoryLength, level);
    if (! mean.has_value() || std::isnan (*mean))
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

    const auto m = *mean;
    if (m >= t[0])
        sendWhole (TapeModel::anchor (group, 0));
    else if (m < t[3])
        sendWhole (TapeModel::anchor (group, 3));
    else
        for (int n = 0; n < 3; ++n)
            if (m >= t[n + 1])
            {
                // Runs from 0 at the quieter threshold to 1 at the louder: with thresholds of -10
                // and -20, a mean of -14 gives 0.6.
                const auto f = (m - t[n + 1]) / (t[n] - t[n + 1]);
                sendBetween (TapeModel::anchor (group, n), TapeModel::anchor (group, n + 1), f);
                break;
            }
}
