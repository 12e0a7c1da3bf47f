#include "gui/meters/PeakHolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

namespace
{
void prepareHolder (PeakHolder& holder, double rate, int blockSize, float holdMs, float releaseMs)
{
    holder.setReleaseTime (releaseMs);
    holder.setHoldTime (holdMs);
    holder.prepare ({ rate, (juce::uint32) blockSize, 1 });
}

// The held value after each block of the given inputs.
std::vector<double> feed (PeakHolder& holder, std::initializer_list<double> inputs, int blockSize)
{
    std::vector<double> values;
    for (auto x : inputs)
    {
        holder.process (x, blockSize);
        values.push_back (holder.getValue());
    }
    return values;
}

struct Timing
{
    int heldBlocks = 0;    // blocks after the extreme's block that still show it
    int releaseBlocks = 0; // blocks from the first lower value to the floor, that one included
};

// Gives one extreme, then zeros, in host blocks of `blockSize`, and measures how long the value
// holds and falls.
Timing measure (PeakHolder& holder, double extreme, int blockSize)
{
    Timing t;
    holder.process (extreme, blockSize);
    while (t.heldBlocks < 1000000)
    {
        holder.process (0.0, blockSize);
        if (holder.getValue() != extreme)
            break;
        ++t.heldBlocks;
    }
    for (t.releaseBlocks = 1; holder.getValue() != 0.0 && t.releaseBlocks < 1000000; ++t.releaseBlocks)
        holder.process (0.0, blockSize);
    return t;
}
} // namespace

static_assert (! std::is_base_of_v<juce::Timer, PeakHolder>, "the audio side must not own a timer");
static_assert (! std::is_base_of_v<juce::MultiTimer, PeakHolder>, "the audio side must not own a timer");
static_assert (std::is_base_of_v<juce::Component, PeakHolder>);

TEST (PeakHolder, KeepsTheMostExtremeValue)
{
    struct Case
    {
        std::initializer_list<double> inputs;
        std::vector<double> held;
    };
    const Case cases[] = {
        { { 3.0, 5.0, 4.0 }, { 3.0, 5.0, 5.0 } },           { { -2.0, -6.0, -3.0 }, { -2.0, -6.0, -6.0 } },
        { { -2.0, -6.0, 1.0 }, { -2.0, -6.0, 1.0 } }, // above the held value: taken at once
        { { 4.0, -1.0, -0.5 }, { 4.0, -1.0, -1.0 } }, // below it in the other direction: likewise
        { { 0.0, 0.0, 2.5, 0.0 }, { 0.0, 0.0, 2.5, 2.5 } },
    };

    for (const auto& c : cases)
    {
        PeakHolder holder;
        prepareHolder (holder, 48000.0, 512, 1000.0f, 1000.0f);
        EXPECT_EQ (feed (holder, c.inputs, 512), c.held);
    }
}

TEST (PeakHolder, HoldsThenReleasesLinearlyAt48kHzIn512SampleBlocks)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 10.0f, 600.0f);

    holder.process (-12.0, 512);
    holder.process (0.0, 512); // 10 ms later: the hold has run out, the fall starts here
    EXPECT_EQ (holder.getValue(), -12.0);

    std::vector<double> falling;
    while (holder.getValue() != 0.0 && falling.size() < 1000)
    {
        holder.process (0.0, 512);
        falling.push_back (holder.getValue());
    }

    // 28800 steps in blocks of 512: 57 blocks, equal steps, the last one landing on 0.
    ASSERT_EQ (falling.size(), 57u);
    const auto step = falling[0] - -12.0;
    EXPECT_NEAR (step, 12.0 * 512.0 / 28800.0, 1e-9);
    for (size_t i = 1; i + 1 < falling.size(); ++i)
        EXPECT_NEAR (falling[i] - falling[i - 1], step, 1e-9) << i;
    EXPECT_EQ (falling.back(), 0.0);
}

TEST (PeakHolder, HoldAndReleaseTimesAcrossRatesAndBlockSizes)
{
    for (auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (auto blockSize : { 1, 7, 64, 512, 4096 })
        {
            PeakHolder holder;
            prepareHolder (holder, rate, blockSize, 200.0f, 300.0f);
            const auto t = measure (holder, 0.8, blockSize);

            const auto blockMs = 1000.0 * blockSize / rate;
            const auto heldMs = blockMs * (t.heldBlocks + 1);
            const auto releaseMs = blockMs * t.releaseBlocks;
            EXPECT_GE (heldMs, 200.0) << rate << " / " << blockSize;
            EXPECT_LE (heldMs, 200.0 + 2.0 * blockMs) << rate << " / " << blockSize;
            EXPECT_GE (releaseMs, 300.0 - blockMs) << rate << " / " << blockSize;
            EXPECT_LE (releaseMs, 300.0 + blockMs) << rate << " / " << blockSize;
        }
}

TEST (PeakHolder, TheHoldIsATimeWhateverTheHostBlocks)
{
    struct Case
    {
        double rate;
        int maximumBlockSize;
        std::vector<int> hostBlocks; // repeated in turn
        float holdMs, releaseMs;
        int heldBlocks, releaseBlocks;
    };
    // The hold ends at the first block that starts hold x rate samples after the extreme's block
    // started; the release falls by the prepared maximum per block, so its block count depends
    // only on the ramp length floor (release x rate) and that maximum.
    const Case cases[] = {
        { 48000.0, 4096, { 480 }, 100.0f, 600.0f, 10, 8 },      // 4800 samples, 28800 / 4096
        { 44100.0, 512, { 64 }, 200.0f, 300.0f, 138, 26 },      // 8820 / 64, 13230 / 512
        { 96000.0, 4096, { 1 }, 10.0f, 100.0f, 960, 3 },        // 960 / 1, 9600 / 4096
        { 192000.0, 2048, { 7 }, 50.0f, 250.0f, 1372, 24 },     // 9600 / 7, 48000 / 2048
        { 48000.0, 512, { 512 }, 10.0f, 600.0f, 1, 57 },        // blocks of the maximum
        { 48000.0, 4096, { 100, 300 }, 100.0f, 600.0f, 24, 8 }, // 12 pairs of 400 samples
    };

    for (const auto& c : cases)
    {
        PeakHolder holder;
        prepareHolder (holder, c.rate, c.maximumBlockSize, c.holdMs, c.releaseMs);
        size_t next = 0;
        const auto nextBlock = [&] { return c.hostBlocks[next++ % c.hostBlocks.size()]; };

        holder.process (0.75, nextBlock());
        auto held = 0;
        for (; held < 100000; ++held)
        {
            holder.process (0.0, nextBlock());
            if (holder.getValue() != 0.75)
                break;
        }
        auto release = 1;
        for (; holder.getValue() != 0.0 && release < 100000; ++release)
            holder.process (0.0, nextBlock());

        EXPECT_EQ (held, c.heldBlocks)
            << c.rate << " Hz, maximum " << c.maximumBlockSize << ", blocks of " << c.hostBlocks.front();
        EXPECT_EQ (release, c.releaseBlocks)
            << c.rate << " Hz, maximum " << c.maximumBlockSize << ", blocks of " << c.hostBlocks.front();
    }
}

TEST (PeakHolder, EmptyBlocksDoNotCountTowardsTheHold)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 10.0f, 600.0f);
    holder.process (2.0, 0);
    for (int i = 0; i < 100; ++i)
        holder.process (0.0, 0);
    EXPECT_EQ (holder.getValue(), 2.0);
    holder.process (0.0, 480); // the 480 samples of the hold
    holder.process (0.0, 512);
    EXPECT_EQ (holder.getValue(), 2.0) << "the fall starts with the next block";
    holder.process (0.0, 512);
    EXPECT_LT (holder.getValue(), 2.0);
}

TEST (PeakHolder, ANewExtremeDuringTheReleaseRestartsTheHold)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 100.0f, 200.0f);

    holder.process (5.0, 512);
    while (holder.getValue() > 2.5)
        holder.process (0.0, 512);
    const auto falling = holder.getValue();

    holder.process (falling + 0.5, 512);
    EXPECT_EQ (holder.getValue(), falling + 0.5);

    // Held again for the full hold time.
    const auto t = measure (holder, 4.9, 512);
    EXPECT_GE (1000.0 * 512 / 48000.0 * (t.heldBlocks + 1), 100.0);
}

TEST (PeakHolder, ZerosLetTheReleaseRunOn)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 10.0f, 100.0f);
    const auto t = measure (holder, 1.0, 512);
    EXPECT_EQ (t.heldBlocks, 1);
    EXPECT_GT (t.releaseBlocks, 1);
    holder.process (0.0, 512);
    EXPECT_EQ (holder.getValue(), 0.0);
}

TEST (PeakHolder, TheHoldTimeAppliesFromTheNextExtreme)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 480, 100.0f, 100.0f); // blocks of 10 ms

    holder.process (1.0, 480);
    holder.setHoldTime (20.0f);
    for (int i = 0; i < 5; ++i)
        holder.process (0.0, 480);
    EXPECT_EQ (holder.getValue(), 1.0); // still the 100 ms hold

    holder.process (2.0, 480);
    holder.process (0.0, 480);
    holder.process (0.0, 480);
    holder.process (0.0, 480);
    EXPECT_LT (holder.getValue(), 2.0); // the 20 ms hold
}

TEST (PeakHolder, UnpreparedHolderDropsAtOnceAfterItsHold)
{
    PeakHolder holder;
    holder.setHoldTime (5.0f);
    const auto t = measure (holder, 3.0, 256);
    EXPECT_EQ (t.releaseBlocks, 1);
}

TEST (PeakHolder, ResetAndANewReleaseTimeDropToTheFloor)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 1000.0f, 1000.0f);

    holder.process (7.0, 512);
    holder.reset();
    EXPECT_EQ (holder.getValue(), 0.0);
    holder.process (0.0, 512);
    EXPECT_EQ (holder.getValue(), 0.0);
    holder.process (2.0, 512); // against the floor, any value is a new extreme
    EXPECT_EQ (holder.getValue(), 2.0);

    holder.setReleaseTime (300.0f);
    EXPECT_EQ (holder.getValue(), 0.0);
    holder.process (1.0, 512);
    EXPECT_EQ (holder.getValue(), 1.0);
}

TEST (PeakHolder, RunsOnAnAudioThreadWithNoMessageLoop)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 10.0f, 20.0f);

    // No message is dispatched during this test: the hold and release come from the blocks alone.
    std::vector<double> seen;
    std::thread audio (
        [&]
        {
            holder.process (0.9, 512);
            for (int i = 0; i < 10; ++i)
            {
                holder.process (0.0, 512);
                seen.push_back (holder.getValue());
            }
        });
    audio.join();

    EXPECT_EQ (seen.front(), 0.9);
    EXPECT_EQ (seen.back(), 0.0);
}
