#include "processor/ProcessorTestSupport.h"
#include "processor/TapeModelTables.h"

using namespace k530test;

namespace
{
constexpr float untouched = -12345.0f;

class LevelTrackerTest : public ProcessorTest
{
protected:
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
        for (int i = 0; i < processor->levelHistoryLength; ++i)
            processor->updateTapeModelFromLevel (block);
        for (auto& slot : processor->internalParams)
            slot.store (untouched);
        processor->updateTapeModelFromLevel (block);
    }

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

    for (int group = 0; group < 4; ++group)
        for (int n = 0; n < 3; ++n)
        {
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

TEST_F (LevelTrackerTest, TheWindowFollowsTheBlockSize)
{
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

    EXPECT_NEAR (slot (1), 25.305f, 1e-3f);
    EXPECT_EQ (slot (0), untouched) << "equal in both anchors, so not sent";
    EXPECT_EQ (sentIndices().size(), 19);
}

TEST_F (LevelTrackerTest, OutsideTheAnchorsATableIsSentWhole)
{
    prepare (44100.0, 512);
    useModel (0, 1);

    settleAt (-45.0f);
    EXPECT_EQ (sentIndices().size(), 81);
    EXPECT_EQ (slot (75), TapeModel::anchor (TapeModel::groupFor (0, 1), 3)[75]);

    settleAt (-3.0f);
    EXPECT_EQ (sentIndices().size(), 81);
    EXPECT_EQ (slot (75), 0.0f);
}

TEST_F (LevelTrackerTest, InterpolatesTheQuietestBandAtFormula456And30Ips)
{
    prepare (44100.0, 512);
    useModel (0, 1);
    settleAt (-30.0f);

    const auto* t2 = TapeModel::anchor (TapeModel::groupFor (0, 1), 2);
    const auto* t3 = TapeModel::anchor (TapeModel::groupFor (0, 1), 3);
    const auto f = 10.2f / 15.6f;
    EXPECT_NEAR (slot (1), t3[1] + (t2[1] - t3[1]) * f, 1e-4f);
    EXPECT_NEAR (slot (75), t3[75] + (t2[75] - t3[75]) * f, 1e-4f);
}

TEST_F (LevelTrackerTest, TheFirstBlockAfterASwitchSendsTheNewLoudAnchorWhole)
{
    prepare (44100.0, 512);
    useModel (1, 0);
    settleAt (-45.0f);

    useModel (0, 0);
    for (auto& s : processor->internalParams)
        s.store (untouched);
    processor->updateTapeModelFromLevel (blockAt (-45.0f));

    EXPECT_EQ (sentIndices().size(), 81);
    EXPECT_EQ (slot (70), TapeModel::anchor (TapeModel::groupFor (0, 0), 0)[70]);
}

TEST_F (LevelTrackerTest, SilenceAndMonoAreMeasured)
{
    prepare (44100.0, 512, 1);
    useModel (1, 0);
    settleAt (-200.0f);
    EXPECT_EQ (processor->levelHistory.getLast(), -100.0f);
    EXPECT_EQ (sentIndices().size(), 81);

    juce::AudioBuffer<double> mono (1, 512);
    mono.clear();
    for (int i = 0; i < 512; ++i)
        mono.setSample (0, i, std::pow (10.0, -16.9 / 20.0));
    for (int i = 0; i <= processor->levelHistoryLength; ++i)
        processor->updateTapeModelFromLevel (mono);
    EXPECT_NEAR (processor->levelHistory.getLast(), -16.9f, 1e-3f);
}
