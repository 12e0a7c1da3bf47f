// The side-by-side forms give, bit for bit, what their one-at-a-time forms give.

#include "dsp/MLevelDetector.h"
#include "dsp/ModDelayLine.h"
#include "dsp/StereoFilter.h"
#include "dsp/SubProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Uniform noise between -level and +level. The same seed gives the same samples, and the channels
// are filled one after the other from one generator, so they differ from each other.
juce::AudioBuffer<double> noise (int channels, int length, int seed, double level = 0.5)
{
    juce::AudioBuffer<double> buffer (channels, length);
    juce::Random random (seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, level * (2.0 * random.nextDouble() - 1.0));
    return buffer;
}

void expectSameSamples (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}

// A chain of a low pass and a high pass on its own buffer, with settings that move between
// blocks so that ramps and redesigns happen.
struct FilterChain
{
    StereoFilter lowPass { StereoFilter::lowPass }, highPass { StereoFilter::highPass };

    // The index gives every chain settings of its own, so a result that lands in the wrong chain
    // shows up. Chain 2, for example, has its low pass at 5000 and 4300 and its high pass at 180.
    void prepare (double rate, int index)
    {
        const juce::dsp::ProcessSpec setup { rate, 512, 2 };
        lowPass.prepare (setup);
        highPass.prepare (setup);
        lowPass.setFrequency (2000.0f + 1500.0f * (float) index, 2500.0f + 900.0f * (float) index);
        highPass.setFrequency (40.0f + 70.0f * (float) index, -1.0f);
        lowPass.setQ (0.707f, 1.3f);
    }

    // Has to be called with the same arguments on both copies of a chain, before the block is
    // processed. Over 12 blocks the low pass moves in blocks 1, 4, 7 and 10 and the high pass in
    // 2, 6 and 10, so block 10 changes both at once. Chain 0 gets a modulation of 0.
    void move (int block, int index)
    {
        if (block % 3 == 1)
            lowPass.setFrequency (3000.0f + 100.0f * (float) (block + index), -1.0f);
        if (block % 4 == 2)
            highPass.setFrequencyModulation (0.1f * (float) index, -1.0f);
    }
};

struct ChainCase
{
    // At most 8 chains, the size of the pointer arrays in the test. bypassedChain is used as an
    // index, so it has to be below this number.
    int chains, channels;
    double rate;
    int blockSize;
    int bypassedChain; // -1 for none
};

class ChainsSideBySide : public testing::TestWithParam<ChainCase>
{
};

TEST_P (ChainsSideBySide, MatchProcessInSeriesOnEachChain)
{
    const auto c = GetParam();
    // Two equal sets of chains: fast goes through the side-by-side call, plain through the
    // reference. The filters sit behind unique_ptr, so they stay where they are when the vectors
    // grow.
    std::vector<std::unique_ptr<FilterChain>> fast, plain;
    std::vector<juce::AudioBuffer<double>> fastBuffers, plainBuffers;

    for (int k = 0; k < c.chains; ++k)
    {
        for (auto* set : { &fast, &plain })
        {
            set->push_back (std::make_unique<FilterChain>());
            set->back()->prepare (c.rate, k);
        }
        fastBuffers.push_back (noise (c.channels, c.blockSize, 10 + k));
        // A copy of the buffer just made, so both sides start from equal samples. The buffers are
        // not refilled later: each block filters the result of the block before, and a difference
        // would carry on into the following ones.
        plainBuffers.push_back (fastBuffers.back());
    }

    // Only the high pass of one chain is bypassed, so that chain has one filter to run while its
    // neighbours have two.
    if (c.bypassedChain >= 0)
    {
        fast[(size_t) c.bypassedChain]->highPass.setBypassed (true);
        plain[(size_t) c.bypassedChain]->highPass.setBypassed (true);
    }

    for (int block = 0; block < 12; ++block)
    {
        StereoFilter* lows[8];
        StereoFilter* highs[8];
        juce::AudioBuffer<double>* buffers[8];

        for (int k = 0; k < c.chains; ++k)
        {
            // Both copies move before either is processed; otherwise they would run the same block
            // with different settings.
            fast[(size_t) k]->move (block, k);
            plain[(size_t) k]->move (block, k);
            lows[k] = &fast[(size_t) k]->lowPass;
            highs[k] = &fast[(size_t) k]->highPass;
            buffers[k] = &fastBuffers[(size_t) k];
        }

        // The two filter arrays and the buffers are matched by position: entry k of each belongs
        // to chain k.
        StereoFilter::processChainsSideBySide (lows, highs, buffers, c.chains);
        for (int k = 0; k < c.chains; ++k)
            StereoFilter::processInSeries ({ &plain[(size_t) k]->lowPass, &plain[(size_t) k]->highPass },
                                           plainBuffers[(size_t) k]);

        for (int k = 0; k < c.chains; ++k)
            expectSameSamples (fastBuffers[(size_t) k], plainBuffers[(size_t) k]);
    }
}

// The cases vary the number of chains from 1 to 6, use one and three channels beside the usual
// two, and include blocks of 1, 2, 7 and 33 samples that fill no round group. The case with
// bypassedChain 2 switches off the high pass of the middle one of five.
INSTANTIATE_TEST_SUITE_P (
    Cases, ChainsSideBySide,
    testing::Values (ChainCase { 1, 2, 48000.0, 512, -1 }, ChainCase { 2, 2, 44100.0, 7, -1 },
                     ChainCase { 3, 2, 96000.0, 64, -1 }, ChainCase { 4, 2, 48000.0, 1, -1 },
                     ChainCase { 5, 2, 48000.0, 512, -1 }, ChainCase { 6, 2, 192000.0, 33, -1 },
                     ChainCase { 5, 2, 48000.0, 512, 2 }, ChainCase { 3, 1, 48000.0, 64, -1 },
                     ChainCase { 2, 3, 44100.0, 64, -1 }, ChainCase { 5, 2, 48000.0, 1, -1 },
                     ChainCase { 3, 2, 48000.0, 2, -1 }, ChainCase { 5, 2, 44100.0, 7, -1 }));

//==================================================================================================
// Five peak filters in series; which ones are bypassed or transparent, and which channel is silent.
struct SeriesCase
{
    int bypassed;    // -1 for none
    int transparent; // gain exactly 1 and no state: the design passes through
    bool silentRight;
    int blockSize;
};

class SeriesNotingRight : public testing::TestWithParam<SeriesCase>
{
};

TEST_P (SeriesNotingRight, MatchesProcessInSeriesAndNotesWhatEachFilterHears)
{
    const auto c = GetParam();
    constexpr int count = 5;
    std::vector<std::unique_ptr<StereoFilter>> fast, plain;

    // Both sets get the same five peaks at 200, 400, 600, 800 and 1000 Hz. The transparent one is
    // given a gain of exactly 1 before it has processed anything, so it has no state to ring out.
    for (auto* set : { &fast, &plain })
        for (int f = 0; f < count; ++f)
        {
            set->push_back (std::make_unique<StereoFilter> (StereoFilter::peak));
            auto& filter = *set->back();
            filter.prepare ({ 48000.0, 4096, 2 });
            filter.setFrequency (200.0f * (float) (f + 1), -1.0f);
            filter.setGain (f == c.transparent ? 1.0f : 1.5f + 0.2f * (float) f, -1.0f);
            filter.setBypassed (f == c.bypassed);
        }

    for (int block = 0; block < 6; ++block)
    {
        auto input = noise (2, c.blockSize, 70 + block);
        // After a loud first block, a silent right input still rings out of the filters' state.
        if (c.silentRight && block > 0)
            input.clear (1, 0, c.blockSize);
        // Each side filters its own copy in place, and every block begins with new noise.
        auto fastBuffer = input, plainBuffer = input;

        StereoFilter* filters[count];
        bool noted[count] {};
        for (int f = 0; f < count; ++f)
        {
            // Except for the transparent filter, the gain grows by 0.1 with each block, so the
            // filters have a new target to follow. Filter 2 in block 3, for example, gets 1.5 +
            // 0.5 = 2.0.
            fast[(size_t) f]->setGain (f == c.transparent ? 1.0f : 1.5f + 0.1f * (float) (f + block), -1.0f);
            plain[(size_t) f]->setGain (f == c.transparent ? 1.0f : 1.5f + 0.1f * (float) (f + block), -1.0f);
            filters[f] = fast[(size_t) f].get();
        }

        StereoFilter::processInSeriesNotingRight (filters, count, fastBuffer, noted);

        for (int f = 0; f < count; ++f)
        {
            // Measured before filter f runs, when the buffer holds what the filters before it
            // left. After the process call below it would tell what this filter gives out instead
            // of what it hears.
            const auto heard = plainBuffer.getMagnitude (1, 0, c.blockSize) > 0.0;
            EXPECT_EQ (noted[f], heard) << "filter " << f << ", block " << block;
            plain[(size_t) f]->process (plainBuffer);
        }

        expectSameSamples (fastBuffer, plainBuffer);
    }
}

// Bypassed and transparent filters appear at the start, inside and at the end of the series,
// partly together with a silent right channel. The last case has blocks of a single sample.
INSTANTIATE_TEST_SUITE_P (Cases, SeriesNotingRight,
                          testing::Values (SeriesCase { -1, -1, false, 512 }, SeriesCase { 2, -1, false, 64 },
                                           SeriesCase { -1, 4, false, 7 }, SeriesCase { -1, -1, true, 512 },
                                           SeriesCase { 0, 3, true, 33 }, SeriesCase { 4, 0, true, 1 }));

TEST (SeriesNotingRight, AllSilentRightNotesNothing)
{
    StereoFilter first (StereoFilter::peak), second (StereoFilter::peak);
    for (auto* filter : { &first, &second })
    {
        filter->prepare ({ 48000.0, 512, 2 });
        filter->setGain (2.0f, -1.0f);
    }

    auto buffer = noise (2, 256, 3);
    buffer.clear (1, 0, 256);
    StereoFilter* filters[] = { &first, &second };
    // Start as true, so the test passes only if the call writes false itself.
    bool noted[] = { true, true };
    // The filters are new and hold no state, so nothing can ring into the right channel and it
    // must stay at zero, although the left channel carries noise.
    StereoFilter::processInSeriesNotingRight (filters, 2, buffer, noted);

    EXPECT_FALSE (noted[0]);
    EXPECT_FALSE (noted[1]);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0);
}

// A right channel of negative zeros is as silent as one of zeros, while what the first filter
// still rings out of its state is heard by the second.
TEST (SeriesNotingRight, NegativeZerosAreSilence)
{
    StereoFilter first (StereoFilter::peak), second (StereoFilter::peak);
    for (auto* filter : { &first, &second })
    {
        filter->prepare ({ 48000.0, 512, 2 });
        filter->setGain (2.0f, -1.0f);
    }

    StereoFilter* filters[] = { &first, &second };
    bool noted[] = { false, false };
    // Past the gain ramp, so that both filters run.
    for (int block = 0; block < 4; ++block)
    {
        auto loud = noise (2, 256, 4 + block);
        StereoFilter::processInSeriesNotingRight (filters, 2, loud, noted);
    }

    auto buffer = noise (2, 256, 9);
    // -0.0 equals 0.0 but has its sign bit set, so a test of the raw bits would take this channel
    // for sound.
    for (int i = 0; i < 256; ++i)
        buffer.setSample (1, i, -0.0);
    StereoFilter::processInSeriesNotingRight (filters, 2, buffer, noted);

    // The first filter gets only the negative zeros. The loud blocks before have left it with
    // state, and what rings out of that reaches the second.
    EXPECT_FALSE (noted[0]);
    EXPECT_TRUE (noted[1]);
}

// Up to eight second-order filters in series, some of them a first-order one that must run on its
// own, against each filter's own process.
TEST (FiltersInSeries, MatchEachFilterInTurnBitForBit)
{
    const int kinds[] = { StereoFilter::peak,     StereoFilter::lowShelf, StereoFilter::highPass,
                          StereoFilter::lowPass,  StereoFilter::peak,     StereoFilter::highShelf,
                          StereoFilter::bandPass, StereoFilter::peak };

    for (const auto count : { 4, 5, 6, 8 })
        for (const auto withFirstOrder : { false, true })
        {
            std::vector<std::unique_ptr<StereoFilter>> fast, plain;
            for (auto* set : { &fast, &plain })
                for (int f = 0; f < count; ++f)
                {
                    // The first-order filter takes the fourth place. With 4 filters it is the
                    // last, with 5 one filter follows it, and with 8 it splits the series into
                    // three before and four after.
                    const auto kind = withFirstOrder && f == 3 ? StereoFilter::firstOrderLowPass : kinds[f];
                    set->push_back (std::make_unique<StereoFilter> (kind));
                    auto& filter = *set->back();
                    filter.prepare ({ 48000.0, 512, 2 });
                    // The two channels get different frequencies, so that a mix-up of left and
                    // right coefficients is noticed. Filter 7, for example, is set to 1200 and
                    // 1360.
                    filter.setFrequency (150.0f * (float) (f + 1), 170.0f * (float) (f + 1));
                    filter.setGain (1.2f + 0.3f * (float) f, 0.8f);
                }

            // The counts tested, up to 8, have to fit into this array.
            StereoFilter* filters[StereoFilter::maximumInSeries];
            for (int f = 0; f < count; ++f)
                filters[f] = fast[(size_t) f].get();

            for (int block = 0; block < 4; ++block)
            {
                // Block 2 has 77 samples between blocks of 512, so state from a long block runs
                // into a short one and back again.
                const auto input = noise (2, block == 2 ? 77 : 512, 90 + block);
                auto fastBuffer = input, plainBuffer = input;
                StereoFilter::processInSeries (filters, count, fastBuffer);
                for (auto& filter : plain)
                    filter->process (plainBuffer);
                expectSameSamples (fastBuffer, plainBuffer);
            }
        }
}

//==================================================================================================
struct BandCase
{
    // Takes effect from block 2 on, so two loud blocks come first and leave state in the bands.
    bool silentRight;
    int bypassedBand;  // -1 for none
    int listeningBand; // -1 for none
};

class BandsInSeries : public testing::TestWithParam<BandCase>
{
};

TEST_P (BandsInSeries, MatchProcessAudioOfEachBandInTurn)
{
    const auto c = GetParam();
    constexpr int count = 5, blockSize = 256;
    std::vector<std::unique_ptr<SubProcessor>> fast, plain;

    // Both sets are built alike. The frequencies are 100, 400, 900, 1600 and 2500, and the gains
    // -3, -1, 0, 3 and 5. Band 2 is set to 0 outside the formula, which would give 1. The
    // direction alternates from band to band.
    for (auto* set : { &fast, &plain })
        for (int b = 0; b < count; ++b)
        {
            set->push_back (std::make_unique<SubProcessor>());
            auto& band = *set->back();
            band.prepare ({ 48000.0, blockSize, 2 });
            band.setParameter (SubProcessor::frequencyParameter, 100.0f * (float) (b + 1) * (float) (b + 1));
            band.setParameter (SubProcessor::gainParameter, b == 2 ? 0.0f : 2.0f * (float) b - 3.0f);
            band.setParameter (SubProcessor::thresholdParameter, -30.0f);
            band.setParameter (SubProcessor::ratioParameter, 3.0f);
            band.setParameter (SubProcessor::directionParameter, (float) (b % 2));
            band.setParameter (SubProcessor::onParameter, b == c.bypassedBand ? 0.0f : 1.0f);
            band.setParameter (SubProcessor::sideListenParameter, b == c.listeningBand ? 1.0f : 0.0f);
        }

    for (int block = 0; block < 8; ++block)
    {
        auto audio = noise (2, blockSize, 300 + block);
        if (c.silentRight && block > 1)
            audio.clear (1, 0, blockSize);
        auto fastAudio = audio, plainAudio = audio;

        // A key buffer for each band on each side, since the keys are handed over for writing and
        // are compared after the call as well.
        std::vector<juce::AudioBuffer<double>> fastKeys, plainKeys;
        for (int b = 0; b < count; ++b)
        {
            fastKeys.push_back (audio);
            plainKeys.push_back (audio);
        }

        SubProcessor* bands[count];
        juce::AudioBuffer<double>* keys[count];
        const juce::AudioBuffer<double>* keysLeft[count];
        for (int b = 0; b < count; ++b)
        {
            bands[b] = fast[(size_t) b].get();
            keys[b] = &fastKeys[(size_t) b];
            // The same buffer as keys[b], seen as const: the audio step reads what processKeys
            // left in it.
            keysLeft[b] = keys[b];
        }

        // Here all keys are done before any audio, while the reference finishes key and audio of
        // one band before the next. The two orders can agree because each key is a copy of the
        // untouched block, not of what the earlier bands give out.
        SubProcessor::processKeys (bands, keys, count, blockSize);
        SubProcessor::processAudioInSeries (bands, keysLeft, count, fastAudio);
        for (int b = 0; b < count; ++b)
            plain[(size_t) b]->process (plainAudio, plainKeys[(size_t) b]);

        expectSameSamples (fastAudio, plainAudio);
        for (int b = 0; b < count; ++b)
        {
            expectSameSamples (fastKeys[(size_t) b], plainKeys[(size_t) b]);
            // The meter and the effective gain are compared too, so that state which leaves no
            // trace in this block's samples is also covered.
            EXPECT_EQ (fast[(size_t) b]->getGainMeterValue(), plain[(size_t) b]->getGainMeterValue())
                << "band " << b << ", block " << block;
            EXPECT_EQ (fast[(size_t) b]->getEffectiveGainDb (1), plain[(size_t) b]->getEffectiveGainDb (1));
        }
    }
}

// Covers all bands active, a silent right channel, a bypassed first band together with that
// silence, a bypassed band inside the series, and one band with side listen on.
INSTANTIATE_TEST_SUITE_P (Cases, BandsInSeries,
                          testing::Values (BandCase { false, -1, -1 }, BandCase { true, -1, -1 },
                                           BandCase { true, 0, -1 }, BandCase { false, 3, -1 },
                                           BandCase { false, -1, 1 }));

//==================================================================================================
TEST (DetectorsSideBySide, MatchEachDetectorAlone)
{
    constexpr int most = MLevelDetector::maxSideBySide, length = 300;
    const auto inf = std::numeric_limits<double>::infinity();

    // Each count has to stay within maxSideBySide, the size of the pointer arrays below. The odd
    // and even counts leave groups of different sizes to be handled.
    for (const auto count : { 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 14, most })
    {
        std::vector<MLevelDetector> fast ((size_t) count), plain ((size_t) count);
        std::vector<std::vector<double>> inputs, fastOut, plainOut;

        for (int d = 0; d < count; ++d)
        {
            for (auto* set : { &fast, &plain })
            {
                auto& detector = (*set)[(size_t) d];
                // Detectors 1, 4, 7 and so on measure peaks and the others keep their default
                // type, so different kinds run next to each other.
                if (d % 3 == 1)
                    detector.ballistics.levelType = MBallisticsFilter::peakLevel;
                detector.prepare ({ 48000.0, 512, 1 });
                // Every detector has its own times, for example 2.5 and 34 for detector 2, so
                // swapped lanes would give different envelopes.
                detector.setAttackTime (0.5 + d);
                detector.setReleaseTime (20.0 + 7.0 * d);
            }

            std::vector<double> x ((size_t) length);
            juce::Random random (900 + d);
            // The second factor lies between 0.001 and 1, so the level jumps over a range of about
            // 60 dB and the envelopes both rise and fall.
            for (auto& v : x)
                v = (2.0 * random.nextDouble() - 1.0) * std::pow (10.0, -3.0 * random.nextDouble());
            // Infinities and a NaN in neighbouring samples. The vectors are compared with ==,
            // where NaN differs from itself, so the test also fails if a NaN gets through to both
            // outputs.
            x[17] = inf;
            x[18] = -inf;
            x[19] = std::nan ("");
            inputs.push_back (x);
            fastOut.emplace_back ((size_t) length);
            plainOut.emplace_back ((size_t) length);
        }

        MLevelDetector* detectors[most];
        const double* in[most];
        double* out[most];
        for (int d = 0; d < count; ++d)
        {
            detectors[d] = &fast[(size_t) d];
            in[d] = inputs[(size_t) d].data();
            out[d] = fastOut[(size_t) d].data();
        }

        MLevelDetector::processEnvelopes (detectors, in, out, count, length);
        for (int d = 0; d < count; ++d)
            plain[(size_t) d].processEnvelope (inputs[(size_t) d].data(), plainOut[(size_t) d].data(),
                                               length);

        for (int d = 0; d < count; ++d)
        {
            EXPECT_EQ (fastOut[(size_t) d], plainOut[(size_t) d]) << count << " detectors, detector " << d;
            // Equal outputs alone would not show a state that is wrong only for the next block.
            EXPECT_EQ (fast[(size_t) d].getState(), plain[(size_t) d].getState());
        }
    }
}

//==================================================================================================
TEST (DelayLinePair, MatchesEachLineAlone)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        ModDelayLine fast[2], plain[2];
        for (int k = 0; k < 2; ++k)
            for (auto* line : { &fast[k], &plain[k] })
            {
                line->prepare ({ rate, 512, 1 }, 0.05);
                // The lines of the pair smooth differently, so each has to follow the shared
                // delays in its own way.
                line->setSmoothing (k == 0 ? 0.0f : 60.0f);
                line->setDelayMs (3.0f);
                line->snapToTarget();
            }

        std::vector<double> left (2000), right (2000), delays (2000);
        juce::Random random (5);
        // Runs through almost one full sine: the delay rises from 25 to 65 near sample 524 and
        // falls to -15 near sample 1571.
        for (size_t i = 0; i < delays.size(); ++i)
        {
            left[i] = random.nextDouble() - 0.5;
            right[i] = random.nextDouble() - 0.5;
            // Past both ends of the line's range too, where the delay is clamped.
            delays[i] = 25.0 + 40.0 * std::sin (0.003 * (double) i);
        }
        // Copied before processPair, which writes its results over left and right.
        auto plainLeft = left, plainRight = right;

        ModDelayLine::processPair (fast[0], left.data(), fast[1], right.data(), delays.data(), 2000);
        for (size_t i = 0; i < delays.size(); ++i)
        {
            // The reference sets the delay anew before every sample and narrows it to float. The
            // pair takes the delays as doubles and still has to arrive at exactly the same output.
            plain[0].setDelayMs ((float) delays[i]);
            plain[0].processSample (plainLeft[i]);
            plain[1].setDelayMs ((float) delays[i]);
            plain[1].processSample (plainRight[i]);
        }

        EXPECT_EQ (left, plainLeft);
        EXPECT_EQ (right, plainRight);
        for (int k = 0; k < 2; ++k)
        {
            // Compares where the delay of each line ended up as well, so that both would go on
            // alike from here.
            EXPECT_EQ (fast[k].getCurrentSamples(), plain[k].getCurrentSamples());
            EXPECT_EQ (fast[k].getDelayMs(), plain[k].getDelayMs());
        }
    }
}
} // namespace
