/*
 * Plays seeded noise through the whole processor in blocks and compares the output with the input,
 * or with the output of a second run. Thru leaves a plain delay and gain, which a helper can
 * predict sample by sample; runs through the tape stages have no such formula and are held against
 * a processor set up differently. A second run gets a new processor, so that no filter or ramp
 * state carries over from the first. Parameters are set after preparation and before the first
 * block.
 */
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
class EffectChainTest : public ProcessorTest
{
protected:
    // The flag is cleared after prepare, so its value at the first block does not depend on what
    // preparation leaves in it.
    void prepareWithModelNow (double rate, int block, int channels = 2)
    {
        prepare (rate, block, channels);
        processor->dimmingEnabled.store (0.0f);
    }

    juce::AudioBuffer<double> run (const juce::AudioBuffer<double>& input, int blockSize)
    {
        auto output = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            // A view into the output's own memory, so processing overwrites the copy in place. The
            // last view may be shorter: 48000 samples in blocks of 512 end with one of 384.
            juce::AudioBuffer<double> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                             juce::jmin (blockSize, output.getNumSamples() - start));
            processor->processBlock (block, midi);
        }
        return output;
    }
};

// Channels are filled one after the other from one generator, so they carry different noise and a
// swap of left and right would show.
juce::AudioBuffer<double> noise (int channels, int length, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<double> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, random.nextDouble() - 0.5);
    return buffer;
}

double largestDifference (const juce::AudioBuffer<double>& output, const juce::AudioBuffer<double>& input,
                          int delay, double gain, int from)
{
    auto largest = 0.0;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = from; i < output.getNumSamples(); ++i)
        {
            // The latency itself must be silent: with a delay of 52, sample 51 has to be 0 and
            // sample 52 the gain times input sample 0.
            const auto expected = i >= delay ? gain * input.getSample (ch, i - delay) : 0.0;
            largest = juce::jmax (largest, std::abs (output.getSample (ch, i) - expected));
        }
    return largest;
}
} // namespace

TEST_F (EffectChainTest, ThruPassesTheInputDelayedByTheReportedLatency)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto blockSize : { 64, 512 })
        {
            processor = std::make_unique<PluginProcessor>();
            prepareWithModelNow (rate, blockSize);
            setParameter (ParamIDs::tapeMode, 1.0f);

            const auto input = noise (2, 8192, 1);
            const auto output = run (input, blockSize);
            EXPECT_LT (largestDifference (output, input, processor->getLatencySamples(), 1.0, 0), 1e-6)
                << rate << " Hz, block " << blockSize;
        }
}

TEST_F (EffectChainTest, ThruWithoutLatencyPassesTheInputAtOnce)
{
    prepareWithModelNow (48000.0, 256);
    setParameter (ParamIDs::modulationOn, 0.0f);
    setParameter (ParamIDs::tapeMode, 1.0f);
    // The reported latency must have dropped before any block runs. With modulation left at its
    // default, the gain tests at this rate count on 52 samples.
    ASSERT_EQ (processor->getLatencySamples(), 0);

    const auto input = noise (2, 4096, 2);
    EXPECT_LT (largestDifference (run (input, 256), input, 0, 1.0, 0), 1e-6);
}

TEST_F (EffectChainTest, InputGainScalesTheThruSignal)
{
    prepareWithModelNow (48000.0, 256);
    setParameter (ParamIDs::tapeMode, 1.0f);
    setParameter (ParamIDs::input, 6.0f);

    const auto input = noise (2, 4096, 3);
    // 6 dB is a factor of 10^(6/20) = 10^0.3, about 1.995. Samples ramped in the first 256 leave
    // the 52-sample delay by sample 307, so a comparison from 512 on is clear of them.
    const auto output = run (input, 256);
    // The first block ramps to the new gain.
    EXPECT_LT (largestDifference (output, input, 52, std::pow (10.0, 0.3), 512), 1e-6);
}

TEST_F (EffectChainTest, PolarityFlipIsTheExactNegation)
{
    const auto input = noise (2, 4096, 4);

    prepareWithModelNow (44100.0, 512);
    const auto plain = run (input, 512);

    processor = std::make_unique<PluginProcessor>();
    prepareWithModelNow (44100.0, 512);
    setParameter (ParamIDs::polarity, 1.0f);
    const auto flipped = run (input, 512);

    // Exact equality also requires two new processors to run identically: anything random in the
    // chain has to start from the same state in both.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (flipped.getSample (ch, i), -plain.getSample (ch, i)) << ch << ":" << i;
}

// Mono runs the whole chain on its one channel. Fed the same signal on both channels, a stereo
// run differs only where stereo stages act: the filter-mode stage's bleed about 90 dB down, and
// the single-precision rounding of the mid/side stage and the widener. The drive stages step
// their 0.6 s drive ramp once per sample of each channel, so a stereo run ramps in half the
// time: the comparison starts once both ramps have ended.
TEST_F (EffectChainTest, AMonoLayoutRunsTheWholeChainLikeEitherSideOfAStereoOne)
{
    for (const auto& [rate, blockSize] : { std::pair { 48000.0, 512 }, std::pair { 44100.0, 64 } })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz, block " << blockSize);
        const auto input = noise (1, 48000, 5);
        // Sample 36000 at 48 kHz or 33075 at 44.1 kHz, past the 0.6 s a mono run needs for its
        // drive ramp. At least 12000 samples remain to compare.
        const auto rampsDone = (int) (0.75 * rate);

        processor = std::make_unique<PluginProcessor>();
        prepareWithModelNow (rate, blockSize, 1);
        const auto mono = run (input, blockSize);

        juce::AudioBuffer<double> both (2, input.getNumSamples());
        both.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
        both.copyFrom (1, 0, input, 0, 0, input.getNumSamples());
        processor = std::make_unique<PluginProcessor>();
        prepareWithModelNow (rate, blockSize, 2);
        const auto stereo = run (both, blockSize);

        auto peak = 0.0, difference = 0.0, changed = 0.0;
        const auto delay = processor->getLatencySamples();
        for (int i = rampsDone; i < input.getNumSamples(); ++i)
        {
            // jmax keeps its first argument when the second is NaN, so a NaN would leave all three
            // maxima untouched without this check.
            ASSERT_TRUE (std::isfinite (mono.getSample (0, i)));
            peak = juce::jmax (peak, std::abs (mono.getSample (0, i)));
            difference = juce::jmax (difference, std::abs (mono.getSample (0, i) - stereo.getSample (0, i)));
            changed = juce::jmax (changed, std::abs (mono.getSample (0, i) - input.getSample (0, i - delay)));
        }

        EXPECT_GT (peak, 0.1);
        // The bound is 80 dB below the peak, which leaves room for the bleed at about 90 dB down.
        EXPECT_LT (difference, peak * 1e-4) << "the tape stages run as on the left of a stereo run";
        // Without this, a chain that merely passed its input through would also agree between mono
        // and stereo.
        EXPECT_GT (changed, peak * 1e-2) << "the tape stages change the signal";
    }
}

TEST_F (EffectChainTest, ThruSkipsTheTapeStagesButNotTheOutputGain)
{
    prepareWithModelNow (48000.0, 256);
    setParameter (ParamIDs::tapeMode, 1.0f);
    setParameter (ParamIDs::hiss, 100.0f);
    setParameter (ParamIDs::loFiOn, 1.0f);
    setParameter (ParamIDs::output, -6.0f);

    // Full hiss or lo-fi would break the 1e-6 bound if either still ran, while the output gain
    // must remain: -6 dB is a factor of 10^-0.3, about 0.501.
    const auto input = noise (2, 4096, 6);
    EXPECT_LT (largestDifference (run (input, 256), input, 52, std::pow (10.0, -0.3), 512), 1e-6);
}
