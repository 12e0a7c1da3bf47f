/*
 * Measures a block's level and keeps a sliding window of such levels, whose mean push returns.
 */
#include "LevelHistory.h"

namespace LevelHistory
{
namespace
{
// The mean square in four running sums, so that the additions need not wait on each other.
double meanSquare (const double* x, int n)
{
    double sums[4] = { 0.0, 0.0, 0.0, 0.0 };
    auto i = 0;
    for (; i + 4 <= n; i += 4)
        for (int lane = 0; lane < 4; ++lane)
            sums[lane] += x[i + lane] * x[i + lane];
    // The rest after the groups of four: of 10 samples, 8 go through the lanes and 2 land in the
    // first sum.
    for (; i < n; ++i)
        sums[0] += x[i] * x[i];
    return ((sums[0] + sums[1]) + (sums[2] + sums[3])) / n;
}
} // namespace

float blockLevelDb (const juce::AudioBuffer<double>& block, int channel)
{
    const auto n = block.getNumSamples();
    const auto rms =
        block.hasBeenCleared() || n == 0 || ! juce::isPositiveAndBelow (channel, block.getNumChannels())
            ? 0.0
            : std::sqrt (meanSquare (block.getReadPointer (channel), n));
    // Silence is caught before the logarithm, which would give minus infinity; an RMS of 0.1 gives
    // -20 dB.
    return rms > 0.0 ? juce::jmax (-100.0f, 20.0f * std::log10 ((float) rms)) : -100.0f;
}

std::optional<float> push (juce::Array<float>& history, int length, float levelDb)
{
    const auto stored = juce::jmin (length, history.size());
    if (stored < 1)
        return std::nullopt;

    auto* entries = history.getRawDataPointer();
    // The ranges overlap, which is allowed here because the target starts before the source.
    std::move (entries + 1, entries + stored, entries);
    entries[stored - 1] = levelDb;

    auto sum = 0.0f;
    for (int i = 0; i < stored; ++i)
        sum += entries[i];
    return sum / (float) length;
}
} // namespace LevelHistory
