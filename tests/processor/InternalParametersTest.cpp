/*
 * Checks where a raw value sent to setInternalParameter ends up and how it is changed on the way:
 * in the slow modulator, the limiter, a band, the engine block or the internalParams table. The
 * first group of tests sets a control, sends a value and reads the target straight away. The
 * ReapplyTest group turns the order round: the value goes first, a control changes afterwards, and
 * the target must stay put until processBlock runs once more. Both groups read the processor's
 * members directly.
 */
#include "processor/ProcessorTestSupport.h"

#include <functional>

using namespace k530test;

namespace
{
using InternalParametersTest = ProcessorTest;
} // namespace

// A setting of 10 passes the sent depth through. Below 10 the depth shrinks in proportion, so wow
// at 5 gives 10 * 5 / 10 = 5. Above 10 it climbs in a straight line to the value at 100: flutter
// at 55 is halfway there, so 3 + (12 - 3) * 0.5 = 7.5.
TEST_F (InternalParametersTest, SlowModulatorDepthsFollowWowAndFlutter)
{
    const struct
    {
        const char* control;
        float setting;
        int index;
        float sent, expected;
    } cases[] = {
        { ParamIDs::wow, 10.0f, 65, 10.0f, 10.0f },     { ParamIDs::wow, 100.0f, 65, 10.0f, 38.0f },
        { ParamIDs::wow, 5.0f, 65, 10.0f, 5.0f },       { ParamIDs::wow, 0.0f, 65, 10.0f, 0.0f },
        { ParamIDs::flutter, 100.0f, 66, 3.0f, 12.0f }, { ParamIDs::flutter, 10.0f, 66, 3.0f, 3.0f },
        { ParamIDs::flutter, 55.0f, 66, 3.0f, 7.5f },
    };

    for (const auto& c : cases)
    {
        setParameter (c.control, c.setting);
        processor->setInternalParameter (c.index, c.sent);
        const auto depth = c.index == 65 ? processor->slowModulator.wowPercent.load()
                                         : processor->slowModulator.flutterPercent.load();
        EXPECT_NEAR (depth, c.expected, 1e-4f) << c.control << " at " << c.setting;
    }
}

TEST_F (InternalParametersTest, ASuspendedWowGivesNoSlowDepth)
{
    // Wow is suspended here, not turned to 0. At its starting setting a sent 10 would arrive as
    // 10, so the zero has to come from the suspension.
    processor->setControlEnabled (ParamIDs::wow, 0);
    processor->setInternalParameter (65, 10.0f);
    EXPECT_EQ (processor->slowModulator.wowPercent, 0.0f);
}

// Lo-fi multiplies the part above the sent 3 by a random factor. At setting 100 that part is 9, so
// the depth runs from 3 + 9 = 12 up to 3 + 9 * 1.618 = 17.562.
TEST_F (InternalParametersTest, WithLoFiTheFlutterDepthIsRoughenedWithinItsBounds)
{
    setParameter (ParamIDs::flutter, 100.0f);
    setParameter (ParamIDs::loFiOn, 1.0f);

    // Both start values lie beyond the expected range on the far side, so the first reading
    // replaces them.
    auto lowest = 1000.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        processor->setInternalParameter (66, 3.0f);
        lowest = juce::jmin (lowest, processor->slowModulator.flutterPercent.load());
        highest = juce::jmax (highest, processor->slowModulator.flutterPercent.load());
    }

    EXPECT_GE (lowest, 12.0f);
    EXPECT_LE (highest, 3.0f + 9.0f * 1.618f);
    EXPECT_GT (highest - lowest, 1.0f) << "the roughness varies from call to call";
}

// Settings 2, 1 and 0 stand for factors of 1, 0.618034 and 0.381966: 1.618034 * 0.618034 = 1 and
// 1.618034 * 0.381966 = 0.618034. The table holds the scaled amount, not the one sent.
TEST_F (InternalParametersTest, TheWidenerAmountIsScaledByTheWidenerSetting)
{
    const struct
    {
        float setting, expected;
    } cases[] = { { 2.0f, 1.618034f }, { 1.0f, 1.0f }, { 0.0f, 0.618034f } };

    for (const auto& c : cases)
    {
        setParameter (ParamIDs::widener, c.setting);
        processor->setInternalParameter (78, 1.618034f);
        EXPECT_NEAR (processor->internalParams[78].load(), c.expected, 1e-5f) << c.setting;
    }
}

TEST_F (InternalParametersTest, FilterModeSetsTheBleedLevel)
{
    processor->setInternalParameter (69, 3.0f);
    // The expectation widens a float because -89.9f as a double is not the double -89.9, and
    // EXPECT_DOUBLE_EQ allows a gap of just 4 ULPs.
    EXPECT_DOUBLE_EQ (processor->filterModeLevelDb, (double) -89.9f);
    processor->setInternalParameter (69, 4.0f);
    EXPECT_DOUBLE_EQ (processor->filterModeLevelDb, (double) -91.9f);
    // Mode 5 leaves the level that the previous mode set, here -91.9 from mode 4, so the order of
    // these calls matters.
    processor->setInternalParameter (69, 5.0f);
    EXPECT_DOUBLE_EQ (processor->filterModeLevelDb, (double) -91.9f) << "other modes only store the value";
    EXPECT_EQ (processor->internalParams[69].load(), 5.0f);
}

TEST_F (InternalParametersTest, IndicesOutsideTheTableChangeNothing)
{
    // Taking a copy of the whole table means that a stray write into a valid slot shows up too.
    float before[PluginProcessor::numInternalParameters];
    for (int i = 0; i < PluginProcessor::numInternalParameters; ++i)
        before[i] = processor->internalParams[(size_t) i].load();

    // -1 and 81 lie one step outside the valid range of 0 to 80, where a bounds check that is off
    // by one would let them through.
    processor->setInternalParameter (-1, 5.0f);
    processor->setInternalParameter (81, 5.0f);

    for (int i = 0; i < PluginProcessor::numInternalParameters; ++i)
        EXPECT_EQ (processor->internalParams[(size_t) i].load(), before[i]) << i;
}

TEST_F (InternalParametersTest, TheLimiterThresholdAndReleaseReachTheLimiter)
{
    processor->setInternalParameter (75, -4.6f);
    processor->setInternalParameter (76, 3.3f);
    EXPECT_DOUBLE_EQ (processor->bwLimiter->thresholdDb, (double) -4.6f);
    EXPECT_DOUBLE_EQ (processor->bwLimiter->releaseMs, (double) 3.3f);
}

// Each band takes 13 consecutive indices, so an index splits into band and offset: 35 = 2 * 13 + 9
// is band 2 at offset 9, and 64 = 4 * 13 + 12 is band 4 at offset 12.
TEST_F (InternalParametersTest, BandIndicesReachTheirBandsWithTheDynamicsEntriesSwapped)
{
    const struct
    {
        int index, band, entry;
    } cases[] = {
        { 1, 0, SubProcessor::frequencyParameter }, { 6, 0, SubProcessor::releaseParameter },
        { 7, 0, SubProcessor::attackParameter },    { 8, 0, SubProcessor::kneeParameter },
        { 9, 0, SubProcessor::ratioParameter },     { 18, 1, SubProcessor::thresholdParameter },
        { 35, 2, SubProcessor::ratioParameter },    { 64, 4, SubProcessor::sideListenParameter },
    };

    for (const auto& c : cases)
    {
        // Deriving the value from the index gives each case its own number, so a value that lands
        // in the wrong band or entry does not match: index 35 sends 36.
        const auto value = 1.0f + (float) c.index;
        processor->setInternalParameter (c.index, value);
        EXPECT_EQ (processor->bands[c.band].getParameter (c.entry), value) << "index " << c.index;
    }
}

TEST_F (InternalParametersTest, ABandsOnEntrySwitchesItsFilter)
{
    prepare (48000.0, 512);
    // Index 13 is offset 0 of band 1. Off is sent first, so the second check cannot pass merely
    // because the filter started out active.
    processor->setInternalParameter (13, 0.0f);
    EXPECT_TRUE (processor->bands[1].getBandFilter().isBypassed());
    processor->setInternalParameter (13, 1.0f);
    EXPECT_FALSE (processor->bands[1].getBandFilter().isBypassed());
}

// The drive is the sent value / 100, times 10^(|range| / 20) while the switch is on, held between
// 0.001 and 100. A range of -10 or 10 gives 0.0114 * 3.1623 = 0.03605. A sent 0 is lifted to
// 0.001, and 20000 / 100 = 200 is cut to 100.
TEST_F (InternalParametersTest, TheTapeDriveIsScaledByTheHighBiasAndClamped)
{
    const struct
    {
        float biasOn, bias, sent, expected;
    } cases[] = { { 1.0f, 0.0f, 0.0f, 0.001f },
                  { 1.0f, -10.0f, 1.14f, 0.03605f },
                  { 1.0f, 10.0f, 1.14f, 0.03605f },
                  { 0.0f, -10.0f, 1.14f, 0.0114f },
                  { 1.0f, 0.0f, 20000.0f, 100.0f } };

    for (const auto& c : cases)
    {
        setParameter (ParamIDs::highBiasOn, c.biasOn);
        setParameter (ParamIDs::highBias, c.bias);
        processor->setInternalParameter (70, c.sent);
        EXPECT_NEAR (processor->engineBlock.getParameter (35), c.expected, 1e-4f)
            << "switch " << c.biasOn << ", range " << c.bias << ", sent " << c.sent;
    }
}

// The slow modulator, the engine and the generator belong to the audio thread: a control whose
// effect goes through an internal parameter is applied again there, at the next block.
class ReapplyTest : public InternalParametersTest
{
protected:
    // "THRU", so that no level tracker sends values of its own.
    void prepareWithoutTracker()
    {
        // A new processor on each call keeps values sent in one case from leaking into the next.
        processor = std::make_unique<PluginProcessor>();
        prepare (48000.0, 512);
        processor->dimmingEnabled.store (0.0f);
        setParameter (ParamIDs::tapeMode, 1.0f);
        processOneBlock();
    }

    void processOneBlock()
    {
        juce::AudioBuffer<double> block (2, 512);
        block.clear();
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
    }

    float wowDepth() const { return processor->slowModulator.wowPercent; }
    float flutterDepth() const { return processor->slowModulator.flutterPercent; }
};

TEST_F (ReapplyTest, ControlChangesReachTheirInternalParametersAtTheNextBlock)
{
    // The readers capture the fixture and look the processor up on each call, because
    // prepareWithoutTracker replaces it for every case and a stored pointer would dangle.
    const auto wow = [this] { return wowDepth(); };
    const auto flutter = [this] { return flutterDepth(); };
    const auto tapeDrive = [this] { return processor->engineBlock.getParameter (35); };
    const auto widenerAmount = [this] { return processor->internalParams[78].load(); };

    const struct
    {
        const char* name;
        // Applied before the value is sent. An empty list keeps the starting settings, under which
        // wow, flutter and widener pass the sent value on unchanged.
        std::vector<std::pair<const char*, float>> setup;
        int index;
        float sent;
        std::pair<const char*, float> change;
        std::function<float()> read;
        // A negative `before` marks a sent depth that cannot be predicted, as under lo-fi, and
        // skips that check.
        float before, after;
    } cases[] = {
        { "Wow", {}, 65, 10.0f, { ParamIDs::wow, 100.0f }, wow, 10.0f, 38.0f },
        { "Wow down", {}, 65, 10.0f, { ParamIDs::wow, 5.0f }, wow, 10.0f, 5.0f },
        { "Flutter", {}, 66, 3.0f, { ParamIDs::flutter, 100.0f }, flutter, 3.0f, 12.0f },
        { "Bias HI Range", {}, 70, 1.14f, { ParamIDs::highBias, -10.0f }, tapeDrive, 0.0114f, 0.03605f },
        { "Bias HI SW",
          { { ParamIDs::highBias, 10.0f } },
          70,
          1.14f,
          { ParamIDs::highBiasOn, 0.0f },
          tapeDrive,
          0.03605f,
          0.0114f },
        { "Widener 0", {}, 78, 2.618034f, { ParamIDs::widener, 0.0f }, widenerAmount, 2.618034f, 1.0f },
        { "Widener 1", {}, 78, 2.618034f, { ParamIDs::widener, 1.0f }, widenerAmount, 2.618034f, 1.618034f },
        { "Lo-fi off",
          { { ParamIDs::wow, 100.0f }, { ParamIDs::loFiOn, 1.0f } },
          65,
          10.0f,
          { ParamIDs::loFiOn, 0.0f },
          wow,
          -1.0f,
          38.0f },
    };

    for (const auto& c : cases)
    {
        prepareWithoutTracker();
        for (const auto& [identifier, value] : c.setup)
            setParameter (identifier, value);
        // Lets the setup settle, so that the later block has just the change under test to apply.
        processOneBlock();
        processor->setInternalParameter (c.index, c.sent);
        // Kept so that the check after the change can ask for exact equality, even where lo-fi
        // made the value random.
        const auto sentValue = c.read();
        if (c.before >= 0.0f)
        {
            EXPECT_NEAR (sentValue, c.before, 1e-4f) << c.name;
        }

        setParameter (c.change.first, c.change.second);
        EXPECT_EQ (c.read(), sentValue) << c.name << ": untouched until the audio thread's next block";

        processOneBlock();
        EXPECT_NEAR (c.read(), c.after, 1e-4f) << c.name;
    }
}

// Wow's upper bound scales the whole depth, 38 * 1.618 = 61.484, whereas flutter's scales just the
// 9 above the sent 3 and ends at 17.562.
TEST_F (ReapplyTest, LoFiRoughensBothSlowDepthsAtTheNextBlock)
{
    prepareWithoutTracker();
    setParameter (ParamIDs::wow, 100.0f);
    setParameter (ParamIDs::flutter, 100.0f);
    processOneBlock();
    processor->setInternalParameter (65, 10.0f);
    processor->setInternalParameter (66, 3.0f);

    // Lo-fi comes on after both depths were sent, so the exact 38 and 12 must stand until the next
    // block.
    setParameter (ParamIDs::loFiOn, 1.0f);
    EXPECT_EQ (wowDepth(), 38.0f);
    EXPECT_EQ (flutterDepth(), 12.0f);

    processOneBlock();
    EXPECT_GE (wowDepth(), 38.0f);
    EXPECT_LE (wowDepth(), 38.0f * 1.618f);
    EXPECT_GE (flutterDepth(), 12.0f);
    EXPECT_LE (flutterDepth(), 3.0f + 9.0f * 1.618f);
    EXPECT_TRUE (wowDepth() != 38.0f || flutterDepth() != 12.0f)
        << "a random factor above 0 roughens the depths";
}
