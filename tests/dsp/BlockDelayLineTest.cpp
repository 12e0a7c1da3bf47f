/*
 * Feeds numbered samples through a delay line in blocks and checks that each output is the input
 * from the right number of samples before. A shared helper keeps the running position over block
 * borders and works out the expected source of a sample. The cases vary the delay, the prepared
 * block size and the sizes really sent, including blocks longer than prepared and reads shorter
 * than the full delay.
 */
#include "dsp/BlockDelayLine.h"

#include <gtest/gtest.h>

namespace
{
juce::dsp::ProcessSpec setupFor (int maximumBlockSize, int channels = 2)
{
    return { 48000.0, (juce::uint32) maximumBlockSize, (juce::uint32) channels };
}

// A ramp per channel, so that every sample says where it came from.
double sampleAt (int channel, int index)
{
    // Counting starts at 1 so that no sample looks like silence, and the half step keeps the
    // channels apart: index 3 gives 4.0 on channel 0 and 4.5 on channel 1.
    return 1.0 + index + 0.5 * channel;
}

// Feeds the ramp through in blocks of the given sizes (cycled) and checks that every output
// sample is the input of `delay` samples earlier, silence before that.
void expectDelay (BlockDelayLine& line, int delay, std::initializer_list<int> blockSizes, int total,
                  int readDelay = -1)
{
    // A negative readDelay stands for the prepared delay.
    readDelay = readDelay < 0 ? delay : readDelay;
    auto position = 0;
    auto size = blockSizes.begin();

    while (position < total)
    {
        const auto n = juce::jmin (*size, total - position);
        juce::AudioBuffer<double> block (2, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, sampleAt (ch, position + i));

        // A read at the full delay takes the call without a delay argument, so both forms of
        // process get tested.
        if (readDelay == delay)
            line.process (block);
        else
            line.process (block, readDelay);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                // With a delay of 48, the first sample of a block at position 64 comes from input
                // 16 and must read 17.0.
                const auto source = position + i - readDelay;
                ASSERT_EQ (block.getSample (ch, i), source >= 0 ? sampleAt (ch, source) : 0.0)
                    << "delay " << readDelay << ", channel " << ch << ", sample " << position + i;
            }

        position += n;
        if (++size == blockSizes.end())
            size = blockSizes.begin();
    }
}
} // namespace

TEST (BlockDelayLine, TheFirstBlockOfALongerDelayIsSilent)
{
    BlockDelayLine line;
    line.prepare (setupFor (32), 48);

    juce::AudioBuffer<double> block (2, 32);
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 32; ++i)
            block.setSample (0, i, sampleAt (0, round * 32 + i));
        line.process (block);

        for (int i = 0; i < 32; ++i)
        {
            // The second block holds outputs 32 to 63. Its sample 16 is output 48, the first to
            // carry input 0.
            const auto expected = round == 0 || i < 16 ? 0.0 : sampleAt (0, i - 16);
            EXPECT_EQ (block.getSample (0, i), expected) << "round " << round << ", sample " << i;
        }
    }
}

TEST (BlockDelayLine, DelaysAcrossManyWrapsForAnyBlockSizes)
{
    // The delays lie on both sides of the block size: 500 samples take many blocks of 7 to come
    // out, while 52 fit inside one block of 512.
    const struct
    {
        int delay, maximumBlock;
        std::initializer_list<int> blocks;
    } cases[] = {
        { 48, 32, { 32 } },         { 52, 512, { 512, 1, 7, 300 } },
        { 105, 64, { 64, 63, 1 } }, { 1, 1, { 1 } },
        { 0, 16, { 16, 3 } },       { 500, 7, { 7 } },
    };

    for (const auto& c : cases)
    {
        BlockDelayLine line;
        line.prepare (setupFor (c.maximumBlock), c.delay);
        expectDelay (line, c.delay, c.blocks, 5000);
    }
}

TEST (BlockDelayLine, ShorterDelaysReadFromTheSameHistory)
{
    for (auto readDelay : { 0, 1, 20, 48 })
    {
        BlockDelayLine line;
        line.prepare (setupFor (64), 48);
        expectDelay (line, 48, { 64, 17 }, 2000, readDelay);
    }
}

TEST (BlockDelayLine, BlocksLongerThanPreparedAreDelayedInPieces)
{
    BlockDelayLine line;
    line.prepare (setupFor (32), 48);
    // The short block between the long ones checks that the position is right after a block was
    // split.
    expectDelay (line, 48, { 1000, 5, 333 }, 6000);
}

TEST (BlockDelayLine, ADelayOfZeroSamplesBypasses)
{
    BlockDelayLine line;
    line.prepare (setupFor (16), 10);
    line.setDelaySamples (0);
    EXPECT_TRUE (line.isBypassed());

    juce::AudioBuffer<double> block (2, 16);
    block.clear();
    block.setSample (1, 3, 0.25);
    line.process (block);
    EXPECT_EQ (block.getSample (1, 3), 0.25);
}

TEST (BlockDelayLine, PreparingFromSecondsTruncatesToWholeSamples)
{
    // 0.0011 s at 44.1 kHz is 48.51 samples and gives 48; at 48 kHz 52.8 gives 52. Rounding to the
    // nearest would give 49 and 53.
    const struct
    {
        double rate;
        int samples;
    } cases[] = { { 44100.0, 48 }, { 48000.0, 52 }, { 96000.0, 105 }, { 192000.0, 211 } };

    for (const auto& c : cases)
    {
        BlockDelayLine line;
        // The time is set first, since only the prepare call brings the rate that turns it into
        // samples.
        line.setDelaySeconds (0.0011f);
        line.prepareFromSeconds ({ c.rate, 512, 2 });
        EXPECT_EQ (line.getDelay(), (float) c.samples) << c.rate;
    }
}
