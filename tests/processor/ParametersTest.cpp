/*
 * Checks what a host sees of the processor: the parameter list with its names, defaults and texts,
 * the fixed answers and the accepted channel layouts. Hosts work with values normalised to 0..1,
 * so the helpers textFor and valueFor convert to and from plain units and let the tables use
 * readable numbers. The text tests cover both directions and then the round trip from text to
 * value and back.
 */
#include "common/ExpectedParameters.h"
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
using ParametersTest = ProcessorTest;

juce::RangedAudioParameter& parameter (PluginProcessor& processor, const juce::String& identifier)
{
    auto* found = processor.valueTreeState.getParameter (identifier);
    EXPECT_NE (found, nullptr) << identifier;
    return *found;
}

// Goes from the plain value to the normalised one, because getText expects the latter. The length
// 0 asks for the text uncut.
juce::String textFor (PluginProcessor& processor, const char* identifier, float value)
{
    auto& p = parameter (processor, identifier);
    return p.getText (p.convertTo0to1 (value), 0);
}

// The reverse path: getValueForText answers with a normalised value, which is turned back into
// plain units for the comparison.
float valueFor (PluginProcessor& processor, const char* identifier, const char* text)
{
    auto& p = parameter (processor, identifier);
    return p.convertFrom0to1 (p.getValueForText (text));
}
} // namespace

TEST_F (ParametersTest, TheHostSeesTheThirtyFourParametersInLayoutOrder)
{
    const auto& parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), expectedParameterCount);

    // The index is checked as well as the content, because a host may address parameters by
    // position; moving an entry would shift the ones after it. The processor's own parameterIDs
    // must keep the same order.
    for (int i = 0; i < expectedParameterCount; ++i)
    {
        const auto& expected = expectedParameters[i];
        // The host's list holds the base type, which knows neither the identifier nor the
        // conversion to plain units.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (expected.identifier);

        EXPECT_EQ (p->getParameterID(), expected.identifier);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (64), expected.name);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), expected.defaultValue);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 0), expected.defaultText);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_EQ (processor->parameterIDs[i], expected.identifier);
    }
}

TEST_F (ParametersTest, ValuesShowTheirTexts)
{
    // Frequencies keep one decimal and change unit with size: 999.9 stays "999.9 Hz" while 2500
    // becomes "2.5 kHz". The switches do not share one wording: tape mode shows "ON" at 0, bypass
    // shows "ON" at 1.
    const struct
    {
        const char* identifier;
        float value;
        const char* text;
    } cases[] = {
        { ParamIDs::delayLowPass, 21000.0f, "21.0 kHz" },
        { ParamIDs::delayLowPass, 999.9f, "999.9 Hz" },
        { ParamIDs::delayLowPass, 2500.0f, "2.5 kHz" },
        { ParamIDs::delayHighPass, 1.0f, "1.0 Hz" },
        { ParamIDs::hiss, 0.0f, "OFF" },
        { ParamIDs::hiss, 1.0f, "1%" },
        { ParamIDs::hiss, 100.0f, "100%" },
        { ParamIDs::tapeMode, 0.0f, "ON" },
        { ParamIDs::tapeMode, 1.0f, "THRU" },
        { ParamIDs::infoDump, 1.0f, "" },
        { ParamIDs::delaySpeed, 1.0f, "15 Ips" },
        { ParamIDs::delaySpeed, 2.0f, "30 Ips" },
        { ParamIDs::tapeFormula, 1.0f, "900" },
        { ParamIDs::tapeSpeed, 1.0f, "30" },
        { ParamIDs::modulationMode, 0.0f, "Fast" },
        { ParamIDs::bypass, 1.0f, "ON" },
        { ParamIDs::input, -18.0f, "-18.00" },
        { ParamIDs::output, 6.02f, "6.02" },
        { ParamIDs::lowShelfGain, -0.01f, "-0.01" },
        { ParamIDs::widener, 1.0f, "1" },
        { ParamIDs::delayOffset, 3.14f, "3.14" },
        { ParamIDs::delayFeedback, 33.3f, "33.3" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textFor (*processor, c.identifier, c.value), c.text) << c.identifier << " at " << c.value;
}

TEST_F (ParametersTest, TypedTextGivesTheValueItStandsFor)
{
    // Case and surrounding spaces do not matter, and a "k" multiplies by 1000. A bare "2.5" is
    // taken as hertz and ends at 500, as does text without a number. Input "-30" is out of range
    // and ends at -18.
    const struct
    {
        const char* identifier;
        const char* text;
        float value;
    } cases[] = {
        { ParamIDs::delayLowPass, "2k", 2000.0f },
        { ParamIDs::delayLowPass, "2K", 2000.0f },
        { ParamIDs::delayLowPass, "2.5 kHz", 2500.0f },
        { ParamIDs::delayLowPass, "21.0 KHZ", 21000.0f },
        { ParamIDs::delayLowPass, "2.5", 500.0f },
        { ParamIDs::delayLowPass, "what", 500.0f },
        { ParamIDs::delayHighPass, "999.9 Hz", 999.9f },
        { ParamIDs::tapeMode, "THRU", 1.0f },
        { ParamIDs::tapeMode, " thru ", 1.0f },
        { ParamIDs::tapeMode, "ON", 0.0f },
        { ParamIDs::delaySpeed, "15 Ips", 1.0f },
        { ParamIDs::delaySpeed, "7.5 ips", 0.0f },
        { ParamIDs::delaySpeed, "30Ips", 2.0f },
        { ParamIDs::hiss, "OFF", 0.0f },
        { ParamIDs::hiss, "50%", 50.0f },
        { ParamIDs::tapeFormula, "900", 1.0f },
        { ParamIDs::tapeFormula, "456", 0.0f },
        { ParamIDs::tapeSpeed, "30", 1.0f },
        { ParamIDs::modulationMode, "fast", 0.0f },
        { ParamIDs::modulationMode, "Slow", 1.0f },
        { ParamIDs::bypass, "1", 1.0f },
        { ParamIDs::bypass, "on", 1.0f },
        { ParamIDs::bypass, "OFF", 0.0f },
        { ParamIDs::input, "6", 6.0f },
        { ParamIDs::input, "-30", -18.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (valueFor (*processor, c.identifier, c.text), c.value, 1e-3f)
            << c.identifier << " from \"" << c.text << "\"";
}

TEST_F (ParametersTest, EveryShownTextReadsBackAsItself)
{
    for (auto* p : processor->getParameters())
    {
        // The comparison is between texts, not values, since a shown text is rounded: many values
        // near 21000 share "21.0 kHz", and only the text can be expected to survive. The 1001
        // steps cover the range including both ends.
        for (int step = 0; step <= 1000; ++step)
        {
            const auto text = p->getText ((float) step / 1000.0f, 0);
            const auto readBack = p->getValueForText (text);
            // Stops the test at the first mismatch, which keeps one bad conversion from reporting
            // up to a thousand failures.
            ASSERT_EQ (p->getText (readBack, 0), text) << p->getName (64) << " at step " << step;
        }
    }
}

TEST_F (ParametersTest, HissDimDefaultFollowsTheProcessWideSetting)
{
    EXPECT_FALSE (parameter (*processor, ParamIDs::hissDim).getDefaultValue() > 0.5f);

    hissDimGlobal.store (1.0f);
    // The default is fixed while a processor is constructed, so the changed setting needs a second
    // instance made after the store.
    PluginProcessor another;
    EXPECT_TRUE (another.valueTreeState.getParameter (ParamIDs::hissDim)->getDefaultValue() > 0.5f);
}

TEST_F (ParametersTest, FixedAnswers)
{
    EXPECT_EQ (processor->getName(), "K530 ZRV Tape");
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "Default");
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor->isUsingDoublePrecision());
    EXPECT_TRUE (processor->hasEditor());
    ASSERT_NE (processor->getBypassParameter(), nullptr);
    // Compares pointers: the host must get the very parameter held in the state tree, or its
    // bypass switch and the stored state could differ.
    EXPECT_EQ (processor->getBypassParameter(), processor->valueTreeState.getParameter (ParamIDs::bypass));
}

TEST_F (ParametersTest, OnlyMatchingMonoAndStereoLayoutsAreAccepted)
{
    using Set = juce::AudioChannelSet;
    // Equal layouts are not enough, as 5.1 to 5.1 is refused. Mono and stereo pass when both sides
    // agree.
    const struct
    {
        Set input, output;
        bool accepted;
    } cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::quadraphonic(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // One bus is added each way, because JUCE compares the number of buses before it asks the
        // processor about their channel sets.
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " to " << c.output.getDescription();
    }
}
