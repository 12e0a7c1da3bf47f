/*
 * Exercises the tracker that turns the level of incoming blocks into internal parameters by way of
 * the tape tables. Formula and speed pick four tables that serve as anchors at rising levels:
 * between two anchors the entries that differ are interpolated and sent, and beyond the outer ones
 * a table goes out whole. Two tests guard the table data itself. Most others rely on a fixed
 * order: prepare, choose the model, fill the window, mark the slots, then send one more block and
 * see which marks are gone.
 */
#include "processor/ProcessorTestSupport.h"
#include "processor/TapeModelTables.h"

#include <cstdint>
#include <cstring>

using namespace k530test;

namespace
{
// Stands for a slot that nothing has written. It is far from the values expected here and survives
// store and load exactly, so a plain comparison is enough.
constexpr float untouched = -12345.0f;

class LevelTrackerTest : public ProcessorTest
{
protected:
    // Formula 1 at speed 0 selects tables 1 to 4. Formula 0 selects tables 9 to 12 at speed 0 and
    // 13 to 16 at speed 1.
    void useModel (int formula, int speed)
    {
        processor->dimmingEnabled.store (0.0f);
        setParameter (ParamIDs::tapeFormula, (float) formula);
        setParameter (ParamIDs::tapeSpeed, (float) speed);
    }

    // A block whose level in dB, as the tracker measures it, is `decibels`.
    juce::AudioBuffer<double> blockAt (float decibels, int channels = 2)
    {
        juce::AudioBuffer<double> block (channels, 512);
        // The signal is constant, so its peak and its RMS agree: -20 dB puts 0.1 in every sample.
        const auto amplitude = std::pow (10.0, decibels / 20.0);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 512; ++i)
                block.setSample (ch, i, amplitude);
        return block;
    }

    // Fills the window with one level, then marks every slot so that the next block shows which
    // internal parameters it sends.
    void settleAt (float decibels)
    {
        const auto block = blockAt (decibels);
        // As many blocks as the window holds push out all earlier levels. They also use up the
        // first block after a model switch, which sends a whole table whatever the level.
        for (int i = 0; i < processor->levelHistoryLength; ++i)
            processor->updateTapeModelFromLevel (block);
        for (auto& slot : processor->internalParams)
            slot.store (untouched);
        processor->updateTapeModelFromLevel (block);
    }

    // The indices come out in rising order, so the result compares directly with a sorted list. A
    // slot counts as sent even if it gets the value it had before the marking.
    juce::Array<int> sentIndices() const
    {
        juce::Array<int> sent;
        for (int i = 0; i < PluginProcessor::numInternalParameters; ++i)
            if (processor->internalParams[(size_t) i].load() != untouched)
                sent.add (i);
        return sent;
    }

    float slot (int index) const { return processor->internalParams[(size_t) index].load(); }
};
} // namespace

TEST (TapeModelTables, TheTranscriptionHoldsItsShape)
{
    // How many entries change between neighbouring anchors, per formula and speed (T3-T2,
    // T2-T1, T1-T0), and a few exact cells.
    const int differences[4][3] = { { 31, 19, 1 }, { 11, 10, 1 }, { 22, 15, 1 }, { 22, 12, 1 } };

    // The interpolation tests rest on these counts: group 0 has 19 at step 1 and 1 at step 2, the
    // lengths of the lists expected at -20.75 and -16.9 dB, and group 3 has 22 at step 0, as
    // expected at -30 dB.
    for (int group = 0; group < 4; ++group)
        for (int n = 0; n < 3; ++n)
        {
            // Anchor numbers fall as the level rises, so 3 is the quietest and 0 the loudest,
            // while table numbers rise with the level.
            const auto* quieter = TapeModel::anchor (group, 3 - n);
            const auto* louder = TapeModel::anchor (group, 2 - n);
            auto count = 0;
            for (int i = 0; i < TapeModel::numEntries; ++i)
                count += quieter[i] != louder[i] ? 1 : 0;
            EXPECT_EQ (count, differences[group][n]) << "group " << group << ", step " << n;
        }

    EXPECT_EQ (TapeModel::tables[0][1], 24.12f);
    EXPECT_EQ (TapeModel::tables[2][1], 26.49f);
    EXPECT_EQ (TapeModel::tables[3][75], 0.0f);
    EXPECT_EQ (TapeModel::tables[0][75], -7.1f);
    EXPECT_EQ (TapeModel::tables[8][70], 30.45f);
    EXPECT_EQ (TapeModel::tables[15][78], 2.84f);
    EXPECT_EQ (TapeModel::tables[5][3], 1.78814e-07f);
    EXPECT_EQ (TapeModel::tables[12][57], -19.1f);
}

TEST (TapeModelTables, EveryTableMatchesTheDigestOfItsPublishedValues)
{
    // FNV-1a (64 bits) over each table's 81 single-precision values, least significant byte
    // first, computed from the published tables: any one wrong cell changes its table's digest.
    constexpr unsigned long long digests[TapeModel::numTables] = {
        0xec7ddb82d5008244ull, 0xb8bb23c23d375497ull, 0xbec3843c7fdf6742ull, 0x70c281e2dceb3407ull,
        0x13e137b104cf43f3ull, 0xcd4414d8c5dcc1a4ull, 0xe5ee9d29ec045c8aull, 0x3af1eaa24a8b974aull,
        0xb8258ffa9c6f1af3ull, 0x727537ffee097983ull, 0x0008c5065d4090bcull, 0xf6d3cf4d7ed83632ull,
        0xbba96ef244a58080ull, 0x60ababac1b467475ull, 0x3b0cba7ad62c7034ull, 0xb1052d8381575384ull,
    };

    for (int t = 0; t < TapeModel::numTables; ++t)
    {
        auto hash = 0xcbf29ce484222325ull;
        for (int i = 0; i < TapeModel::numEntries; ++i)
        {
            std::uint32_t bits = 0;
            // Hashing the raw bits tells apart values that compare equal, such as 0.0 and -0.0.
            // Taking the bytes by shifting the integer keeps their order the same on any machine.
            std::memcpy (&bits, &TapeModel::tables[t][i], sizeof (bits));
            for (int byte = 0; byte < 4; ++byte)
            {
                // FNV-1a mixes the byte in before it multiplies; the other way round would give
                // different digests. The unsigned product is meant to wrap at 64 bits.
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }
        EXPECT_EQ (hash, digests[t]) << "table " << t + 1;
    }
}

TEST_F (LevelTrackerTest, TheWindowFollowsTheBlockSize)
{
    // The window shrinks more slowly than the blocks grow: 64 * 147 = 9408 samples, but 2048 * 9 =
    // 18432. With the two largest sizes it still holds one level, not zero.
    const struct
    {
        int blockSize, windowLength;
    } cases[] = {
        { 64, 147 }, { 256, 48 }, { 512, 27 }, { 1024, 16 }, { 2048, 9 }, { 32768, 1 }, { 65536, 1 }
    };

    for (const auto& c : cases)
    {
        prepare (44100.0, c.blockSize);
        EXPECT_EQ (processor->levelHistoryLength, c.windowLength) << c.blockSize;
        EXPECT_EQ (processor->levelHistory.size(), c.windowLength);
    }
}

// The two loudest tables of this model differ in a single entry, so 75 is sent and the other 80
// slots keep their mark.
TEST_F (LevelTrackerTest, BetweenTheLoudAnchorsOnlyTheLimiterThresholdMoves)
{
    prepare (44100.0, 512);
    useModel (1, 0);
    settleAt (-16.9f);

    EXPECT_EQ (sentIndices(), juce::Array<int> ({ 75 }));
    EXPECT_NEAR (slot (75), -1.4f, 1e-4f);
}

TEST_F (LevelTrackerTest, InterpolatesBetweenTheMiddleAnchors)
{
    prepare (44100.0, 512);
    useModel (1, 0);
    settleAt (-20.75f);

    // This is the midpoint of 24.12 and 26.49, the latter being entry 1 of table 3.
    EXPECT_NEAR (slot (1), 25.305f, 1e-3f);
    EXPECT_EQ (slot (0), untouched) << "equal in both anchors, so not sent";
    // The entries in which tables 2 and 3 differ.
    EXPECT_EQ (sentIndices(),
               juce::Array<int> ({ 1, 4, 5, 6, 7, 13, 14, 24, 40, 42, 45, 58, 59, 65, 66, 73, 75, 77, 78 }));
}

TEST_F (LevelTrackerTest, OutsideTheAnchorsATableIsSentWhole)
{
    prepare (44100.0, 512);
    useModel (0, 1);

    // Below -40.2 dB: table 13, the quietest anchor of 456 at 30 ips.
    settleAt (-45.0f);
    // Beyond the outermost anchor there is no second table to compare with, so equal entries are
    // not left out. The values are the table's own, which is why they are compared exactly.
    EXPECT_EQ (sentIndices().size(), 81);
    EXPECT_EQ (slot (1), 24.31f);
    EXPECT_EQ (slot (2), 0.24f);
    EXPECT_EQ (slot (65), 6.0f);
    EXPECT_EQ (slot (75), -6.2f);

    // Above -13.9 dB: table 16, the loudest.
    settleAt (-3.0f);
    EXPECT_EQ (sentIndices().size(), 81);
    EXPECT_EQ (slot (1), 24.12f);
    EXPECT_EQ (slot (2), 0.9f);
    EXPECT_EQ (slot (65), 11.0f);
    EXPECT_EQ (slot (75), 0.0f);
}

TEST_F (LevelTrackerTest, InterpolatesTheQuietestBandAtFormula456And30Ips)
{
    prepare (44100.0, 512);
    useModel (0, 1);
    settleAt (-30.0f);

    // 10.2 / 15.6 of the way from table 13 (at -40.2 dB) to table 14 (at -24.6 dB), and only
    // the entries in which the two differ.
    EXPECT_EQ (sentIndices(), juce::Array<int> ({ 1,  2,  5,  6,  7,  15, 18, 19, 22, 27, 28,
                                                  31, 32, 33, 44, 55, 57, 58, 65, 75, 76, 77 }));
    // The weight is 10.2 / 15.6 = 0.653846, so entry 58 becomes 17.9 + 0.653846 * (3.8 - 17.9) =
    // 8.680769. An entry may fall while the level rises.
    const struct
    {
        int index;
        float expected;
    } cells[] = {
        { 1, 24.185770f },   // 24.31 to 24.12
        { 2, 0.671538f },    // 0.24 to 0.9
        { 27, 177.009232f }, // 170 to 180.72
        { 55, 0.065385f },   // 1.78814e-07 to 0.1
        { 58, 8.680769f },   // 17.9 to 3.8
        { 75, -4.107692f },  // -6.2 to -3
    };
    for (const auto& c : cells)
        EXPECT_NEAR (slot (c.index), c.expected, 1e-4f) << "index " << c.index;
}

TEST_F (LevelTrackerTest, TheFirstBlockAfterASwitchSendsTheNewLoudAnchorWhole)
{
    prepare (44100.0, 512);
    useModel (1, 0);
    settleAt (-45.0f);

    useModel (0, 0);
    // Marked again because the last block of settleAt has just sent table 1 whole.
    for (auto& s : processor->internalParams)
        s.store (untouched);
    // The level is as quiet as before, yet the loudest anchor is expected, so the first block
    // after a switch does not go by the level.
    processor->updateTapeModelFromLevel (blockAt (-45.0f));

    // Table 12, the loudest anchor of 456 at 15 ips, where table 1 had sent 1.14, 75 and -7.1.
    EXPECT_EQ (sentIndices().size(), 81);
    EXPECT_EQ (slot (70), 0.35f);
    EXPECT_EQ (slot (73), 39.0f);
    EXPECT_EQ (slot (75), 0.0f);
}

TEST_F (LevelTrackerTest, SilenceAndMonoAreMeasured)
{
    prepare (44100.0, 512, 1);
    useModel (1, 0);
    // -200 dB is an amplitude of 1e-10, and the recorded level stops at the floor of -100. That is
    // still below the quietest anchor, so the table goes out whole.
    settleAt (-200.0f);
    EXPECT_EQ (processor->levelHistory.getLast(), -100.0f);
    EXPECT_EQ (sentIndices().size(), 81);

    juce::AudioBuffer<double> mono (1, 512);
    mono.clear();
    for (int i = 0; i < 512; ++i)
        mono.setSample (0, i, std::pow (10.0, -16.9 / 20.0));
    // Runs one block more than the window holds, so that no silent level is left in it.
    for (int i = 0; i <= processor->levelHistoryLength; ++i)
        processor->updateTapeModelFromLevel (mono);
    EXPECT_NEAR (processor->levelHistory.getLast(), -16.9f, 1e-3f);
}
