// Independent filters run side by side give, bit for bit, what each gives run alone.

#include "dsp/IirSection.h"
#include "dsp/StereoFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Samples lie in -1 up to but not including 1 and depend only on the seed and the shape. The
// channels are filled one after another from one generator, so the first channel is the same
// whether one or two are asked for.
juce::AudioBuffer<double> noise (int channels, int length, int seed)
{
    juce::AudioBuffer<double> buffer (channels, length);
    juce::Random random (seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, 2.0 * random.nextDouble() - 1.0);
    return buffer;
}

// Compares exactly, with no tolerance. A failing ASSERT_EQ leaves only this function, at the first
// differing sample, so the calling test goes on to its next filter.
void expectSameSamples (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b, int filter)
{
    ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i))
                << "filter " << filter << ", channel " << ch << ", sample " << i;
}

//==================================================================================================
// Second-order pairs whose left and right designs differ, and a first-order one that takes the
// pair's own path. The states carry from block to block, so later blocks check them too.
std::array<double, 6> secondOrder (int index, int channel)
{
    // The last three values put the poles at radius r and angles w and -w. The radius cycles with
    // the index, 0.90 at 0 up to 0.94 at 4 and back to 0.90 at 5, so it stays below 1 and the
    // sections are stable. The channel moves the angle: pair 2 has w = 0.046 on the left and 0.050
    // on the right.
    const auto w = 0.02 + 0.013 * index + 0.004 * channel, r = 0.9 + 0.01 * (index % 5);
    return { 0.3 + 0.05 * channel, -0.2, 0.1 + 0.01 * index, 1.0, -2.0 * r * std::cos (w), r * r };
}

void designPair (IirSection& left, IirSection& right, int index, bool withFirstOrder = true)
{
    // Only pair 3 becomes first order, so a count of 3 or less runs second-order pairs alone and a
    // count of 4 or more mixes the two.
    if (index == 3 && withFirstOrder)
    {
        left.setCoefficients (std::array<double, 4> { 0.2, 0.2, 1.0, -0.6 });
        right.setCoefficients (std::array<double, 4> { 0.3, 0.1, 1.0, -0.5 });
        return;
    }
    left.setCoefficients (secondOrder (index, 0));
    right.setCoefficients (secondOrder (index, 1));
}

TEST (SectionPairsSideBySide, MatchEachPairAloneOnBothPaths)
{
    // One more than the stated maximum, so that the calls are also checked with a count above it.
    constexpr int most = IirSection::maximumPairsSideBySide + 1;

    for (const auto fourLanes : { true, false })
        for (const auto count : { 1, 2, 3, 4, 5, 6, 7, 8, most })
            for (const auto length : { 1, 7, 64, 150 })
            {
                // Pair p keeps its left section at 2p and its right at 2p + 1. The sections live
                // outside the block loop, so their states carry over, and the vectors get their
                // full size at once, so the addresses put into `pairs` stay valid.
                std::vector<IirSection> fast ((size_t) (2 * count)), plain ((size_t) (2 * count));
                for (int p = 0; p < count; ++p)
                {
                    designPair (fast[(size_t) (2 * p)], fast[(size_t) (2 * p + 1)], p);
                    designPair (plain[(size_t) (2 * p)], plain[(size_t) (2 * p + 1)], p);
                }

                // Silence after the noise, long enough for the states to die away to where
                // they are flushed to 0.
                for (int block = 0; block < 5; ++block)
                {
                    std::vector<juce::AudioBuffer<double>> fastBuffers, plainBuffers;
                    IirSection::Pair pairs[most];
                    for (int p = 0; p < count; ++p)
                    {
                        fastBuffers.push_back (noise (2, length, 40 * block + p));
                        // From the third block on the input is zero, so the output is only what
                        // the carried states still ring out.
                        if (block >= 2)
                            fastBuffers.back().clear();
                        plainBuffers.push_back (fastBuffers.back());
                    }
                    // The pointers are taken in a loop of their own, once the vector has stopped
                    // growing. No input pointers are given here, so each pair works in place.
                    for (int p = 0; p < count; ++p)
                        pairs[p] = { &fast[(size_t) (2 * p)], &fast[(size_t) (2 * p + 1)],
                                     fastBuffers[(size_t) p].getWritePointer (0),
                                     fastBuffers[(size_t) p].getWritePointer (1) };

                    if (fourLanes)
                        IirSection::processPairsSideBySide (pairs, count, length);
                    else
                        IirSection::processPairsSideBySideOnTwoLanes (pairs, count, length);

                    // The reference runs one pair at a time. processPair takes each section next
                    // to its samples, while a Pair lists both sections first and then both
                    // channels.
                    for (int p = 0; p < count; ++p)
                        IirSection::processPair (plain[(size_t) (2 * p)],
                                                 plainBuffers[(size_t) p].getWritePointer (0),
                                                 plain[(size_t) (2 * p + 1)],
                                                 plainBuffers[(size_t) p].getWritePointer (1), length);

                    for (int p = 0; p < count; ++p)
                        expectSameSamples (fastBuffers[(size_t) p], plainBuffers[(size_t) p], p);
                }
            }
}

// Pairs fed from what other pairs leave: where the one feeding is two or more places ahead they
// join the side-by-side pass, one place ahead (or with a first-order pair among them) they run
// in turn; either way they match copying each input in and running each pair in turn.
TEST (SectionPairsSideBySide, FedPairsMatchEachPairInTurn)
{
    for (const auto fourLanes : { true, false })
        for (const auto count : { 3, 5, 8 })
            for (const auto feed : { 1, 2, 3 })
                for (const auto withFirstOrder : { false, true })
                {
                    constexpr int length = 37;
                    std::vector<IirSection> fast ((size_t) (2 * count)), plain ((size_t) (2 * count));
                    for (int p = 0; p < count; ++p)
                    {
                        // With a count of 3 the first-order flag changes nothing, as only pair 3
                        // would use it.
                        designPair (fast[(size_t) (2 * p)], fast[(size_t) (2 * p + 1)], p, withFirstOrder);
                        designPair (plain[(size_t) (2 * p)], plain[(size_t) (2 * p + 1)], p, withFirstOrder);
                    }

                    for (int block = 0; block < 3; ++block)
                    {
                        // One input shared by both sets and only read, so a fed pair with nothing
                        // far enough ahead still has something to filter.
                        const auto source = noise (2, length, 500 + block);
                        std::vector<juce::AudioBuffer<double>> fastBuffers, plainBuffers;
                        for (int p = 0; p < count; ++p)
                        {
                            // Fed pairs start with noise in their own buffers as well. A pass that
                            // filtered this instead of the pair's input would give a different
                            // result.
                            fastBuffers.push_back (noise (2, length, 60 * block + p));
                            plainBuffers.push_back (fastBuffers.back());
                        }

                        // Even pairs in place; odd ones fed, from `feed` places ahead or from the source.
                        const auto inputOf = [&] (std::vector<juce::AudioBuffer<double>>& buffers, int p,
                                                  int ch) -> const double*
                        {
                            if (p % 2 == 0)
                                return nullptr;
                            // With `feed` 2, pair 1 reads the source, pair 3 reads pair 1 and pair
                            // 5 reads pair 3. With `feed` 1, pair 1 reads pair 0 and pair 3 reads
                            // pair 2.
                            return p >= feed ? buffers[(size_t) (p - feed)].getReadPointer (ch)
                                             : source.getReadPointer (ch);
                        };

                        IirSection::Pair pairs[IirSection::maximumPairsSideBySide];
                        for (int p = 0; p < count; ++p)
                            pairs[p] = { &fast[(size_t) (2 * p)],
                                         &fast[(size_t) (2 * p + 1)],
                                         fastBuffers[(size_t) p].getWritePointer (0),
                                         fastBuffers[(size_t) p].getWritePointer (1),
                                         inputOf (fastBuffers, p, 0),
                                         inputOf (fastBuffers, p, 1) };

                        if (fourLanes)
                            IirSection::processPairsSideBySide (pairs, count, length);
                        else
                            IirSection::processPairsSideBySideOnTwoLanes (pairs, count, length);

                        // Copying and filtering share one loop because the order matters: pair p
                        // must copy what pair p - feed has already filtered. Copying all inputs
                        // beforehand would feed it raw noise.
                        for (int p = 0; p < count; ++p)
                        {
                            for (int ch = 0; ch < 2; ++ch)
                                if (const auto* in = inputOf (plainBuffers, p, ch))
                                    std::copy (in, in + length,
                                               plainBuffers[(size_t) p].getWritePointer (ch));
                            IirSection::processPair (plain[(size_t) (2 * p)],
                                                     plainBuffers[(size_t) p].getWritePointer (0),
                                                     plain[(size_t) (2 * p + 1)],
                                                     plainBuffers[(size_t) p].getWritePointer (1), length);
                        }

                        for (int p = 0; p < count; ++p)
                            expectSameSamples (fastBuffers[(size_t) p], plainBuffers[(size_t) p], p);
                    }
                }
}

//==================================================================================================
// Filters of the kinds the engine runs side by side, and some that cannot join them, with
// settings that move between blocks so that ramps and redesigns happen.
struct FilterCase
{
    // `count` must not exceed 16, the size of the arrays in the test, and `blockSize` must not
    // exceed the 512 that setUp prepares for.
    int count, channels, blockSize;
    // These sit at indices 1, 4, 5 and 2 in that order, so a case needs at least 6 filters to
    // include them all.
    bool withOddKinds; // a first-order one, a band EQ, a bypassed one and one that passes through
};

class StereoFiltersSideBySide : public testing::TestWithParam<FilterCase>
{
};

int kindOf (int index, bool withOddKinds)
{
    // Only two of the odd kinds are picked here; the bypassed and pass-through ones come from
    // setUp, which changes the settings at indices 5 and 2.
    if (withOddKinds)
    {
        if (index == 1)
            return StereoFilter::firstOrderLowPass;
        if (index == 4)
            return StereoFilter::bandEq;
    }
    const int kinds[] = { StereoFilter::bandPass, StereoFilter::highPass, StereoFilter::peak,
                          StereoFilter::bandPass, StereoFilter::lowShelf };
    return kinds[index % 5];
}

void setUp (StereoFilter& filter, int index, bool withOddKinds)
{
    // Prepared for two channels whatever the case says, so the cases with one and three channels
    // hand over buffers of another width than this.
    filter.prepare ({ 48000.0, 512, 2 });
    // The two values differ, such as 780 and 730 at index 2, and change with each filter, so
    // results taken from the wrong filter would show.
    filter.setFrequency (120.0f + 330.0f * (float) index, 150.0f + 290.0f * (float) index);
    filter.setQ (0.4f + 0.1f * (float) index, -1.0f);
    // Gain 1 makes the peak's design pass through until its gain moves.
    filter.setGain (withOddKinds && index == 2 ? 1.0f : 1.3f, -1.0f);
    filter.setBypassed (withOddKinds && index == 5);
}

// Must be called with the same block and index on both sets, or their settings would part. Over
// ten blocks the frequency moves in 1, 4 and 7, the modulation is set in 2 and 6, and the gain in
// 5. Blocks 0, 3, 8 and 9 change nothing, so a ramp can only run on or end there.
void move (StereoFilter& filter, int block, int index)
{
    if (block % 3 == 1)
        filter.setFrequency (200.0f + 40.0f * (float) (block + index), -1.0f);
    if (block % 4 == 2)
        filter.setFrequencyModulation (0.05f * (float) (index + 1), 0.02f);
    // This also takes the gain-1 peak at index 2 off its pass-through design, midway through the
    // run.
    if (block == 5)
        filter.setGain (1.6f, 0.9f);
}

TEST_P (StereoFiltersSideBySide, MatchEachFilterAlone)
{
    const auto c = GetParam();
    std::vector<std::unique_ptr<StereoFilter>> fast, plain;

    // Both sets are built and set up alike, so any later difference comes from the way they are
    // run.
    for (auto* set : { &fast, &plain })
        for (int f = 0; f < c.count; ++f)
        {
            set->push_back (std::make_unique<StereoFilter> (kindOf (f, c.withOddKinds)));
            setUp (*set->back(), f, c.withOddKinds);
        }

    for (int block = 0; block < 10; ++block)
    {
        std::vector<juce::AudioBuffer<double>> fastBuffers, plainBuffers;
        for (int f = 0; f < c.count; ++f)
        {
            fastBuffers.push_back (noise (c.channels, c.blockSize, 100 * block + f));
            plainBuffers.push_back (fastBuffers.back());
        }

        StereoFilter* filters[16];
        juce::AudioBuffer<double>* buffers[16];
        for (int f = 0; f < c.count; ++f)
        {
            // Settings move in both sets before either is processed, so the same change is pending
            // at the start of the same block.
            move (*fast[(size_t) f], block, f);
            move (*plain[(size_t) f], block, f);
            filters[f] = fast[(size_t) f].get();
            buffers[f] = &fastBuffers[(size_t) f];
        }

        StereoFilter::processSideBySide (filters, buffers, c.count);
        for (int f = 0; f < c.count; ++f)
            plain[(size_t) f]->process (plainBuffers[(size_t) f]);

        for (int f = 0; f < c.count; ++f)
        {
            expectSameSamples (fastBuffers[(size_t) f], plainBuffers[(size_t) f], f);
            // Equal samples alone could hide a ramp left at another position, for instance in a
            // bypassed filter, so the current values are compared too. Both channels are read even
            // in the mono cases.
            for (int ch = 0; ch < 2; ++ch)
            {
                EXPECT_EQ (fast[(size_t) f]->getFrequency (ch), plain[(size_t) f]->getFrequency (ch));
                EXPECT_EQ (fast[(size_t) f]->getQ (ch), plain[(size_t) f]->getQ (ch));
                EXPECT_EQ (fast[(size_t) f]->getGain (ch), plain[(size_t) f]->getGain (ch));
            }
            EXPECT_EQ (fast[(size_t) f]->isSettled(), plain[(size_t) f]->isSettled()) << "filter " << f;
        }
    }
}

// The cases run from 1 to 9 filters and include blocks of 1, 7 and 33 samples, buffers of one and
// three channels, and sets with the odd kinds mixed in.
INSTANTIATE_TEST_SUITE_P (Cases, StereoFiltersSideBySide,
                          testing::Values (FilterCase { 1, 2, 512, false }, FilterCase { 2, 2, 512, false },
                                           FilterCase { 3, 2, 512, false }, FilterCase { 4, 2, 512, false },
                                           FilterCase { 5, 2, 33, false }, FilterCase { 3, 2, 1, false },
                                           FilterCase { 4, 2, 7, false }, FilterCase { 4, 1, 64, false },
                                           FilterCase { 8, 2, 64, false }, FilterCase { 9, 2, 64, false },
                                           FilterCase { 6, 2, 64, true }, FilterCase { 7, 2, 512, true },
                                           FilterCase { 6, 1, 16, true }, FilterCase { 4, 3, 64, false }));
} // namespace

namespace
{
// A high pass on one signal and band passes into copies of it and of another, some two places
// behind the high pass (so they join the pass) or one place (so all run in turn).
struct FedCase
{
    int channels, blockSize;
    // When true, filter 1 takes the place of filter 2 in reading what filter 0 writes; filter 3
    // reads it in either case.
    bool feedsNextOne;
};

class FedStereoFilters : public testing::TestWithParam<FedCase>
{
};

TEST_P (FedStereoFilters, MatchCopyingEachInputAndRunningEachFilterInTurn)
{
    const auto c = GetParam();
    constexpr int count = 5;
    std::vector<std::unique_ptr<StereoFilter>> fast, plain;
    for (auto* set : { &fast, &plain })
        for (int f = 0; f < count; ++f)
        {
            set->push_back (
                std::make_unique<StereoFilter> (f == 0 ? StereoFilter::highPass : StereoFilter::bandPass));
            setUp (*set->back(), f, false);
        }

    for (int block = 0; block < 8; ++block)
    {
        // `main` is only read, `detector` is filtered in place by filter 0 and read by two others,
        // and each of the remaining four filters writes one of the copies.
        struct Signals
        {
            juce::AudioBuffer<double> main, detector;
            std::vector<juce::AudioBuffer<double>> copies;
        };
        Signals signals[2];
        for (auto& s : signals)
        {
            // Seeds depend on the block alone, so both sets start alike. Each block uses six seeds
            // out of a step of seven, 0 to 5 and then 7 to 12, so none is used twice.
            s.main = noise (c.channels, c.blockSize, 7 * block);
            s.detector = noise (c.channels, c.blockSize, 7 * block + 1);
            for (int k = 0; k < 4; ++k)
                s.copies.push_back (noise (c.channels, c.blockSize, 7 * block + 2 + k));
        }

        const auto arrange = [&] (Signals& s, std::vector<std::unique_ptr<StereoFilter>>& set,
                                  StereoFilter** filters, const juce::AudioBuffer<double>** inputs,
                                  juce::AudioBuffer<double>** outputs)
        {
            const juce::AudioBuffer<double>* sources[count] = { nullptr, &s.main, &s.detector, &s.detector,
                                                                &s.main };
            if (c.feedsNextOne)
                std::swap (sources[1], sources[2]);
            for (int f = 0; f < count; ++f)
            {
                filters[f] = set[(size_t) f].get();
                inputs[f] = sources[f];
                outputs[f] = f == 0 ? &s.detector : &s.copies[(size_t) f - 1];
            }
        };

        StereoFilter* filters[2][count];
        const juce::AudioBuffer<double>* inputs[2][count];
        juce::AudioBuffer<double>* outputs[2][count];
        for (int f = 0; f < count; ++f)
        {
            move (*fast[(size_t) f], block, f);
            move (*plain[(size_t) f], block, f);
        }
        arrange (signals[0], fast, filters[0], inputs[0], outputs[0]);
        arrange (signals[1], plain, filters[1], inputs[1], outputs[1]);

        StereoFilter::processSideBySide (filters[0], inputs[0], outputs[0], count);
        // Running in order matters: filter 0 must finish the detector signal before a later filter
        // copies it.
        for (int f = 0; f < count; ++f)
        {
            auto& output = *outputs[1][f];
            if (inputs[1][f] != nullptr)
                output.makeCopyOf (*inputs[1][f]);
            filters[1][f]->process (output);
        }

        // The detector is filter 0's output, and copy k is reported as filter k + 1, which wrote
        // it.
        expectSameSamples (signals[0].detector, signals[1].detector, 0);
        for (int k = 0; k < 4; ++k)
            expectSameSamples (signals[0].copies[(size_t) k], signals[1].copies[(size_t) k], k + 1);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, FedStereoFilters,
                          testing::Values (FedCase { 2, 512, false }, FedCase { 2, 1, false },
                                           FedCase { 2, 33, false }, FedCase { 2, 64, true },
                                           FedCase { 1, 64, false }));
} // namespace
