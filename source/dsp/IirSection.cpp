/*
 * Runs recursive filter sections over blocks of doubles: singly, as left/right pairs, as pairs in
 * series, or as independent pairs and chains side by side. The member functions at the end check
 * the order and transparency of the sections, gather coefficients and states into stage records
 * and hand these to the loops above them, which pick a register width and a number of stages per
 * pass. The states go back into the sections after the loop, and tiny ones become zero, which lets
 * a transparent section be skipped in a later block.
 */
#include "IirSection.h"

#include "TwoLanes.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace
{
// State values this small would only decay into denormals.
constexpr double tinyStateLimit = (double) 1.0e-8f;

// The per-sample loops keep their coefficients and state in locals, one loop per order, and do
// every operation in the order of the general form so that all of them give the same results.
void processFirstOrder (const double* c, double* s, double* samples, int numSamples) noexcept
{
    // The feedforward coefficients come first, then the feedback ones without a0, which assign has
    // divided out: b0, b1, a1.
    const auto b0 = c[0], b1 = c[1], a1 = c[2];
    auto s0 = s[0];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto y = b0 * x + s0;
        // The state carries what this sample adds to the next output. With b0 = b1 = 0.5 and a1 =
        // 0, an input of 1, 0 gives 0.5, then 0.5 from the state alone.
        s0 = b1 * x - a1 * y;
        samples[i] = y;
    }

    s[0] = s0;
}

void processSecondOrder (const double* c, double* s, double* samples, int numSamples) noexcept
{
    // The layout of a second-order section, which the pair, chain and fused loops below index in
    // the same way: b0, b1, b2, a1, a2.
    const auto b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];
    auto s0 = s[0], s1 = s[1];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto y = b0 * x + s0;
        // s0 has to be updated first, because it takes in the s1 left by the previous sample; the
        // other way round, the second delay would be lost.
        s0 = b1 * x - a1 * y + s1;
        s1 = b2 * x - a2 * y;
        samples[i] = y;
    }

    s[0] = s0;
    s[1] = s1;
}

void processAnyOrder (const double* c, size_t order, double* s, double* samples, int numSamples) noexcept
{
    // For order 3 the array holds b0 to b3 at 0 to 3 and a1 to a3 at 4 to 6, so a[1] is c[4]. a[0]
    // would be the last b and is not read. The order must be at least 1, as the last state is
    // s[order - 1].
    const auto* b = c;
    const auto* a = c + order;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto y = b[0] * x + s[0];

        // k runs upwards so that s[k] still holds the previous sample's value when it moves down
        // into s[k - 1]. Here the state is updated directly in the caller's array, not in locals.
        for (size_t k = 1; k < order; ++k)
            s[k - 1] = b[k] * x - a[k] * y + s[k];

        s[order - 1] = b[order] * x - a[order] * y;
        samples[i] = y;
    }
}

using twolanes::Lanes;

void processFirstOrderPair (const double* cl, double* sl, double* left, const double* cr, double* sr,
                            double* right, int numSamples) noexcept
{
    // Each coefficient register holds the left section's value in one lane and the right section's
    // in the other, so two different designs can run together as long as both are first order.
    const auto b0 = Lanes::of (cl[0], cr[0]), b1 = Lanes::of (cl[1], cr[1]), a1 = Lanes::of (cl[2], cr[2]);
    auto s0 = Lanes::of (sl[0], sr[0]);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = twolanes::load (left, right, i);
        const auto y = b0 * x + s0;
        s0 = b1 * x - a1 * y;
        twolanes::store (y, left, right, i);
    }

    // The lanes go back to their own sections, so the next block may run them singly or with
    // another partner.
    sl[0] = s0.left();
    sr[0] = s0.right();
}

void processSecondOrderPair (const double* cl, double* sl, double* left, const double* cr, double* sr,
                             double* right, int numSamples) noexcept
{
    // Both sections must be second order, since five coefficients and two states are read from
    // each side without a check here.
    const auto b0 = Lanes::of (cl[0], cr[0]), b1 = Lanes::of (cl[1], cr[1]), b2 = Lanes::of (cl[2], cr[2]);
    const auto a1 = Lanes::of (cl[3], cr[3]), a2 = Lanes::of (cl[4], cr[4]);
    auto s0 = Lanes::of (sl[0], sr[0]), s1 = Lanes::of (sl[1], sr[1]);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = twolanes::load (left, right, i);
        const auto y = b0 * x + s0;
        // As in the single form, s0 takes the old s1 before the next line replaces it.
        s0 = b1 * x - a1 * y + s1;
        s1 = b2 * x - a2 * y;
        twolanes::store (y, left, right, i);
    }

    sl[0] = s0.left();
    sr[0] = s0.right();
    sl[1] = s1.left();
    sr[1] = s1.right();
}

// Up to this many pairs of second-order sections run in one pass: the states stay in registers
// and the coefficients come from memory, so the stages' recursions overlap.
constexpr int maximumFusedStages = 5;

struct FusedStage
{
    // These point into the sections' own arrays and own nothing: a pass reads the state at its
    // start and writes it back at its end, so the sections have to outlive it.
    const double* leftCoefficients;
    double* leftState;
    const double* rightCoefficients;
    double* rightState;
};

template<int numStages>
void processSecondOrderPairsInSeries (const FusedStage* stages, double* left, double* right,
                                      int numSamples) noexcept
{
    // The states of the whole series are loaded before the first sample. A section may therefore
    // appear only once in a pass: a second entry would start from the state before the block and
    // overwrite the first one's result.
    Lanes b0[numStages], b1[numStages], b2[numStages], a1[numStages], a2[numStages];
    Lanes s0[numStages], s1[numStages];

    for (int k = 0; k < numStages; ++k)
    {
        const auto* cl = stages[k].leftCoefficients;
        const auto* cr = stages[k].rightCoefficients;
        b0[k] = Lanes::of (cl[0], cr[0]);
        b1[k] = Lanes::of (cl[1], cr[1]);
        b2[k] = Lanes::of (cl[2], cr[2]);
        a1[k] = Lanes::of (cl[3], cr[3]);
        a2[k] = Lanes::of (cl[4], cr[4]);
        s0[k] = Lanes::of (stages[k].leftState[0], stages[k].rightState[0]);
        s1[k] = Lanes::of (stages[k].leftState[1], stages[k].rightState[1]);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // A sample goes through the whole series before the next is loaded. That gives what
        // running the stages one after another over the block would give, because a stage depends
        // only on its own input and state.
        auto x = twolanes::load (left, right, i);

        for (int k = 0; k < numStages; ++k)
        {
            const auto y = b0[k] * x + s0[k];
            s0[k] = b1[k] * x - a1[k] * y + s1[k];
            s1[k] = b2[k] * x - a2[k] * y;
            // The output of stage k is the input of stage k + 1; after the last stage x is what
            // gets stored.
            x = y;
        }

        twolanes::store (x, left, right, i);
    }

    // Until here the sections still hold their states from before the block.
    for (int k = 0; k < numStages; ++k)
    {
        stages[k].leftState[0] = s0[k].left();
        stages[k].rightState[0] = s0[k].right();
        stages[k].leftState[1] = s1[k].left();
        stages[k].rightState[1] = s1[k].right();
    }
}

void processFusedStages (const FusedStage* stages, int numStages, double* left, double* right,
                         int numSamples) noexcept
{
    // The stage count must be known at compile time for the fixed-size arrays, so the runtime
    // count is mapped to an instance here. An empty queue reaches the default case and leaves the
    // samples as they are.
    switch (numStages)
    {
        case 1:
            processSecondOrderPairsInSeries<1> (stages, left, right, numSamples);
            break;
        case 2:
            processSecondOrderPairsInSeries<2> (stages, left, right, numSamples);
            break;
        case 3:
            processSecondOrderPairsInSeries<3> (stages, left, right, numSamples);
            break;
        case 4:
            processSecondOrderPairsInSeries<4> (stages, left, right, numSamples);
            break;
        case 5:
            processSecondOrderPairsInSeries<5> (stages, left, right, numSamples);
            break;
        default:
            break;
    }
}

// processSecondOrderPairsInSeries, also noting in active[k] whether a non-zero sample entered
// stage k on the right lane, and in active[numStages] whether one left the last stage.
template<int numStages>
void processSecondOrderPairsNoting (const FusedStage* stages, double* left, double* right, int numSamples,
                                    bool* active) noexcept
{
    // Loading, filtering and writing back are the same as in the pass without notes, so taking
    // notes does not change the sound.
    Lanes b0[numStages], b1[numStages], b2[numStages], a1[numStages], a2[numStages];
    Lanes s0[numStages], s1[numStages];

    for (int k = 0; k < numStages; ++k)
    {
        const auto* cl = stages[k].leftCoefficients;
        const auto* cr = stages[k].rightCoefficients;
        b0[k] = Lanes::of (cl[0], cr[0]);
        b1[k] = Lanes::of (cl[1], cr[1]);
        b2[k] = Lanes::of (cl[2], cr[2]);
        a1[k] = Lanes::of (cl[3], cr[3]);
        a2[k] = Lanes::of (cl[4], cr[4]);
        s0[k] = Lanes::of (stages[k].leftState[0], stages[k].rightState[0]);
        s1[k] = Lanes::of (stages[k].leftState[1], stages[k].rightState[1]);
    }

#if defined(__SSE2__)
    // One accumulator per stage input and one more for the final output. Zeros of either sign OR
    // together to a zero, so a run of 0.0 and -0.0 counts as silence.
    __m128d nonZero[numStages + 1];
    for (auto& mask : nonZero)
        mask = _mm_setzero_pd();
#else
    // The form without SSE2 keeps a 1.0 once a non-zero sample has passed on the right, instead of
    // collecting bits.
    double seen[numStages + 1] {};
#endif

    for (int i = 0; i < numSamples; ++i)
    {
        auto x = twolanes::load (left, right, i);

        for (int k = 0; k < numStages; ++k)
        {
#if defined(__SSE2__)
            // Both lanes are collected, as this costs no more than one; the left one is dropped
            // when the mask is read after the loop.
            nonZero[k] = _mm_or_pd (nonZero[k], x.value);
#else
            seen[k] = x.right() != 0.0 ? 1.0 : seen[k];
#endif
            const auto y = b0[k] * x + s0[k];
            s0[k] = b1[k] * x - a1[k] * y + s1[k];
            s1[k] = b2[k] * x - a2[k] * y;
            x = y;
        }

#if defined(__SSE2__)
        // x has left the last stage by now, so this is the note on the output, taken from the
        // value about to be stored.
        nonZero[numStages] = _mm_or_pd (nonZero[numStages], x.value);
#else
        seen[numStages] = x.right() != 0.0 ? 1.0 : seen[numStages];
#endif
        twolanes::store (x, left, right, i);
    }

    for (int k = 0; k <= numStages; ++k)
    {
#if defined(__SSE2__)
        // The bits of every sample ORed together: they make a non-zero (or NaN) exactly when
        // some sample was one, as the comparison reads them.
        active[k] = (_mm_movemask_pd (_mm_cmpneq_pd (nonZero[k], _mm_setzero_pd())) & 2) != 0;
#else
        active[k] = seen[k] != 0.0;
#endif
    }

    for (int k = 0; k < numStages; ++k)
    {
        stages[k].leftState[0] = s0[k].left();
        stages[k].rightState[0] = s0[k].right();
        stages[k].leftState[1] = s1[k].left();
        stages[k].rightState[1] = s1[k].right();
    }
}

// Each chain's two stages with their coefficients and state, for the side-by-side pass.
struct ChainStages
{
    // The index is the stage within the chain, and the two lanes are its left and right section.
    // Coefficients and states are copies, so the states have to be carried back to the sections
    // after the pass.
    Lanes b0[2], b1[2], b2[2], a1[2], a2[2], s0[2], s1[2];
    // The samples are not copied: a chain reads these buffers and writes its result over them.
    double* left;
    double* right;
};

template<int numChains>
void processChainsOfTwo (ChainStages* chains, int numSamples) noexcept
{
    // Locals, so that the stores of samples cannot be taken to change them.
    Lanes b0[numChains][2], b1[numChains][2], b2[numChains][2], a1[numChains][2], a2[numChains][2];
    // The first index is the chain and the second its stage.
    Lanes s0[numChains][2], s1[numChains][2];
    double* left[numChains];
    double* right[numChains];

    for (int c = 0; c < numChains; ++c)
    {
        for (int k = 0; k < 2; ++k)
        {
            b0[c][k] = chains[c].b0[k];
            b1[c][k] = chains[c].b1[k];
            b2[c][k] = chains[c].b2[k];
            a1[c][k] = chains[c].a1[k];
            a2[c][k] = chains[c].a2[k];
            s0[c][k] = chains[c].s0[k];
            s1[c][k] = chains[c].s1[k];
        }
        left[c] = chains[c].left;
        right[c] = chains[c].right;
    }

    // The chains take turns at each sample. Within one chain a step has to wait for the one
    // before, but different chains share no state, so the processor can work on their steps at the
    // same time.
    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < numChains; ++c)
        {
            auto x = twolanes::load (left[c], right[c], i);

            for (int k = 0; k < 2; ++k)
            {
                const auto y = b0[c][k] * x + s0[c][k];
                s0[c][k] = b1[c][k] * x - a1[c][k] * y + s1[c][k];
                s1[c][k] = b2[c][k] * x - a2[c][k] * y;
                x = y;
            }

            twolanes::store (x, left[c], right[c], i);
        }

    // Only the states have changed, so the coefficients are not copied back.
    for (int c = 0; c < numChains; ++c)
        for (int k = 0; k < 2; ++k)
        {
            chains[c].s0[k] = s0[c][k];
            chains[c].s1[k] = s1[c][k];
        }
}

#if defined(__SSE2__)
// Two chains to a four-lane register where the processor has AVX2 (left and right of the first,
// then of the second), and one more chain in two lanes: every lane does the two-lane form's
// arithmetic, so a chain comes out the same either way.
__attribute__ ((target ("avx2"), always_inline)) inline __m256d join (Lanes low, Lanes high) noexcept
{
    // low ends up in lanes 0 and 1, high in lanes 2 and 3. The cast leaves the upper half
    // undefined, which the insert then fills.
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (low.value), high.value, 1);
}

__attribute__ ((target ("avx2"), always_inline)) inline Lanes lowOf (__m256d x) noexcept
{
    // The inverse of join for its first argument: lanes 0 and 1.
    return { _mm256_castpd256_pd128 (x) };
}

__attribute__ ((target ("avx2"), always_inline)) inline Lanes highOf (__m256d x) noexcept
{
    // The inverse of join for its second argument: lanes 2 and 3.
    return { _mm256_extractf128_pd (x, 1) };
}

// One step of a second-order pair of sections on two lanes, as in the two-lane form.
inline Lanes stepSection (Lanes x, Lanes b0, Lanes b1, Lanes b2, Lanes a1, Lanes a2, Lanes& s0,
                          Lanes& s1) noexcept
{
    // y needs s0 from before this step, and s0 needs the old s1, so the order of these lines is
    // fixed. The states are references, and the caller's copies move on by one sample.
    const auto y = b0 * x + s0;
    s0 = b1 * x - a1 * y + s1;
    s1 = b2 * x - a2 * y;
    return y;
}

// The single chain's two stages share one four-lane register, the second a sample behind the
// first: its input is what the first gave one step before, so the two never wait on each other
// within a step.
template<int numPairs, bool withSingle>
__attribute__ ((target ("avx2"))) void processChainsInFours (ChainStages* chains, int numSamples) noexcept
{
    // <2, true> takes 2 * 2 + 1 = 5 chains. The single one is the last of them, after the pairs.
    constexpr int numChains = 2 * numPairs + (withSingle ? 1 : 0);
    __m256d b0[numPairs][2], b1[numPairs][2], b2[numPairs][2], a1[numPairs][2], a2[numPairs][2];
    __m256d s0[numPairs][2], s1[numPairs][2];
    // Used for the single chain only: c0 to c2 are its b coefficients, d1 and d2 its a
    // coefficients, t0 and t1 its states.
    __m256d c0 {}, c1 {}, c2 {}, d1 {}, d2 {}, t0 {}, t1 {};
    double* left[numChains];
    double* right[numChains];

    for (int p = 0; p < numPairs; ++p)
        for (int k = 0; k < 2; ++k)
        {
            // Pair p is made of chains 2p and 2p + 1, so its register reads first left, first
            // right, second left, second right. The loads, stores and write-back below keep to
            // this numbering.
            const auto& first = chains[2 * p];
            const auto& second = chains[2 * p + 1];
            b0[p][k] = join (first.b0[k], second.b0[k]);
            b1[p][k] = join (first.b1[k], second.b1[k]);
            b2[p][k] = join (first.b2[k], second.b2[k]);
            a1[p][k] = join (first.a1[k], second.a1[k]);
            a2[p][k] = join (first.a2[k], second.a2[k]);
            s0[p][k] = join (first.s0[k], second.s0[k]);
            s1[p][k] = join (first.s1[k], second.s1[k]);
        }

    for (int c = 0; c < numChains; ++c)
    {
        left[c] = chains[c].left;
        right[c] = chains[c].right;
    }

    // The single chain's first step of its first stage, ahead of the loop.
    Lanes ahead {};
    // Without a single chain this names the second chain of the last pair, and the branches that
    // use it are compiled out.
    const auto& single = chains[numChains - 1];
    if constexpr (withSingle)
    {
        // Here the halves are the two stages of one chain, not two chains: the first stage lies in
        // the low half, the second in the high half.
        c0 = join (single.b0[0], single.b0[1]);
        c1 = join (single.b1[0], single.b1[1]);
        c2 = join (single.b2[0], single.b2[1]);
        d1 = join (single.a1[0], single.a1[1]);
        d2 = join (single.a2[0], single.a2[1]);
        // Copies, because the first stage alone moves on by sample 0 here. They are then joined
        // with the second stage's untouched states, which puts the two halves one sample apart.
        auto first0 = single.s0[0], first1 = single.s1[0];
        if (numSamples > 0)
            ahead = stepSection (twolanes::load (left[numChains - 1], right[numChains - 1], 0), single.b0[0],
                                 single.b1[0], single.b2[0], single.a1[0], single.a2[0], first0, first1);
        t0 = join (first0, single.s0[1]);
        t1 = join (first1, single.s1[1]);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        for (int p = 0; p < numPairs; ++p)
        {
            const auto low = twolanes::load (left[2 * p], right[2 * p], i);
            const auto high = twolanes::load (left[2 * p + 1], right[2 * p + 1], i);
            auto x = join (low, high);

            // Both stages of a pair run on the same sample; the offset by one sample is used for
            // the single chain only.
            for (int k = 0; k < 2; ++k)
            {
                const auto y = _mm256_add_pd (_mm256_mul_pd (b0[p][k], x), s0[p][k]);
                s0[p][k] = _mm256_add_pd (
                    _mm256_sub_pd (_mm256_mul_pd (b1[p][k], x), _mm256_mul_pd (a1[p][k], y)), s1[p][k]);
                s1[p][k] = _mm256_sub_pd (_mm256_mul_pd (b2[p][k], x), _mm256_mul_pd (a2[p][k], y));
                x = y;
            }

            twolanes::store (lowOf (x), left[2 * p], right[2 * p], i);
            twolanes::store (highOf (x), left[2 * p + 1], right[2 * p + 1], i);
        }

        // The first stage on sample i + 1, the second on sample i.
        if constexpr (withSingle)
            if (i + 1 < numSamples)
            {
                auto* l = left[numChains - 1];
                auto* r = right[numChains - 1];
                // Sample i + 1 is read before sample i is overwritten, so the first stage sees the
                // input and not the chain's own output.
                const auto x = join (twolanes::load (l, r, i + 1), ahead);
                const auto y = _mm256_add_pd (_mm256_mul_pd (c0, x), t0);
                t0 = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (c1, x), _mm256_mul_pd (d1, y)), t1);
                t1 = _mm256_sub_pd (_mm256_mul_pd (c2, x), _mm256_mul_pd (d2, y));
                // Only the high half is a finished output, and it belongs to sample i, the one the
                // second stage has just taken.
                twolanes::store (highOf (y), l, r, i);
                // The first stage's output for sample i + 1 waits here to be the second stage's
                // input in the next step.
                ahead = lowOf (y);
            }
    }

    // Halves return to the chains they came from: the low one to 2p, the high one to 2p + 1.
    for (int p = 0; p < numPairs; ++p)
        for (int k = 0; k < 2; ++k)
        {
            chains[2 * p].s0[k] = lowOf (s0[p][k]);
            chains[2 * p + 1].s0[k] = highOf (s0[p][k]);
            chains[2 * p].s1[k] = lowOf (s1[p][k]);
            chains[2 * p + 1].s1[k] = highOf (s1[p][k]);
        }

    if constexpr (withSingle)
    {
        // The second stage's last step, behind the loop.
        auto second0 = highOf (t0), second1 = highOf (t1);
        if (numSamples > 0)
            twolanes::store (stepSection (ahead, single.b0[1], single.b1[1], single.b2[1], single.a1[1],
                                          single.a2[1], second0, second1),
                             left[numChains - 1], right[numChains - 1], numSamples - 1);
        auto& out = chains[numChains - 1];
        // The first stage's states are already final in the low halves, as it finished its last
        // sample in the loop, or ahead of it for a block of one sample.
        out.s0[0] = lowOf (t0);
        out.s1[0] = lowOf (t1);
        out.s0[1] = second0;
        out.s1[1] = second1;
    }
}

// Asked once as the library loads, before any block.
const bool hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2"));
#endif

void processChainsOfTwo (ChainStages* chains, int numChains, int numSamples) noexcept
{
#if defined(__SSE2__)
    // Splits the chains into passes. The split affects speed only, since the chains are
    // independent and the lanes do the same arithmetic at either width.
    if (hasAvx2)
    {
        // Up to five chains in one pass: two pairs and one more.
        while (numChains > 1)
        {
            // Seven chains run as 5 and 2. Six run as 5 and 1, and the one left over ends the
            // loop, since the four-lane form needs at least one pair.
            const auto together = std::min (numChains, 5);

            switch (together)
            {
                case 2:
                    processChainsInFours<1, false> (chains, numSamples);
                    break;
                case 3:
                    processChainsInFours<1, true> (chains, numSamples);
                    break;
                case 4:
                    processChainsInFours<2, false> (chains, numSamples);
                    break;
                // together is at least 2 and at most 5 here, so this is the case of five.
                default:
                    processChainsInFours<2, true> (chains, numSamples);
                    break;
            }

            chains += together;
            numChains -= together;
        }

        // A lone chain would fill only half a register, so it takes the two-lane form.
        if (numChains == 1)
            processChainsOfTwo<1> (chains, numSamples);
        return;
    }
#endif

    // Up to four chains in one pass: more would not help the registers.
    while (numChains > 0)
    {
        // Five are split as 3 and 2, not as 4 and 1, so that no chain is left to run alone. Nine
        // go as 4, 3 and 2.
        const auto together = numChains == 5 ? 3 : std::min (numChains, 4);

        switch (together)
        {
            case 1:
                processChainsOfTwo<1> (chains, numSamples);
                break;
            case 2:
                processChainsOfTwo<2> (chains, numSamples);
                break;
            case 3:
                processChainsOfTwo<3> (chains, numSamples);
                break;
            default:
                processChainsOfTwo<4> (chains, numSamples);
                break;
        }

        // Both move together: the pointer to the first chain not yet run, and the number still to
        // do.
        chains += together;
        numChains -= together;
    }
}

// One pair of second-order sections with its coefficients and state, for the side-by-side pass.
struct PairStage
{
    // The record is filled by a braced list in processPairsSideBySide, so a change in the order of
    // these members has to be made there too.
    Lanes b0, b1, b2, a1, a2, s0, s1;
    double* left;
    double* right;
    // Where the samples are read from, while left and right are where they are written. In place,
    // both are the same buffer. Neither may be null here: the caller puts in the output buffer
    // where no input was given.
    const double* leftInput;
    const double* rightInput;
};

template<int numPairs>
void processPairsOnTwoLanes (PairStage* pairs, int numSamples) noexcept
{
    // Locals, so that the stores of samples cannot be taken to change them.
    Lanes b0[numPairs], b1[numPairs], b2[numPairs], a1[numPairs], a2[numPairs], s0[numPairs], s1[numPairs];
    double* left[numPairs];
    double* right[numPairs];
    const double* leftIn[numPairs];
    const double* rightIn[numPairs];

    for (int p = 0; p < numPairs; ++p)
    {
        b0[p] = pairs[p].b0;
        b1[p] = pairs[p].b1;
        b2[p] = pairs[p].b2;
        a1[p] = pairs[p].a1;
        a2[p] = pairs[p].a2;
        s0[p] = pairs[p].s0;
        s1[p] = pairs[p].s1;
        left[p] = pairs[p].left;
        right[p] = pairs[p].right;
        leftIn[p] = pairs[p].leftInput;
        rightIn[p] = pairs[p].rightInput;
    }

    // For one sample the pairs run in ascending order and each stores before the next one loads. A
    // pair fed from an earlier pair's buffer therefore finds that pair's finished output for
    // sample i.
    for (int i = 0; i < numSamples; ++i)
        for (int p = 0; p < numPairs; ++p)
        {
            const auto x = twolanes::load (leftIn[p], rightIn[p], i);
            const auto y = b0[p] * x + s0[p];
            s0[p] = b1[p] * x - a1[p] * y + s1[p];
            s1[p] = b2[p] * x - a2[p] * y;
            twolanes::store (y, left[p], right[p], i);
        }

    // The caller reads these to update the sections; the sample pointers in the record stay as
    // they were.
    for (int p = 0; p < numPairs; ++p)
    {
        pairs[p].s0 = s0[p];
        pairs[p].s1 = s1[p];
    }
}

void processPairsOnTwoLanes (PairStage* pairs, int numPairs, int numSamples) noexcept
{
    // Up to four pairs in one pass: more would not help the registers.
    while (numPairs > 0)
    {
        // Six pairs go as 4 and 2, five as 3 and 2. An earlier pass finishes its whole block
        // before a later one starts, so a pair may also be fed from one in an earlier pass.
        const auto together = numPairs == 5 ? 3 : std::min (numPairs, 4);

        switch (together)
        {
            case 1:
                processPairsOnTwoLanes<1> (pairs, numSamples);
                break;
            case 2:
                processPairsOnTwoLanes<2> (pairs, numSamples);
                break;
            case 3:
                processPairsOnTwoLanes<3> (pairs, numSamples);
                break;
            default:
                processPairsOnTwoLanes<4> (pairs, numSamples);
                break;
        }

        pairs += together;
        numPairs -= together;
    }
}

#if defined(__SSE2__)
// Two pairs to a four-lane register (left and right of the first, then of the second), and an
// odd one more on two lanes; every lane does the two-lane form's arithmetic.
template<int numQuads, bool withSingle>
__attribute__ ((target ("avx2"))) void processPairsInFours (PairStage* pairs, int numSamples) noexcept
{
    // <1, true> takes 2 * 1 + 1 = 3 pairs, the last of them on two lanes.
    constexpr int numPairs = 2 * numQuads + (withSingle ? 1 : 0);
    __m256d b0[numQuads], b1[numQuads], b2[numQuads], a1[numQuads], a2[numQuads], s0[numQuads], s1[numQuads];
    // The single pair's coefficients (c0 to c2 for b, d1 and d2 for a) and its states t0 and t1,
    // left at zero when there is none.
    Lanes c0 {}, c1 {}, c2 {}, d1 {}, d2 {}, t0 {}, t1 {};
    double* left[numPairs];
    double* right[numPairs];
    const double* leftIn[numPairs];
    const double* rightIn[numPairs];

    for (int q = 0; q < numQuads; ++q)
    {
        // Neighbours share a register: pairs 0 and 1 fill the first, pairs 2 and 3 the second.
        const auto& low = pairs[2 * q];
        const auto& high = pairs[2 * q + 1];
        b0[q] = join (low.b0, high.b0);
        b1[q] = join (low.b1, high.b1);
        b2[q] = join (low.b2, high.b2);
        a1[q] = join (low.a1, high.a1);
        a2[q] = join (low.a2, high.a2);
        s0[q] = join (low.s0, high.s0);
        s1[q] = join (low.s1, high.s1);
    }

    for (int p = 0; p < numPairs; ++p)
    {
        left[p] = pairs[p].left;
        right[p] = pairs[p].right;
        leftIn[p] = pairs[p].leftInput;
        rightIn[p] = pairs[p].rightInput;
    }

    if constexpr (withSingle)
    {
        const auto& single = pairs[numPairs - 1];
        c0 = single.b0;
        c1 = single.b1;
        c2 = single.b2;
        d1 = single.a1;
        d2 = single.a2;
        t0 = single.s0;
        t1 = single.s1;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        for (int q = 0; q < numQuads; ++q)
        {
            // Both pairs of a register load sample i before either of them stores it. Pair 1 could
            // therefore not be fed from pair 0, while pair 2, in the next register, finds pair 0's
            // sample already written. This is why processPairsSideBySide asks for a distance of
            // two.
            const auto x = join (twolanes::load (leftIn[2 * q], rightIn[2 * q], i),
                                 twolanes::load (leftIn[2 * q + 1], rightIn[2 * q + 1], i));
            const auto y = _mm256_add_pd (_mm256_mul_pd (b0[q], x), s0[q]);
            s0[q] = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (b1[q], x), _mm256_mul_pd (a1[q], y)), s1[q]);
            s1[q] = _mm256_sub_pd (_mm256_mul_pd (b2[q], x), _mm256_mul_pd (a2[q], y));
            twolanes::store (lowOf (y), left[2 * q], right[2 * q], i);
            twolanes::store (highOf (y), left[2 * q + 1], right[2 * q + 1], i);
        }

        if constexpr (withSingle)
        {
            // The single pair comes after the registers of the same sample, so it may read what
            // pairs in them have just stored.
            const auto x = twolanes::load (leftIn[numPairs - 1], rightIn[numPairs - 1], i);
            twolanes::store (stepSection (x, c0, c1, c2, d1, d2, t0, t1), left[numPairs - 1],
                             right[numPairs - 1], i);
        }
    }

    for (int q = 0; q < numQuads; ++q)
    {
        pairs[2 * q].s0 = lowOf (s0[q]);
        pairs[2 * q + 1].s0 = highOf (s0[q]);
        pairs[2 * q].s1 = lowOf (s1[q]);
        pairs[2 * q + 1].s1 = highOf (s1[q]);
    }

    if constexpr (withSingle)
    {
        // t0 and t1 were passed to stepSection by reference, so they now stand after the last
        // sample.
        pairs[numPairs - 1].s0 = t0;
        pairs[numPairs - 1].s1 = t1;
    }
}

void processPairsInFours (PairStage* pairs, int numPairs, int numSamples) noexcept
{
    // Up to five pairs in one pass: two registers of four lanes and one of two.
    while (numPairs > 1)
    {
        // Six pairs run as 5 and 1, eight as 5 and 3. The loop stops at one pair, because the
        // four-lane form has no instance without a full register.
        const auto together = std::min (numPairs, 5);

        switch (together)
        {
            case 2:
                processPairsInFours<1, false> (pairs, numSamples);
                break;
            case 3:
                processPairsInFours<1, true> (pairs, numSamples);
                break;
            case 4:
                processPairsInFours<2, false> (pairs, numSamples);
                break;
            default:
                processPairsInFours<2, true> (pairs, numSamples);
                break;
        }

        pairs += together;
        numPairs -= together;
    }

    // An odd pair left over goes to the two-lane form, which gives the same values. With no pairs
    // at all nothing runs.
    if (numPairs == 1)
        processPairsOnTwoLanes<1> (pairs, numSamples);
}
#endif
} // namespace

bool IirSection::assign (const double* values, size_t numValues) noexcept
{
    // The values are b0 to bn followed by a0 to an, 2 (n + 1) in all: six values give 6 / 2 - 1 =
    // 2, with a0 at index 3. n has to lie between 1 and maximumOrder, which sets the size of the
    // arrays.
    const auto newOrder = numValues / 2 - 1;
    const auto a0 = values[newOrder + 1];
    // Built aside, so that a rejected design leaves the section as it was. Entries beyond the
    // order stay zero.
    std::array<double, 2 * maximumOrder + 1> normalised {};

    // A zero a0 is not divided by; it gives a design of zeros, whose output falls silent once the
    // state has run out.
    for (size_t i = 0; i <= newOrder; ++i)
        normalised[i] = a0 == 0.0 ? 0.0 : values[i] / a0;

    // a0 itself is 1 after the division and is not stored, so a1 follows directly on the last b.
    for (size_t i = 1; i <= newOrder; ++i)
        normalised[newOrder + i] = a0 == 0.0 ? 0.0 : values[newOrder + 1 + i] / a0;

    // An infinity or NaN in a recursive filter would stay in its state for good, so such a design
    // is refused here. The former coefficients, order and state then remain in use.
    for (size_t i = 0; i <= 2 * newOrder; ++i)
        if (! std::isfinite (normalised[i]))
            return false;

    coefficients = normalised;

    // With the order unchanged the state is kept, so a new design carries on from the running
    // sound. At another order the state slots no longer match the recursion, so they start from
    // zero.
    if (newOrder != order)
    {
        order = newOrder;
        reset();
    }

    // With b0 = 1 and each b equal to its a, y = x and every state update is b x - a x = 0.
    transparentDesign = coefficients[0] == 1.0;
    // The comparison is exact. The normalised values 1, -1.8, 0.81 with a1 = -1.8 and a2 = 0.81
    // make a transparent design, while a difference in the last bit does not.
    for (size_t k = 1; k <= order; ++k)
        transparentDesign = transparentDesign && coefficients[k] == coefficients[order + k];

    return true;
}

void IirSection::reset() noexcept
{
    // Clears the slots past the current order as well, so none holds an old value if the order
    // grows.
    state.fill (0.0);
}

void IirSection::process (double* samples, int numSamples) noexcept
{
    // Skipping gives the same samples as running the filter, and the state would have stayed zero
    // as well.
    if (passesThrough())
        return;

    // The two common orders have loops that keep their state in locals; other orders take the
    // general one.
    if (order == 1)
        processFirstOrder (coefficients.data(), state.data(), samples, numSamples);
    else if (order == 2)
        processSecondOrder (coefficients.data(), state.data(), samples, numSamples);
    else
        processAnyOrder (coefficients.data(), order, state.data(), samples, numSamples);

    // Done once a block, outside the sample loop. It is also what lets the tail of a transparent
    // section reach exact zero, after which the section is skipped.
    flushTinyState();
}

void IirSection::processPair (IirSection& left, double* leftSamples, IirSection& right, double* rightSamples,
                              int numSamples) noexcept
{
    // The lanes can share a loop only if both do the same steps. With unequal orders, an order
    // above 2, or a side that can be skipped, each section runs by itself and process flushes its
    // state.
    if (left.order != right.order || left.order > 2 || left.passesThrough() || right.passesThrough())
    {
        left.process (leftSamples, numSamples);
        right.process (rightSamples, numSamples);
        return;
    }

    // The orders are equal and at most 2 by now, so one test is enough.
    if (left.order == 1)
        processFirstOrderPair (left.coefficients.data(), left.state.data(), leftSamples,
                               right.coefficients.data(), right.state.data(), rightSamples, numSamples);
    else
        processSecondOrderPair (left.coefficients.data(), left.state.data(), leftSamples,
                                right.coefficients.data(), right.state.data(), rightSamples, numSamples);

    left.flushTinyState();
    right.flushTinyState();
}

void IirSection::processPairsInSeries (IirSection* const* leftSections, IirSection* const* rightSections,
                                       int numStages, double* leftSamples, double* rightSamples,
                                       int numSamples) noexcept
{
    // A queue of consecutive second-order pairs that have not run yet. The samples lag behind the
    // loop over the stages until it is emptied.
    FusedStage fused[maximumFusedStages];
    auto numFused = 0;

    // Runs what is queued over the whole block and starts a new queue; calling it with nothing
    // queued does no harm.
    const auto runFused = [&]
    {
        processFusedStages (fused, numFused, leftSamples, rightSamples, numSamples);
        numFused = 0;
    };

    for (int k = 0; k < numStages; ++k)
    {
        auto& left = *leftSections[k];
        auto& right = *rightSections[k];

        // A pair that changes nothing can be left out without emptying the queue, so its
        // neighbours on both sides may still share a pass.
        if (left.passesThrough() && right.passesThrough())
            continue;

        // A lane that passes through comes out of the second-order arithmetic exactly as it went
        // in, so only the order decides whether a pair can join the others.
        if (left.order != 2 || right.order != 2)
        {
            // The queued pairs come before this one in the series, so they have to process the
            // samples first; otherwise the filters would run in another order.
            runFused();
            processPair (left, leftSamples, right, rightSamples, numSamples);
            continue;
        }

        // The queue refers to the sections' live state, which the pass will update directly.
        fused[numFused++] = { left.coefficients.data(), left.state.data(), right.coefficients.data(),
                              right.state.data() };

        // Twelve second-order pairs run as 5, 5 and 2, the last two by the call after the loop.
        if (numFused == maximumFusedStages)
            runFused();
    }

    runFused();

    // Fused passes do not flush, so it is done here for the whole series. Sections that
    // processPair has already flushed are not changed by a second time.
    for (int k = 0; k < numStages; ++k)
    {
        leftSections[k]->flushTinyState();
        rightSections[k]->flushTinyState();
    }
}

void IirSection::processSecondOrderPairsInSeriesNotingRight (IirSection* const* leftSections,
                                                             IirSection* const* rightSections, int numStages,
                                                             double* leftSamples, double* rightSamples,
                                                             int numSamples, bool* rightActive) noexcept
{
    // Pairs that pass through are skipped: what enters them is what enters the next one run.
    FusedStage fused[maximumFusedStages];
    // Maps a place in the queue back to its stage number, which differs once a pair has been
    // skipped.
    int runIndex[maximumFusedStages];
    // One entry more than the queue can hold, as the noting pass also reports on what leaves its
    // last stage.
    bool noted[maximumFusedStages + 1];
    auto numFused = 0;
    auto pending = 0; // stages not yet given a note

    const auto runFused = [&]
    {
        // Without this an empty queue would fall into the default case, which reads five stages.
        if (numFused == 0)
            return;

        switch (numFused)
        {
            case 1:
                processSecondOrderPairsNoting<1> (fused, leftSamples, rightSamples, numSamples, noted);
                break;
            case 2:
                processSecondOrderPairsNoting<2> (fused, leftSamples, rightSamples, numSamples, noted);
                break;
            case 3:
                processSecondOrderPairsNoting<3> (fused, leftSamples, rightSamples, numSamples, noted);
                break;
            case 4:
                processSecondOrderPairsNoting<4> (fused, leftSamples, rightSamples, numSamples, noted);
                break;
            default:
                processSecondOrderPairsNoting<5> (fused, leftSamples, rightSamples, numSamples, noted);
                break;
        }

        // Hands each note to its own stage and to the skipped ones just before it. With stages 0
        // and 2 run and 1 skipped, rightActive[0] gets noted[0], and both 1 and 2 get noted[1],
        // since stage 1 passed its input on unchanged.
        for (int j = 0; j < numFused; ++j)
            for (; pending <= runIndex[j]; ++pending)
                rightActive[pending] = noted[j];

        numFused = 0;
    };

    for (int k = 0; k < numStages; ++k)
    {
        auto& left = *leftSections[k];
        auto& right = *rightSections[k];

        if (left.passesThrough() && right.passesThrough())
            continue;

        // There is no test of the order here, as there is in processPairsInSeries: the sections
        // have to be second order already.
        fused[numFused] = { left.coefficients.data(), left.state.data(), right.coefficients.data(),
                            right.state.data() };
        runIndex[numFused++] = k;

        if (numFused == maximumFusedStages)
            runFused();
    }

    runFused();

    // The stages after the last one run, and what leaves them all, see the samples as they now
    // stand.
    auto last = false;
    // Stops at the first non-zero sample on the right; a NaN counts as one.
    for (int i = 0; i < numSamples && ! last; ++i)
        last = rightSamples[i] != 0.0;
    // rightActive needs numStages + 1 entries, the last for the output. If no stage ran, they all
    // get the note on the untouched input.
    for (; pending <= numStages; ++pending)
        rightActive[pending] = last;

    // Includes the skipped sections, whose zero state stays zero.
    for (int k = 0; k < numStages; ++k)
    {
        leftSections[k]->flushTinyState();
        rightSections[k]->flushTinyState();
    }
}

void IirSection::processChainsSideBySide (const Chain* chains, int numChains, int numSamples) noexcept
{
    ChainStages together[maximumChainsSideBySide];
    // Remembers which chain each record was made from, since chains that do not fit leave gaps and
    // the places no longer match.
    const Chain* joined[maximumChainsSideBySide];
    auto count = 0;

    for (int c = 0; c < numChains; ++c)
    {
        const auto& chain = chains[c];
        // A chain joins only if there is room and its four sections are second order with none to
        // be skipped.
        auto fits = count < maximumChainsSideBySide;
        for (int k = 0; k < 2; ++k)
            fits = fits && chain.left[k]->order == 2 && chain.right[k]->order == 2 &&
                   ! chain.left[k]->passesThrough() && ! chain.right[k]->passesThrough();

        if (! fits)
        {
            // This chain runs at once, ahead of those collected before it. The chains must
            // therefore not depend on each other's samples.
            processPairsInSeries (chain.left, chain.right, 2, chain.leftSamples, chain.rightSamples,
                                  numSamples);
            continue;
        }

        auto& stages = together[count];
        for (int k = 0; k < 2; ++k)
        {
            const auto* cl = chain.left[k]->coefficients.data();
            const auto* cr = chain.right[k]->coefficients.data();
            stages.b0[k] = Lanes::of (cl[0], cr[0]);
            stages.b1[k] = Lanes::of (cl[1], cr[1]);
            stages.b2[k] = Lanes::of (cl[2], cr[2]);
            stages.a1[k] = Lanes::of (cl[3], cr[3]);
            stages.a2[k] = Lanes::of (cl[4], cr[4]);
            stages.s0[k] = Lanes::of (chain.left[k]->state[0], chain.right[k]->state[0]);
            stages.s1[k] = Lanes::of (chain.left[k]->state[1], chain.right[k]->state[1]);
        }
        stages.left = chain.leftSamples;
        stages.right = chain.rightSamples;
        joined[count++] = &chain;
    }

    // Nothing happens if no chain was collected.
    processChainsOfTwo (together, count, numSamples);

    // The records held copies, so the states go back to the sections here, and are flushed as in
    // the other forms.
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < 2; ++k)
        {
            auto& left = *joined[c]->left[k];
            auto& right = *joined[c]->right[k];
            left.state[0] = together[c].s0[k].left();
            right.state[0] = together[c].s0[k].right();
            left.state[1] = together[c].s1[k].left();
            right.state[1] = together[c].s1[k].right();
            left.flushTinyState();
            right.flushTinyState();
        }
}

void IirSection::processPairsSideBySide (const Pair* pairs, int numPairs, int numSamples) noexcept
{
    // Lets the processor decide between two and four lanes.
    processPairsSideBySide (pairs, numPairs, numSamples, true);
}

void IirSection::processPairsSideBySideOnTwoLanes (const Pair* pairs, int numPairs, int numSamples) noexcept
{
    // Keeps to two lanes even where AVX2 is present; the results are the same.
    processPairsSideBySide (pairs, numPairs, numSamples, false);
}

void IirSection::processPairsSideBySide (const Pair* pairs, int numPairs, int numSamples,
                                         bool allowFourLanes) noexcept
{
    PairStage together[maximumPairsSideBySide];
    const Pair* joined[maximumPairsSideBySide];
    auto count = 0;
    // fed says whether a pair reads from another buffer than its own; allFit says whether the
    // whole list can share the joint form. Only the two together decide about the sequential path
    // below.
    auto fed = false, allFit = numPairs <= maximumPairsSideBySide;

    for (int p = 0; p < numPairs; ++p)
    {
        // The search starts at p - 1, so it finds a source directly before this pair or anywhere
        // after it. Pair 2 may read pair 0's output, but if pair 1 does, allFit becomes false. A
        // pair's own buffer as input is fine.
        const auto& pair = pairs[p];
        fed = fed || pair.leftInput != nullptr || pair.rightInput != nullptr;
        // A pair fed from another one's samples must come at least two places after it, so that
        // every form has finished that sample of it first.
        for (int k = std::max (0, p - 1); k < numPairs; ++k)
            allFit = allFit &&
                     (k == p || ((pair.leftInput != pairs[k].leftSamples || pair.leftInput == nullptr) &&
                                 (pair.rightInput != pairs[k].rightSamples || pair.rightInput == nullptr)));
    }

    // One section of another order or one to be skipped is enough to rule out the joint form for a
    // list with feeds.
    for (int p = 0; p < numPairs; ++p)
    {
        const auto& left = *pairs[p].left;
        const auto& right = *pairs[p].right;
        allFit = allFit && left.order == 2 && right.order == 2 && ! left.passesThrough() &&
                 ! right.passesThrough();
    }

    // Pairs fed from others run one after another in the given order, where not all of them can
    // join.
    if (fed && ! allFit)
    {
        for (int p = 0; p < numPairs; ++p)
        {
            // Each pair finishes its block before the next starts, so a pair placed later can copy
            // a complete output. The input is copied into the pair's own buffer because
            // processPair works in place; a null input means it is there already.
            const auto& pair = pairs[p];
            if (pair.leftInput != nullptr && pair.leftInput != pair.leftSamples)
                std::copy (pair.leftInput, pair.leftInput + numSamples, pair.leftSamples);
            if (pair.rightInput != nullptr && pair.rightInput != pair.rightSamples)
                std::copy (pair.rightInput, pair.rightInput + numSamples, pair.rightSamples);
            processPair (*pair.left, pair.leftSamples, *pair.right, pair.rightSamples, numSamples);
        }
        return;
    }

    // Either no pair is fed here or the whole list fits. Running a pair at once while others wait
    // is therefore harmless: it happens only where no pair reads another's output.
    for (int p = 0; p < numPairs; ++p)
    {
        const auto& pair = pairs[p];
        auto& left = *pair.left;
        auto& right = *pair.right;

        // processPair takes these on their own paths.
        if (count == maximumPairsSideBySide || left.order != 2 || right.order != 2 || left.passesThrough() ||
            right.passesThrough())
        {
            processPair (left, pair.leftSamples, right, pair.rightSamples, numSamples);
            continue;
        }

        const auto* cl = left.coefficients.data();
        const auto* cr = right.coefficients.data();
        // The values follow the member order of PairStage. A null input is replaced by the pair's
        // own samples, so the loops need no test for it.
        together[count] = { Lanes::of (cl[0], cr[0]),
                            Lanes::of (cl[1], cr[1]),
                            Lanes::of (cl[2], cr[2]),
                            Lanes::of (cl[3], cr[3]),
                            Lanes::of (cl[4], cr[4]),
                            Lanes::of (left.state[0], right.state[0]),
                            Lanes::of (left.state[1], right.state[1]),
                            pair.leftSamples,
                            pair.rightSamples,
                            pair.leftInput != nullptr ? pair.leftInput : pair.leftSamples,
                            pair.rightInput != nullptr ? pair.rightInput : pair.rightSamples };
        joined[count++] = &pair;
    }

    (void) allowFourLanes;
#if defined(__SSE2__)
    // AVX2 is asked for at run time, since the four-lane functions are compiled for it whatever
    // the rest of the build targets.
    if (allowFourLanes && hasAvx2)
        processPairsInFours (together, count, numSamples);
    else
#endif
        processPairsOnTwoLanes (together, count, numSamples);

    // Pairs that processPair handled are not in joined; their states were written and flushed
    // there.
    for (int p = 0; p < count; ++p)
    {
        auto& left = *joined[p]->left;
        auto& right = *joined[p]->right;
        left.state[0] = together[p].s0.left();
        right.state[0] = together[p].s0.right();
        left.state[1] = together[p].s1.left();
        right.state[1] = together[p].s1.right();
        left.flushTinyState();
        right.flushTinyState();
    }
}

bool IirSection::passesThrough() const noexcept
{
    // Both parts are needed: a transparent design that still holds state from an earlier one has a
    // tail to play out. The answer can change from one block to the next.
    return transparentDesign && ! hasState();
}

bool IirSection::hasState() const noexcept
{
    // Only the slots the current order uses are looked at. A NaN compares unequal to zero and so
    // counts as state.
    for (size_t k = 0; k < order; ++k)
        if (state[k] != 0.0)
            return true;

    return false;
}

void IirSection::flushTinyState() noexcept
{
    // 5e-9 becomes 0 and 2e-8 stays. A NaN fails both comparisons and is kept.
    for (auto& value : state)
        if (value >= -tinyStateLimit && value <= tinyStateLimit)
            value = 0.0;
}
