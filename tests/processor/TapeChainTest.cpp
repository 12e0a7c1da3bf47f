#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// One whole period per block, so every block of a steady tone has the same RMS.
constexpr double toneFrequency = sampleRate / blockSize;

double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

// A steady tone, one amplitude per channel, continued from block to block.
class ToneSource
{
public:
    ToneSource (double leftAmplitude, double rightAmplitude, double frequency = toneFrequency)
        : amplitudes { leftAmplitude, rightAmplitude }
        , frequency (frequency)
    {
    }

    void fill (juce::AudioBuffer<double>& block)
    {
        for (int i = 0; i < block.getNumSamples(); ++i, ++position)
        {
            const auto x =
                std::sin (2.0 * juce::MathConstants<double>::pi * frequency * position / sampleRate);
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                block.setSample (ch, i, amplitudes[juce::jmin (ch, 1)] * x);
        }
    }

private:
    double amplitudes[2];
    double frequency;
    juce::int64 position = 0;
};

// The tape path with a level that keeps the tracker's mean between its two loudest anchors,
// where the tables differ only in the limiter threshold (index 75): every other internal
// parameter then keeps whatever it is given.
class TapeChainTest : public ProcessorTest
{
protected:
    void start (int channels, float formula, float speed)
    {
        prepare (sampleRate, blockSize, channels);
        processor->dimmingEnabled.store (0.0f);
        setParameter (ParamIDs::tapeFormula, formula);
        setParameter (ParamIDs::tapeSpeed, speed);
        ASSERT_EQ (processor->appliedTapeFormula.load(), (int) formula);
        ASSERT_EQ (processor->appliedTapeSpeed.load(), (int) speed);
    }

    // Runs blocks from the source and returns the output of the last one.
    juce::AudioBuffer<double> run (ToneSource& source, int blocks)
    {
        juce::AudioBuffer<double> block ((int) processor->getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            source.fill (block);
            processor->processBlock (block, midi);
        }
        return block;
    }

    void warmUp (ToneSource& source) { run (source, 2 * processor->levelHistoryLength); }

    void park (std::initializer_list<std::pair<int, float>> settings)
    {
        for (const auto& [index, value] : settings)
            processor->setInternalParameter (index, value);
    }

    // The five bands' on entries off: the bands then pass the block unchanged.
    void bypassBands() { park ({ { 0, 0.0f }, { 13, 0.0f }, { 26, 0.0f }, { 39, 0.0f }, { 52, 0.0f } }); }

    // Every stage after the bands linear and the same on both channels.
    void makeTheRestLinear()
    {
        setParameter (ParamIDs::modulationOn, 0.0f);
        park ({ { 65, 0.0f },
                { 66, 0.0f },
                { 67, 0.0f },
                { 68, 0.0f },
                { 69, 0.0f },
                { 70, 1.0f },
                { 71, 1.0f },
                { 72, 40.0f },
                { 73, 30.0f },
                { 74, 0.0f },
                { 76, 3.0f },
                { 77, 0.0f },
                { 78, 0.0f },
                { 79, 0.5f },
                { 80, 0.0f } });
    }

    // Whether the tracker left the given values alone.
    void expectParked (std::initializer_list<std::pair<int, float>> settings)
    {
        for (const auto& [index, value] : settings)
            ASSERT_EQ (processor->internalParams[(size_t) index].load(), value)
                << "index " << index
                << " was sent again: the mean left the range between the loudest anchors";
    }

    float lastTrackedLevelDb() const
    {
        const auto& history = processor->levelHistory;
        return history[juce::jmin (processor->levelHistoryLength, history.size()) - 1];
    }

    static double blockLevelDb (const juce::AudioBuffer<double>& block)
    {
        auto sum = 0.0;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            sum += block.getRMSLevel (ch, 0, block.getNumSamples());
        return decibels (sum / block.getNumChannels());
    }
};

// Mid and side of a stereo block.
double mid (const juce::AudioBuffer<double>& b, int i)
{
    return (b.getSample (0, i) + b.getSample (1, i)) * 0.5;
}

double side (const juce::AudioBuffer<double>& b, int i)
{
    return (b.getSample (0, i) - b.getSample (1, i)) * 0.5;
}

// The factor the side of `widened` carries against that of `plain`, and the largest part of
// either block not explained by it and an unchanged mid, relative to the plain block's peak.
struct WidenerEffect
{
    double sideGain, unexplained;
};

WidenerEffect compareMidAndSide (const juce::AudioBuffer<double>& widened,
                                 const juce::AudioBuffer<double>& plain)
{
    auto cross = 0.0, power = 0.0, peak = 0.0;
    for (int i = 0; i < plain.getNumSamples(); ++i)
    {
        cross += side (widened, i) * side (plain, i);
        power += side (plain, i) * side (plain, i);
        peak = juce::jmax (peak, std::abs (plain.getSample (0, i)), std::abs (plain.getSample (1, i)));
    }

    const auto gain = cross / power;
    auto unexplained = 0.0;
    for (int i = 0; i < plain.getNumSamples(); ++i)
        unexplained = juce::jmax (unexplained, std::abs (mid (widened, i) - mid (plain, i)),
                                  std::abs (side (widened, i) - gain * side (plain, i)));

    return { gain, unexplained / peak };
}
} // namespace

//==================================================================================================
// Each formula and speed: the gains the switch sets, and the gains the chain applies before the
// bands and after the tape stages.
TEST_F (TapeChainTest, FormulaGainsTrimsAndTheTapeShelfFollowFormulaAndSpeed)
{
    const struct
    {
        float formula, speed;
        double preGain, postGain, shelfGain;
        // The gain from the input to the bands (formula pre-gain and trim), and from the end of
        // the tape stages to the output (formula post-gain and output trim), in dB.
        double gainBeforeBandsDb, gainAfterTapeDb;
    } cases[] = {
        { 0.0f, 0.0f, 0.5956621, 1.6788040, 1.01601, -4.5, 4.5 - 0.3 },
        { 0.0f, 1.0f, 0.3548134, 2.8183829, 1.0, -9.0 - 0.9, 9.0 + 0.45 },
        { 1.0f, 0.0f, 0.5956621, 1.6788040, 1.0, -0.3, -0.3 },
        { 1.0f, 1.0f, 0.3548134, 2.8183829, 1.0, -0.9, -0.3 },
    };

    // The stages between the bands and the output gain are the same in every case; the
    // difference of the cases' overall gains is that of their gains after the tape stages.
    std::optional<double> referenceStagesDb;

    for (const auto& c : { cases[2], cases[0], cases[1], cases[3] })
    {
        SCOPED_TRACE (testing::Message() << "formula " << c.formula << ", speed " << c.speed);
        processor = std::make_unique<PluginProcessor>();
        start (2, c.formula, c.speed);

        EXPECT_NEAR (processor->formulaPreGain->getTargetGain(), c.preGain, 1e-6);
        EXPECT_NEAR (processor->formulaPostGain->getTargetGain(), c.postGain, 1e-6);

        // A level of -16 dB where the tracker measures keeps its mean between the loudest anchors.
        const auto inputAmplitude = std::sqrt (2.0) * std::pow (10.0, (-16.0 - c.gainBeforeBandsDb) / 20.0);
        ToneSource source (inputAmplitude, inputAmplitude);
        // The tracker switches the bands back on until its mean has fallen into that range;
        // switched off before every block, they never process while on.
        for (int i = 0; i < 2 * processor->levelHistoryLength; ++i)
        {
            bypassBands();
            makeTheRestLinear();
            run (source, 1);
        }
        const auto output = run (source, 2 * processor->levelHistoryLength);
        expectParked ({ { 0, 0.0f }, { 74, 0.0f }, { 79, 0.5f } });

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (processor->tapeHighShelf.getGain (ch), c.shelfGain, 1e-5);

        EXPECT_NEAR (lastTrackedLevelDb(), -16.0, 0.01);

        const auto stagesDb = blockLevelDb (output) - lastTrackedLevelDb() - c.gainAfterTapeDb;
        if (! referenceStagesDb.has_value())
            referenceStagesDb = stagesDb;
        // The tape shelf's boost is far above the tone and changes it by less than 0.001 dB.
        EXPECT_NEAR (stagesDb, *referenceStagesDb, 0.01);
    }
}

//==================================================================================================
TEST_F (TapeChainTest, TheWidenerScalesTheSideOnlyWhereAndAsItsSettingsSay)
{
    const struct
    {
        const char* what;
        float widener, sentAmount, position, mode;
        // The limiter's reduction the coupled mode reads, in dB.
        double reduction;
        // A low shelf that treats the channels differently, so that it matters which side of
        // it the widener runs on.
        bool unevenShelf;
        double sideGain;
        bool midKept;
    } cases[] = {
        { "after the shelves", 2.0f, 6.0f, 1.0f, 0.0f, 0.0, false, 1.9952623, true },
        { "before the limiter", 2.0f, 6.0f, 0.0f, 0.0f, 0.0, false, 1.9952623, true },
        { "after uneven shelves", 2.0f, 6.0f, 1.0f, 0.0f, 0.0, true, 1.9952623, true },
        { "before uneven shelves", 2.0f, 6.0f, 0.0f, 0.0f, 0.0, true, 0.0, false },
        { "narrowest setting", 0.0f, 6.0f, 1.0f, 0.0f, 0.0, false, 1.3019365, true },
        { "middle setting", 1.0f, 6.0f, 0.0f, 0.0f, 0.0, false, 1.5325343, true },
        { "a cut", 2.0f, -6.0f, 1.0f, 0.0f, 0.0, false, 0.5011872, true },
        { "no position", 2.0f, 6.0f, 0.5f, 0.0f, 0.0, false, 1.0, true },
        { "coupled, no reduction", 2.0f, 6.0f, 0.0f, 1.0f, 0.0, false, 1.9952623, true },
        { "coupled, reduction beyond 2 dB", 2.0f, 6.0f, 0.0f, 1.0f, 9.0, false, 3.0578353, true },
    };

    const auto render = [this] (const auto& c, float amount)
    {
        processor = std::make_unique<PluginProcessor>();
        start (2, 0.0f, 0.0f);
        setParameter (ParamIDs::widener, c.widener);
        ToneSource source (0.65, -0.22);
        warmUp (source);
        makeTheRestLinear();
        park ({ { 78, amount }, { 79, c.position }, { 80, c.mode } });
        if (c.unevenShelf)
            processor->lowShelfFilter.setGain (2.0f, 0.5f);

        if (c.reduction > 0.0)
        {
            // A loud block straight into the limiter stage, which then stays off in the chain.
            processor->setInternalParameter (75, -(float) c.reduction - 20.0f);
            juce::AudioBuffer<double> loud (2, blockSize);
            ToneSource (1.0, 1.0).fill (loud);
            processor->processBWLimiterStage (loud);
            EXPECT_GT (processor->getGainReduction(), 2.0);
        }

        // The first block ramps to the new side gain.
        run (source, 2);
        return run (source, 1);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto plain = render (c, 0.0f);
        const auto widened = render (c, c.sentAmount);
        expectParked ({ { 74, 0.0f }, { 79, c.position }, { 80, c.mode } });

        const auto effect = compareMidAndSide (widened, plain);
        if (! c.midKept)
        {
            EXPECT_GT (effect.unexplained, 1e-2) << "the shelf follows the widener";
            continue;
        }
        EXPECT_NEAR (effect.sideGain, c.sideGain, 1e-5);
        EXPECT_LT (effect.unexplained, 1e-6) << "the mid is left as it is";
    }
}

TEST_F (TapeChainTest, OnAMonoLayoutTheWidenerNeverRuns)
{
    const auto render = [this] (float amount)
    {
        processor = std::make_unique<PluginProcessor>();
        start (1, 0.0f, 0.0f);
        ToneSource source (0.45, 0.45);
        warmUp (source);
        makeTheRestLinear();
        for (const auto position : { 0.0f, 1.0f })
        {
            park ({ { 78, amount }, { 79, position } });
            run (source, 2);
        }
        return run (source, 1);
    };

    const auto plain = render (0.0f);
    const auto widened = render (6.0f);
    ASSERT_GT (plain.getMagnitude (0, 0, blockSize), 0.1) << "the one channel is processed";
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (widened.getSample (0, i), plain.getSample (0, i)) << i;
}

//==================================================================================================
TEST_F (TapeChainTest, TheToneGroupSwitchBypassesBothFiltersAndTheSecondSection)
{
    start (2, 0.0f, 0.0f);
    processor->setInternalParameter (72, 50.0f);

    const struct
    {
        float on;
        bool bypassed;
        float firstSectionFrequency;
    } cases[] = { { 0.0f, true, 16.18f }, { 1.0f, false, 80.9f }, { 0.5f, false, 80.9f } };

    for (const auto& c : cases)
    {
        processor->setInternalParameter (71, c.on);
        EXPECT_EQ (processor->toneGroupFilters[0]->isBypassed(), c.bypassed) << c.on;
        EXPECT_EQ (processor->toneGroupFilters[1]->isBypassed(), c.bypassed) << c.on;
        EXPECT_NEAR (processor->toneSections[0]->getBaseFrequency(), c.firstSectionFrequency, 1e-3f) << c.on;
    }
}

TEST_F (TapeChainTest, WhileTheToneGroupIsOffItsAmountIsNotHeard)
{
    const auto render = [this] (float on, float amount)
    {
        processor = std::make_unique<PluginProcessor>();
        start (2, 0.0f, 0.0f);
        ToneSource source (0.45, 0.3, 110.0);
        warmUp (source);
        makeTheRestLinear();
        park ({ { 71, on }, { 72, 100.0f }, { 73, amount } });
        run (source, 20);
        return run (source, 1);
    };

    for (const auto on : { 0.0f, 1.0f })
    {
        const auto without = render (on, 0.0f);
        const auto with = render (on, 100.0f);
        auto largest = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                largest = juce::jmax (largest, std::abs (with.getSample (ch, i) - without.getSample (ch, i)));

        if (on == 0.0f)
            EXPECT_EQ (largest, 0.0) << "the second section is skipped";
        else
            EXPECT_GT (largest, 1e-3) << "the second section runs";
    }
}

//==================================================================================================
// "THRU" skips the tape stages, but the filter-mode, mid/side and limiter stages keep running
// with the settings the tracker last gave them, the limiter with its threshold back at 0 dB.
TEST_F (TapeChainTest, AfterTheTapePathHasRunThruKeepsTheStereoAndLimiterStages)
{
    start (2, 0.0f, 0.0f);
    ToneSource quiet (0.25, 0.25);
    warmUp (quiet);
    ASSERT_EQ (processor->internalParams[69].load(), 3.0f);
    ASSERT_NE (processor->internalParams[68].load(), 0.0f);
    ASSERT_NE (processor->internalParams[74].load(), 0.0f);
    ASSERT_NE (processor->internalParams[75].load(), 0.0f);

    setParameter (ParamIDs::tapeMode, 1.0f);
    ASSERT_EQ (processor->appliedTapeThru.load(), 1);

    // A tone on the left only: the filter-mode stage bleeds it into the right at about -90 dB.
    ToneSource leftOnly (0.5, 0.0, 1000.0);
    const auto output = run (leftOnly, 20);
    EXPECT_EQ (processor->internalParams[75].load(), 0.0f);
    EXPECT_EQ (processor->bwLimiter->thresholdDb, 0.0);
    EXPECT_EQ (processor->internalParams[69].load(), 3.0f);
    EXPECT_NE (processor->internalParams[68].load(), 0.0f);
    EXPECT_NE (processor->internalParams[74].load(), 0.0f);

    const auto bleedDb =
        decibels (output.getRMSLevel (1, 0, blockSize) / output.getRMSLevel (0, 0, blockSize));
    EXPECT_NEAR (bleedDb, -89.9, 1.5);

    // A tone 6 dB over full scale: the limiter, back at 0 dB, holds it at full scale.
    ToneSource loud (2.0, 2.0, 1000.0);
    const auto limited = run (loud, 20);
    EXPECT_NEAR (processor->getGainReduction(), 6.0, 0.5);
    EXPECT_LT (limited.getMagnitude (0, 0, blockSize), 1.01);
}
