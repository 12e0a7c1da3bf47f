#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
class ParameterRoutingTest : public ProcessorTest
{
protected:
    void SetUp() override { prepare (48000.0, 512); }

    // Filter settings ramp over a fixed count of blocks.
    void settle()
    {
        juce::AudioBuffer<double> block (2, 512);
        block.clear();
        juce::MidiBuffer midi;
        for (int i = 0; i < 20; ++i)
            processor->processBlock (block, midi);
    }

    static float decibels (float gain) { return juce::Decibels::gainToDecibels (gain); }
};
} // namespace

TEST_F (ParameterRoutingTest, ParametersAreConvertedForTheirFilters)
{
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
    EXPECT_NEAR (processor->inputGain->getTargetGain(), 0.1259, 1e-4);
    setParameter (ParamIDs::output, 6.0f);
    EXPECT_NEAR (processor->outputGain->getTargetGain(), 1.9953, 1e-4);
    EXPECT_EQ (PluginProcessor::dbToGain (-100.0f), 0.0f);
}

TEST_F (ParameterRoutingTest, LoFiRangeMovesOneCornerAtATime)
{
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

TEST_F (ParameterRoutingTest, ASuspendedControlAppliesItsNeutralValueAndComesBack)
{
    const struct
    {
        const char* identifier;
        float value;
        std::function<float()> applied;
        float neutral;
    } cases[] = {
        { ParamIDs::wow, 60.0f, [this] { return processor->effectiveWow.load(); }, 0.0f },
        { ParamIDs::flutter, 70.0f, [this] { return processor->effectiveFlutter.load(); }, 0.0f },
        { ParamIDs::loFiRange, 10.0f, [this] { return (float) processor->loFiFilters[0].cutoff; }, 96.0f },
        { ParamIDs::delayHighPass, 300.0f, nullptr, 0.0f },
        { ParamIDs::delayLowPass, 3000.0f, nullptr, 0.0f },
        { ParamIDs::delayFeedback, 50.0f, nullptr, 0.0f },
        { ParamIDs::delayOffset, 4.0f, nullptr, 0.0f },
        { ParamIDs::delayBlend, 80.0f, nullptr, 0.0f },
        { ParamIDs::lowShelfGain, 10.0f,
          [this]
          {
              settle();
              return decibels (processor->lowShelfFilter.getGain (0));
          },
          0.0f },
        { ParamIDs::highShelfGain, -10.0f,
          [this]
          {
              settle();
              return decibels (processor->highShelfFilter.getGain (0));
          },
          0.0f },
        { ParamIDs::lowBias, 5.0f, [this] { return processor->effectiveLowBias.load(); }, 0.0f },
        { ParamIDs::highBias, -5.0f, [this] { return processor->effectiveHighBias.load(); }, 0.0f },
        { ParamIDs::hiss, 40.0f, [this] { return processor->effectiveHiss.load(); }, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.identifier);
        setParameter (c.identifier, c.value);
        const auto live = c.applied ? c.applied() : 0.0f;

        processor->setControlEnabled (c.identifier, 0);
        EXPECT_FALSE (processor->isControlEnabled (c.identifier));
        EXPECT_NEAR (processor->mirrorOf (c.identifier)->load(), c.value, 1e-3f)
            << "the parameter keeps its value";
        if (c.applied)
        {
            EXPECT_NEAR (c.applied(), c.neutral, 1e-3f);
        }

        processor->setControlEnabled (c.identifier, 1);
        EXPECT_TRUE (processor->isControlEnabled (c.identifier));
        if (c.applied)
        {
            EXPECT_NEAR (c.applied(), live, 1e-3f);
        }
    }

    EXPECT_TRUE (processor->isControlEnabled (ParamIDs::input));
}
