/*
 * Checks how the modulation parameters reach the processor's fast and slow modulators. One test
 * reads rate, depth and range straight after the parameters are set; the other runs a silent block
 * first and then reads the wet share of the modulator that the mode selects.
 */
#include "ProcessorTestSupport.h"

using namespace k530test;

namespace
{
using ModulationRoutingTest = ProcessorTest;

void processSilence (PluginProcessor& processor, int blocks = 1)
{
    juce::AudioBuffer<double> block (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        // processBlock writes into the block, so it is cleared again before each pass.
        block.clear();
        processor.processBlock (block, midi);
    }
}
} // namespace

TEST_F (ModulationRoutingTest, TheFastModulatorTakesTheWideRangeFromTheDefaults)
{
    prepare (44100.0, 512);
    EXPECT_TRUE (processor->fastModulator.wideRange.load());
    EXPECT_NEAR (processor->fastModulator.rate.load(), 3.692, 1e-5);
    EXPECT_NEAR (processor->fastModulator.depth.load(), 0.13546, 1e-6);
    EXPECT_FALSE (processor->slowModulator.wideRange.load());

    setParameter (ParamIDs::wow, 100.0f);
    setParameter (ParamIDs::flutter, 100.0f);
    EXPECT_NEAR (processor->fastModulator.rate.load(), 20.0, 1e-5);
    EXPECT_NEAR (processor->fastModulator.depth.load(), 1.0, 1e-6);
}

TEST_F (ModulationRoutingTest, FlangeMixesHalfAndModulationOffLeavesOnlyTheDry)
{
    prepare (44100.0, 512);
    const struct
    {
        // Modulation off wins over flange: the fourth case has flange on and still expects a wet
        // share of 0.
        float mode, flange, modulation;
        double wet;
    } cases[] = { { 1.0f, 1.0f, 1.0f, 0.5 },
                  { 0.0f, 1.0f, 1.0f, 0.5 },
                  { 0.0f, 0.0f, 1.0f, 1.0 },
                  { 1.0f, 1.0f, 0.0f, 0.0 },
                  { 0.0f, 0.0f, 0.0f, 0.0 } };

    for (const auto& c : cases)
    {
        setParameter (ParamIDs::modulationMode, c.mode);
        setParameter (ParamIDs::flangeOn, c.flange);
        setParameter (ParamIDs::modulationOn, c.modulation);
        processSilence (*processor);
        const auto& running = c.mode == 1.0f ? processor->slowModulator : processor->fastModulator;
        // 0.5, 1 and 0 are exact in binary, so the comparison needs no tolerance.
        EXPECT_EQ (running.getWetProportion(), c.wet)
            << "mode " << c.mode << ", flange " << c.flange << ", modulation " << c.modulation;
    }
}
