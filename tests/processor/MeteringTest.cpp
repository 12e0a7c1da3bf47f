/*
 * Feeds known sine and silent blocks through a processor and compares its level readings with
 * values worked out by hand. A test prepares the processor, sets parameters, runs blocks with
 * process and then reads getPeakLevel, whose first index is the direction (0 input, 1 output) and
 * whose second is the channel. The 1 kHz tone fills a 480-sample block at 48 kHz with exactly ten
 * cycles, so repeated blocks join without a step and have the same level.
 */
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
using MeteringTest = ProcessorTest;

juce::AudioBuffer<double> sine (int channels, int length, double amplitude, double sampleRate = 48000.0)
{
    juce::AudioBuffer<double> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i,
                              amplitude *
                                  std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate));
    return buffer;
}

// The processor writes its output over its input, so each pass gets a fresh copy; otherwise the
// second pass would measure sound that was already processed.
void process (PluginProcessor& processor, juce::AudioBuffer<double> block, int times)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < times; ++i)
    {
        auto copy = block;
        processor.processBlock (copy, midi);
    }
}
} // namespace

TEST_F (MeteringTest, HistoryLengthsFollowTheBlockSize)
{
    const struct
    {
        // A block size of 0 must still give a history, here of length 2.
        int blockSize, meterLength;
    } cases[] = { { 64, 3 }, { 512, 2 }, { 4096, 1 }, { 32768, 1 }, { 65536, 16 }, { 0, 2 } };

    for (const auto& c : cases)
    {
        prepare (44100.0, c.blockSize);
        EXPECT_EQ (processor->meterHistoryLength, c.meterLength) << c.blockSize;
        EXPECT_GE (processor->levelHistoryLength, 1);
    }
}

TEST_F (MeteringTest, AFullScaleSineReadsMinusThreeDecibels)
{
    // "THRU" passes the sine unchanged, so input and output read the same.
    prepare (48000.0, 480);
    processor->dimmingEnabled.store (0.0f);
    setParameter (ParamIDs::tapeMode, 1.0f);
    process (*processor, sine (2, 480, 1.0), 4);

    for (int direction : { 0, 1 })
        for (int channel : { 0, 1 })
            EXPECT_NEAR (processor->getPeakLevel (direction, channel), -3.0103f, 0.01f)
                << direction << channel;
}

TEST_F (MeteringTest, EachReadingHandsOverTheHighestLevelOnce)
{
    prepare (48000.0, 480);
    process (*processor, sine (2, 480, 0.5), 4);

    const auto first = processor->getPeakLevel (0, 0);
    EXPECT_NEAR (first, -9.03f, 0.01f);
    EXPECT_EQ (processor->getPeakLevel (0, 0), first) << "repeated until a new block arrives";

    juce::AudioBuffer<double> silence (2, 480);
    silence.clear();
    process (*processor, silence, 1);
    // The mean is taken in decibels with silence counted as -100: (-9.03 - 100) / 2 = -54.52,
    // still above the -60 floor.
    EXPECT_NEAR (processor->getPeakLevel (0, 0), (-9.03f - 100.0f) / 2.0f, 0.01f)
        << "the mean of the last two blocks";
    process (*processor, silence, 2);
    EXPECT_EQ (processor->getPeakLevel (0, 0), -60.0f) << "the average fell below the floor";
}

TEST_F (MeteringTest, MonoShowsTheOneChannelOnBothSides)
{
    prepare (48000.0, 480, 1);
    processor->dimmingEnabled.store (0.0f);
    setParameter (ParamIDs::tapeMode, 1.0f);
    process (*processor, sine (1, 480, 1.0), 4);
    // The block has one channel, yet index 1 must answer with that channel's level.
    EXPECT_NEAR (processor->getPeakLevel (0, 1), -3.0103f, 0.01f);
    EXPECT_NEAR (processor->getPeakLevel (1, 1), -3.0103f, 0.01f);
}

TEST_F (MeteringTest, BypassedInputMetersReadTheFloor)
{
    prepare (48000.0, 480);
    setParameter (ParamIDs::bypass, 1.0f);
    process (*processor, sine (2, 480, 1.0), 4);
    EXPECT_EQ (processor->getPeakLevel (0, 0), -60.0f);
}

TEST_F (MeteringTest, TheInputMetersSitBeforeOrAfterTheInputGain)
{
    for (const auto position : { 0.0f, 1.0f })
    {
        // A new processor for each position keeps the second pass from inheriting the gain and
        // meter history of the first.
        processor = std::make_unique<PluginProcessor>();
        rawInMeterGlobal.store (position);
        prepare (48000.0, 480);
        setParameter (ParamIDs::input, -12.0f);
        // The first blocks ramp to the new gain; the reading after them holds only the settled level.
        process (*processor, sine (2, 480, 1.0), 4);
        processor->getPeakLevel (0, 0);
        process (*processor, sine (2, 480, 1.0), 4);

        // The full-scale sine reads -3.01 ahead of the gain and 12 dB less behind it, -15.01.
        const auto expected = position == 0.0f ? -3.01f : -15.01f;
        EXPECT_NEAR (processor->getPeakLevel (0, 0), expected, 0.05f) << "position " << position;
    }
}
