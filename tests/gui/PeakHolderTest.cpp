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
    holder.prepare ({rate, (juce::uint32) blockSize, 1});
}

// The held value after each block of the given inputs.
std::vector<double> feed (PeakHolder& holder, std::initializer_list<double> inputs)
{
    std::vector<double> values;
    for (auto x : inputs)
    {
        holder.process (x);
        values.push_back (holder.getValue());
    }
    return values;
}

struct Timing
{
    int heldBlocks = 0;    // blocks after the extreme's block that still show it
    int releaseBlocks = 0; // blocks from the first lower value to the floor, that one included
};

// Gives one extreme, then zeros, and measures how long the value holds and falls.
Timing measure (PeakHolder& holder, double extreme)
{
    Timing t;
    holder.process (extreme);
    while (t.heldBlocks < 1000000)
    {
        holder.process (0.0);
        if (holder.getValue() != extreme)
            break;
        ++t.heldBlocks;
    }
    for (t.releaseBlocks = 1; holder.getValue() != 0.0 && t.releaseBlocks < 1000000; ++t.releaseBlocks)
        holder.process (0.0);
    return t;
}
} // namespace

static_assert (!std::is_base_of_v<juce::Timer, PeakHolder>, "the audio side must not own a timer");
static_assert (!std::is_base_of_v<juce::MultiTimer, PeakHolder>, "the audio side must not own a timer");
static_assert (std::is_base_of_v<juce::Component, PeakHolder>);

TEST (PeakHolder, KeepsTheMostExtremeValue)
{
    struct Case
    {
        std::initializer_list<double> inputs;
        std::vector<double> held;
    };
    const Case cases[] = {
        {{3.0, 5.0, 4.0}, {3.0, 5.0, 5.0}},           {{-2.0, -6.0, -3.0}, {-2.0, -6.0, -6.0}},
        {{-2.0, -6.0, 1.0}, {-2.0, -6.0, 1.0}}, // above the held value: taken at once
        {{4.0, -1.0, -0.5}, {4.0, -1.0, -1.0}}, // below it in the other direction: likewise
        {{0.0, 0.0, 2.5, 0.0}, {0.0, 0.0, 2.5, 2.5}},
    };

    for (const auto& c : cases)
    {
        PeakHolder holder;
        prepareHolder (holder, 48000.0, 512, 1000.0f, 1000.0f);
        EXPECT_EQ (feed (holder, c.inputs), c.held);
    }
}

TEST (PeakHolder, HoldsThenReleasesLinearlyAt48kHzIn512SampleBlocks)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 10.0f, 600.0f);

    holder.process (-12.0);
    holder.process (0.0); // 10 ms later: the hold has run out, the fall starts here
    EXPECT_EQ (holder.getValue(), -12.0);

    std::vector<double> falling;
    while (holder.getValue() != 0.0 && falling.size() < 1000)
    {
        holder.process (0.0);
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
    for (auto rate : {44100.0, 48000.0, 96000.0, 192000.0})
        for (auto blockSize : {1, 7, 64, 512, 4096})
        {
            PeakHolder holder;
            prepareHolder (holder, rate, blockSize, 200.0f, 300.0f);
            const auto t = measure (holder, 0.8);

            const auto blockMs = 1000.0 * blockSize / rate;
            const auto heldMs = blockMs * (t.heldBlocks + 1);
            const auto releaseMs = blockMs * t.releaseBlocks;
            EXPECT_GE (heldMs, 200.0) << rate << " / " << blockSize;
            EXPECT_LE (heldMs, 200.0 + 2.0 * blockMs) << rate << " / " << blockSize;
            EXPECT_GE (releaseMs, 300.0 - blockMs) << rate << " / " << blockSize;
            EXPECT_LE (releaseMs, 300.0 + blockMs) << rate << " / " << blockSize;
        }
}

TEST (PeakHolder, ANewExtremeDuringTheReleaseRestartsTheHold)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 100.0f, 200.0f);

    holder.process (5.0);
    while (holder.getValue() > 2.5)
        holder.process (0.0);
    const auto falling = holder.getValue();

    holder.process (falling + 0.5);
    EXPECT_EQ (holder.getValue(), falling + 0.5);

    // Held again for the full hold time.
    const auto t = measure (holder, 4.9);
    EXPECT_GE (1000.0 * 512 / 48000.0 * (t.heldBlocks + 1), 100.0);
}

TEST (PeakHolder, ZerosLetTheReleaseRunOn)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 10.0f, 100.0f);
    const auto t = measure (holder, 1.0);
    EXPECT_EQ (t.heldBlocks, 1);
    EXPECT_GT (t.releaseBlocks, 1);
    holder.process (0.0);
    EXPECT_EQ (holder.getValue(), 0.0);
}

TEST (PeakHolder, TheHoldTimeAppliesFromTheNextExtreme)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 480, 100.0f, 100.0f); // blocks of 10 ms

    holder.process (1.0);
    holder.setHoldTime (20.0f);
    for (int i = 0; i < 5; ++i)
        holder.process (0.0);
    EXPECT_EQ (holder.getValue(), 1.0); // still the 100 ms hold

    holder.process (2.0);
    holder.process (0.0);
    holder.process (0.0);
    holder.process (0.0);
    EXPECT_LT (holder.getValue(), 2.0); // the 20 ms hold
}

TEST (PeakHolder, UnpreparedHolderDropsAtOnceAfterItsHold)
{
    PeakHolder holder;
    holder.setHoldTime (5.0f);
    const auto t = measure (holder, 3.0);
    EXPECT_EQ (t.releaseBlocks, 1);
}

TEST (PeakHolder, ResetAndANewReleaseTimeDropToTheFloor)
{
    PeakHolder holder;
    prepareHolder (holder, 48000.0, 512, 1000.0f, 1000.0f);

    holder.process (7.0);
    holder.reset();
    EXPECT_EQ (holder.getValue(), 0.0);
    holder.process (0.0);
    EXPECT_EQ (holder.getValue(), 0.0);
    holder.process (2.0); // against the floor, any value is a new extreme
    EXPECT_EQ (holder.getValue(), 2.0);

    holder.setReleaseTime (300.0f);
    EXPECT_EQ (holder.getValue(), 0.0);
    holder.process (1.0);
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
            holder.process (0.9);
            for (int i = 0; i < 10; ++i)
            {
                holder.process (0.0);
                seen.push_back (holder.getValue());
            }
        });
    audio.join();

    EXPECT_EQ (seen.front(), 0.9);
    EXPECT_EQ (seen.back(), 0.0);
}
