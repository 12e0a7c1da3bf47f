/*
 * Sets parameters on a prepared processor and reads back what arrives at the filters, gains, delay
 * unit and mirrors, where a mirror holds a parameter's plain value. Most tests walk a table of
 * cases on one processor, so a case starts from the state the previous one left. Filter gains have
 * to be read after settle, while the other targets are read straight after the change.
 */
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
class ParameterRoutingTest : public ProcessorTest
{
protected:
    // Runs before each test body, so the case tables can take pointers to members of a processor
    // that is already prepared.
    void SetUp() override { prepare (48000.0, 512); }

    // Filter settings ramp over a fixed count of blocks.
    void settle()
    {
        juce::AudioBuffer<double> block (2, 512);
        block.clear();
        juce::MidiBuffer midi;
        // The ramp is counted in blocks, so the number of passes matters here and not the time
        // they cover (20 * 512 samples, about 213 ms at 48 kHz).
        for (int i = 0; i < 20; ++i)
            processor->processBlock (block, midi);
    }

    static float decibels (float gain) { return juce::Decibels::gainToDecibels (gain); }
};
} // namespace

TEST_F (ParameterRoutingTest, ParametersAreConvertedForTheirFilters)
{
    // The shelf controls are scaled: 10 steps of the low shelf give 6 dB (0.6 per step) and 10 of
    // the high shelf give 6.9 dB. A bias control drives two filters, which need not get the same
    // gain: low bias at 10 gives 1 dB in the first and 1.5 dB in the second.
    const struct
    {
        const char* identifier;
        float value;
        StereoFilter* filter;
        float expectedDb;
    } cases[] = {
        { ParamIDs::lowShelfGain, -10.0f, &processor->lowShelfFilter, -6.0f },
        { ParamIDs::lowShelfGain, 0.0f, &processor->lowShelfFilter, 0.0f },
        { ParamIDs::highShelfGain, 10.0f, &processor->highShelfFilter, 6.9f },
        { ParamIDs::lowBias, 10.0f, &processor->biasLowFilters[0], 1.0f },
        { ParamIDs::lowBias, 10.0f, &processor->biasLowFilters[1], 1.5f },
        { ParamIDs::highBias, -10.0f, &processor->biasHighFilters[0], -1.5f },
        { ParamIDs::highBias, -10.0f, &processor->biasHighFilters[1], -1.5f },
    };

    for (const auto& c : cases)
    {
        setParameter (c.identifier, c.value);
        settle();
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (decibels (c.filter->getGain (ch)), c.expectedDb, 1e-3f)
                << c.identifier << " at " << c.value;
    }
}

TEST_F (ParameterRoutingTest, GainsBecomeLinearTargets)
{
    setParameter (ParamIDs::input, -18.0f);
    // The target is read, not the running gain, so no block has to be processed first. The value
    // is 10^(-18 / 20) = 0.1259.
    EXPECT_NEAR (processor->inputGain->getTargetGain(), 0.1259, 1e-4);
    setParameter (ParamIDs::output, 6.0f);
    EXPECT_NEAR (processor->outputGain->getTargetGain(), 1.9953, 1e-4);
    // -100 dB counts as silence and gives exactly 0, where the plain formula would give 0.00001.
    EXPECT_EQ (PluginProcessor::dbToGain (-100.0f), 0.0f);
}

TEST_F (ParameterRoutingTest, LoFiRangeMovesOneCornerAtATime)
{
    // Above zero the low corner rises and the high one stays at 5000; below zero the high corner
    // falls by 450 Hz per unit, so -0.1 gives 5000 - 45 = 4955, and the low corner rests at 95.
    const struct
    {
        float range;
        double low, high;
    } cases[] = {
        { 0.0f, 96.0, 5000.0 }, { -0.1f, 95.0, 4955.0 }, { 10.0f, 1000.0, 5000.0 }, { -10.0f, 95.0, 500.0 }
    };

    for (const auto& c : cases)
    {
        setParameter (ParamIDs::loFiRange, c.range);
        EXPECT_NEAR (processor->loFiFilters[0].cutoff, c.low, 1e-2) << c.range;
        EXPECT_NEAR (processor->loFiFilters[1].cutoff, c.high, 1e-2) << c.range;
    }
}

TEST_F (ParameterRoutingTest, DelayControlsReachTheUserDelayUnitConverted)
{
    const auto& unit = *processor->delayUnits[0];
    const struct
    {
        const char* identifier;
        float value;
        // A function and not a value, because the table is built before the parameters are set and
        // the unit has to be read after each change.
        std::function<double()> applied;
        // Each speed step halves the echo time: 0.25, 0.125, 0.0625. Feedback is scaled to a
        // maximum of 0.7, so 50 gives 0.5 * 0.7 = 0.35, and offset and blend are divided by 100.
        double expected;
    } cases[] = {
        { ParamIDs::delaySpeed, 1.0f, [&] { return unit.getEchoTime(); }, 0.125 },
        { ParamIDs::delaySpeed, 2.0f, [&] { return unit.getEchoTime(); }, 0.0625 },
        { ParamIDs::delaySpeed, 0.0f, [&] { return unit.getEchoTime(); }, 0.25 },
        { ParamIDs::delayFeedback, 50.0f, [&] { return unit.getFeedback(); }, 0.35 },
        { ParamIDs::delayFeedback, 100.0f, [&] { return unit.getFeedback(); }, 0.7 },
        { ParamIDs::delayOffset, 4.0f, [&] { return unit.getOffsetDelay (0); }, 0.04 },
        { ParamIDs::delayOffset, 4.0f, [&] { return unit.getOffsetDelay (1); }, 0.04 },
        { ParamIDs::delayBlend, 80.0f, [&] { return unit.getBlend(); }, 0.8 },
        { ParamIDs::delayLowPass, 3000.0f, [&] { return unit.getLowPassCutoff(); }, 3000.0 },
        { ParamIDs::delayHighPass, 300.0f, [&] { return unit.getHighPassCutoff(); }, 300.0 },
    };

    for (const auto& c : cases)
    {
        setParameter (c.identifier, c.value);
        EXPECT_NEAR (c.applied(), c.expected, 1e-6) << c.identifier << " at " << c.value;
    }

    // A step outside the three the selector offers has no echo time.
    processor->parameterChanged (ParamIDs::delaySpeed, 3.0f);
    // The listener was called directly, so the value 3 got there without passing through the
    // parameter's own range.
    EXPECT_EQ (unit.getEchoTime(), 0.0);
}

TEST_F (ParameterRoutingTest, ASuspendedControlAppliesItsNeutralValueAndComesBack)
{
    const struct
    {
        const char* identifier;
        float value;
        std::function<float()> applied;
        // Neutral is not always zero: the low-pass opens to 21000, the high-pass drops to 1, the
        // blend goes to 0.5 and the lo-fi corner returns to its value at range 0.
        float neutral;
        // What the control's value becomes where it is applied.
        float converted;
    } cases[] = {
        { ParamIDs::wow, 60.0f, [this] { return processor->effectiveWow.load(); }, 0.0f, 60.0f },
        { ParamIDs::flutter, 70.0f, [this] { return processor->effectiveFlutter.load(); }, 0.0f, 70.0f },
        { ParamIDs::loFiRange, 10.0f, [this] { return (float) processor->loFiFilters[0].cutoff; }, 96.0f,
          1000.0f },
        { ParamIDs::delayHighPass, 300.0f,
          [this] { return (float) processor->delayUnits[0]->getHighPassCutoff(); }, 1.0f, 300.0f },
        { ParamIDs::delayLowPass, 3000.0f,
          [this] { return (float) processor->delayUnits[0]->getLowPassCutoff(); }, 21000.0f, 3000.0f },
        { ParamIDs::delayFeedback, 50.0f, [this] { return (float) processor->delayUnits[0]->getFeedback(); },
          0.0f, 0.35f },
        { ParamIDs::delayOffset, 4.0f, [this] { return processor->delayUnits[0]->getOffsetDelay (1); }, 0.0f,
          0.04f },
        { ParamIDs::delayBlend, 80.0f, [this] { return (float) processor->delayUnits[0]->getBlend(); }, 0.5f,
          0.8f },
        { ParamIDs::lowShelfGain, 10.0f,
          [this]
          {
              // The shelf gain ramps, so each reading has to run the blocks first; without them it
              // would still show the gain from before the change.
              settle();
              return decibels (processor->lowShelfFilter.getGain (0));
          },
          0.0f, 6.0f },
        { ParamIDs::highShelfGain, -10.0f,
          [this]
          {
              settle();
              return decibels (processor->highShelfFilter.getGain (0));
          },
          0.0f, -6.9f },
        { ParamIDs::lowBias, 5.0f, [this] { return processor->effectiveLowBias.load(); }, 0.0f, 5.0f },
        { ParamIDs::highBias, -5.0f, [this] { return processor->effectiveHighBias.load(); }, 0.0f, -5.0f },
        { ParamIDs::hiss, 40.0f, [this] { return processor->effectiveHiss.load(); }, 0.0f, 40.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.identifier);
        setParameter (c.identifier, c.value);
        EXPECT_NEAR (c.applied(), c.converted, 1e-3f);

        processor->setControlEnabled (c.identifier, 0);
        EXPECT_FALSE (processor->isControlEnabled (c.identifier));
        // Suspending must change only what is applied. The mirror still holds the user's value,
        // and that is the value to restore later.
        EXPECT_NEAR (processor->mirrorOf (c.identifier)->load(), c.value, 1e-3f)
            << "the parameter keeps its value";
        EXPECT_NEAR (c.applied(), c.neutral, 1e-3f);

        // The parameter is not set again here, so the converted value can come back only from what
        // the processor kept.
        processor->setControlEnabled (c.identifier, 1);
        EXPECT_TRUE (processor->isControlEnabled (c.identifier));
        EXPECT_NEAR (c.applied(), c.converted, 1e-3f) << "back at once";
    }

    // The input control was never suspended, so it must still report enabled after the others were
    // switched off and on.
    EXPECT_TRUE (processor->isControlEnabled (ParamIDs::input));
}

TEST_F (ParameterRoutingTest, AHostChangeReachesItsOwnMirrorAndNoOther)
{
    auto& ids = processor->parameterIDs;
    ASSERT_EQ (ids.size(), PluginProcessor::numHostParameters);

    for (int changed = 0; changed < ids.size(); ++changed)
    {
        // Changes pile up from pass to pass, so the state of all mirrors is taken anew before each
        // one.
        std::vector<float> before;
        for (const auto& id : ids)
            before.push_back (processor->mirrorOf (id)->load());

        auto* parameter = processor->valueTreeState.getParameter (ids[changed]);
        ASSERT_NE (parameter, nullptr);
        // The end of the range away from the present value.
        const auto target = parameter->getValue() > 0.5f ? 0.0f : 1.0f;
        parameter->setValueNotifyingHost (target);

        const auto expected = processor->valueTreeState.getRawParameterValue (ids[changed])->load();
        // Without a real change the comparison below would also pass for a mirror that was never
        // updated.
        EXPECT_NE (expected, before[(size_t) changed]) << ids[changed];
        for (int other = 0; other < ids.size(); ++other)
            EXPECT_EQ (processor->mirrorOf (ids[other])->load(),
                       other == changed ? expected : before[(size_t) other])
                << ids[changed] << " changed, " << ids[other] << " read";
    }
}
