#pragma once

#include <array>
#include <cstddef>

// One filter section of first to seventh order in transposed direct form II. Coefficients are
// held normalised (a0 = 1) in fixed storage, so a redesign never allocates.
class IirSection
{
public:
    static constexpr size_t maximumOrder = 7;

    // Starts as the identity: b0 = 1, first order, zeroed state.
    IirSection() = default;

    // Takes {b0 .. bN, a0 .. aN} for an order N = numValues / 2 - 1. Returns false and keeps the
    // previous design when the values are not finite; an a0 of exactly 0 silences the section.
    // A change of order clears the state.
    template<size_t numValues>
    bool setCoefficients (const std::array<double, numValues>& values) noexcept
    {
        static_assert (numValues >= 4 && numValues % 2 == 0 && numValues / 2 - 1 <= maximumOrder);
        return assign (values.data(), numValues);
    }

    // Clears the state.
    void reset() noexcept;

    // Filters the samples in place, then flushes tiny state values to exactly 0.
    void process (double* samples, int numSamples) noexcept;
    // The same for two sections side by side, one channel each, both in one pass.
    static void processPair (IirSection& left, double* leftSamples, IirSection& right, double* rightSamples,
                             int numSamples) noexcept;
    // Two channels through `numStages` pairs of sections in series, as if each pair ran over the
    // whole block in turn. Stages of the second order run together within each sample, so that
    // one stage's arithmetic overlaps the next one's instead of waiting for it.
    static void processPairsInSeries (IirSection* const* leftSections, IirSection* const* rightSections,
                                      int numStages, double* leftSamples, double* rightSamples,
                                      int numSamples) noexcept;

    // processPairsInSeries on pairs that are all of the second order, noting for each stage
    // whether any sample entering its right section was non-zero, and in rightActive[numStages]
    // the same of what leaves the last one.
    static void processSecondOrderPairsInSeriesNotingRight (IirSection* const* leftSections,
                                                            IirSection* const* rightSections, int numStages,
                                                            double* leftSamples, double* rightSamples,
                                                            int numSamples, bool* rightActive) noexcept;

    // Independent two-channel chains of two sections each, every chain over its own samples:
    // the same as processPairsInSeries on each chain in turn. Chains of second-order sections
    // run side by side within each sample, so that no chain waits on its own recursion.
    struct Chain
    {
        IirSection* left[2];
        IirSection* right[2];
        double* leftSamples;
        double* rightSamples;
    };
    static constexpr int maximumChainsSideBySide = 8;
    static void processChainsSideBySide (const Chain* chains, int numChains, int numSamples) noexcept;

    // Independent pairs of sections, each pair over its own two channels: the same as processPair
    // on each in turn, with the pairs of the second order side by side within each sample.
    // A pair with inputs reads them instead of its samples, as if they were copied there first;
    // an input may be the samples of a pair at least two places before it, as that pair leaves
    // them.
    struct Pair
    {
        IirSection* left;
        IirSection* right;
        double* leftSamples;
        double* rightSamples;
        const double* leftInput = nullptr;
        const double* rightInput = nullptr;
    };
    static constexpr int maximumPairsSideBySide = 8;
    static void processPairsSideBySide (const Pair* pairs, int numPairs, int numSamples) noexcept;
    // The same on two lanes only, as where the processor has no AVX2.
    static void processPairsSideBySideOnTwoLanes (const Pair* pairs, int numPairs, int numSamples) noexcept;

    size_t getOrder() const noexcept { return order; }
    // True when a block would come out exactly as it went in: the design cancels itself
    // (b0 = 1 and every other b equal to its a) and no state is left from an earlier design.
    bool passesThrough() const noexcept;

private:
    bool assign (const double* values, size_t numValues) noexcept;
    void flushTinyState() noexcept;
    bool hasState() const noexcept;
    static void processPairsSideBySide (const Pair* pairs, int numPairs, int numSamples,
                                        bool allowFourLanes) noexcept;

    // b0 .. bN, a1 .. aN.
    std::array<double, 2 * maximumOrder + 1> coefficients { 1.0, 0.0, 0.0 };
    std::array<double, maximumOrder + 1> state {};
    size_t order = 1;
    bool transparentDesign = true;
};
