/*
 * Builds the set of parameters the host sees and ties each one to its mirror, the atomic member
 * that holds its current value. Two helpers append the identifier to parameterIDs, store the
 * mirror at the same place in mirrors, and add a JUCE parameter that takes its default from the
 * mirror. That shared place is the index by which later changes are routed. All this runs while
 * the constructor initialises valueTreeState, so the arrays and mirrors used here must be declared
 * before that member.
 */
#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "ProcessWideSettings.h"

using namespace ValueTexts;

namespace
{
// Each pair holds value-to-text, then text-to-value. Frequency has a parser of its own; the other
// pairs share numberFromText and differ in display alone.
constexpr TextFunctions emptyTexts { emptyText, numberFromText };
constexpr TextFunctions onOffTexts { onOffText, numberFromText };
constexpr TextFunctions onThruTexts { onThruText, numberFromText };
constexpr TextFunctions formulaTexts { formulaText, numberFromText };
constexpr TextFunctions ipsTexts { ipsSwitchText, numberFromText };
constexpr TextFunctions slowFastTexts { slowFastText, numberFromText };
constexpr TextFunctions delaySpeedTexts { delaySpeedText, numberFromText };
constexpr TextFunctions integerTexts { integerText, numberFromText };
constexpr TextFunctions oneDecimalTexts { oneDecimalText, numberFromText };
constexpr TextFunctions twoDecimalTexts { twoDecimalText, numberFromText };
constexpr TextFunctions gainTexts { gainText, numberFromText };
constexpr TextFunctions hissTexts { hissText, numberFromText };
constexpr TextFunctions frequencyTexts { frequencyText, frequencyFromText };

// JUCE's version hint for every identifier. Audio Units order parameters by it, so changing it for
// existing ones can move them in a host.
constexpr int parameterVersion = 1;
} // namespace

// The order of the calls sets the host's parameter order and each index in parameterIDs.
// Identifiers must be unique, since a lookup stops at the first match, and numHostParameters must
// cover all the calls.
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    namespace id = ParamIDs;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    addBoolParameter (layout, id::infoDump, "InfoDump", &infoDump, emptyTexts);
    addBoolParameter (layout, id::bypass, "Bypass", &bypass, onOffTexts);
    addBoolParameter (layout, id::polarity, "Polarity Flip", &polarity, onOffTexts);
    addFloatParameter (layout, id::widener, "Widener", 0, 2, 1, 1, false, &widener, integerTexts);
    addBoolParameter (layout, id::delayOn, "DLY SW", &delayOn, onOffTexts);
    // Whole steps 0, 1 and 2, which routing turns into echo times of 0.25, 0.125 and 0.0625.
    addFloatParameter (layout, id::delaySpeed, "DLY Ips", 0, 2, 1, 1, false, &delaySpeed, delaySpeedTexts);
    addFloatParameter (layout, id::delayFeedback, "DLY FB", 0, 100, 0.1f, 1, false, &delayFeedback,
                       oneDecimalTexts);
    addFloatParameter (layout, id::delayOffset, "DLY Offset", 0, 10, 0.01f, 1, false, &delayOffset,
                       twoDecimalTexts);
    addFloatParameter (layout, id::delayBlend, "DLY Blend", 0, 100, 0.1f, 1, false, &delayBlend,
                       oneDecimalTexts);
    // The top of this range, 21000, and the bottom of the next, 1, are also the cutoffs routing
    // applies while these controls are suspended.
    addFloatParameter (layout, id::delayLowPass, "DLY LP", 500, 21000, 0.1f, 1, false, &delayLowPass,
                       frequencyTexts);
    addFloatParameter (layout, id::delayHighPass, "DLY HP", 1, 2000, 0.1f, 1, false, &delayHighPass,
                       frequencyTexts);
    // The symmetric skew keeps 0 dB at the centre, and 0.8 spreads out the values near it: +9 dB
    // sits at about 0.79 of the travel instead of 0.75.
    addFloatParameter (layout, id::input, "Input", -18, 18, 0.01f, 0.8f, true, &inputGainDb, gainTexts);
    addFloatParameter (layout, id::output, "Output", -18, 18, 0.01f, 0.8f, true, &outputGainDb, gainTexts);
    // Skew 2 gives the upper values more travel: 50 sits at a quarter of it, and the midpoint
    // gives about 71.
    addFloatParameter (layout, id::hiss, "Hiss", 0, 100, 1, 2, false, &hissAmount, hissTexts);
    addBoolParameter (layout, id::hissDim, "Hiss Dim", &hissDimGlobal, onOffTexts);
    addBoolParameter (layout, id::shelfPosition, "SHLF Pos SW", &shelfPosition, onOffTexts);
    addBoolParameter (layout, id::lowShelfOn, "LS SW", &lowShelfOn, onOffTexts);
    // The filter does not get this number as decibels: routing maps it to -6 to 6 dB, and the high
    // shelf's to -6.9 to 6.9 dB.
    addFloatParameter (layout, id::lowShelfGain, "LS Gain", -10, 10, 0.01f, 1, false, &lowShelfGain,
                       gainTexts);
    addBoolParameter (layout, id::highShelfOn, "HS SW", &highShelfOn, onOffTexts);
    addFloatParameter (layout, id::highShelfGain, "HS Gain", -10, 10, 0.01f, 1, false, &highShelfGain,
                       gainTexts);
    addBoolParameter (layout, id::tapeSpeed, "IPS SW", &tapeSpeed, ipsTexts);
    addBoolParameter (layout, id::tapeFormula, "Formula SW", &tapeFormula, formulaTexts);
    addBoolParameter (layout, id::tapeMode, "Tape SW", &tapeThru, onThruTexts);
    addBoolParameter (layout, id::loFiOn, "Lo-fi SW", &loFiOn, onOffTexts);
    addFloatParameter (layout, id::loFiRange, "Lo-fi Range", -10, 10, 0.1f, 1, false, &loFiRange,
                       oneDecimalTexts);
    addBoolParameter (layout, id::lowBiasOn, "Bias LO SW", &lowBiasOn, onOffTexts);
    addFloatParameter (layout, id::lowBias, "Bias LO Range", -10, 10, 0.1f, 1, false, &lowBias,
                       oneDecimalTexts);
    addBoolParameter (layout, id::highBiasOn, "Bias HI SW", &highBiasOn, onOffTexts);
    addFloatParameter (layout, id::highBias, "Bias HI Range", -10, 10, 0.1f, 1, false, &highBias,
                       oneDecimalTexts);
    addBoolParameter (layout, id::modulationOn, "Modulation SW", &modulationOn, onOffTexts);
    addBoolParameter (layout, id::modulationMode, "Mod. Mode", &modulationMode, slowFastTexts);
    addFloatParameter (layout, id::wow, "Wow", 0, 100, 0.1f, 1, false, &wowDepth, oneDecimalTexts);
    addFloatParameter (layout, id::flutter, "Flutter", 0, 100, 0.1f, 1, false, &flutterDepth,
                       oneDecimalTexts);
    addBoolParameter (layout, id::flangeOn, "Flange SW", &flangeOn, onOffTexts);

    return layout;
}

void PluginProcessor::addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                        const char* identifier, const char* name, std::atomic<float>* mirror,
                                        TextFunctions texts)
{
    // Append first: the mirror's place is the new size minus one, which for an empty list would
    // wrap round to a huge index.
    parameterIDs.add (identifier);
    mirrors[(size_t) parameterIDs.size() - 1] = mirror;

    // The lambdas copy texts because the parameter keeps them after this call returns. Typed text
    // counts as on when it yields anything but zero.
    const auto attributes =
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction ([texts] (bool value, int maximumLength)
                                          { return texts.valueToText (value ? 1.0f : 0.0f, maximumLength); })
            .withValueFromStringFunction (
                [texts] (const juce::String& text)
                { return valueFromText (text, texts.valueToText, texts.textToValue) != 0.0f; });

    // Changing the mirror's initial value also changes what the host resets the parameter to.
    layout.add (std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { identifier, parameterVersion }, name, mirror->load() != 0.0f, attributes));
}

// The range is in the parameter's own units, and so are the values that later reach the mirror,
// not the host's 0 to 1.
void PluginProcessor::addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                         const char* identifier, const char* name, float start, float end,
                                         float interval, float skew, bool symmetricSkew,
                                         std::atomic<float>* mirror, TextFunctions texts)
{
    parameterIDs.add (identifier);
    mirrors[(size_t) parameterIDs.size() - 1] = mirror;

    const auto attributes = juce::AudioParameterFloatAttributes()
                                .withStringFromValueFunction (texts.valueToText)
                                .withValueFromStringFunction (
                                    [texts] (const juce::String& text)
                                    { return valueFromText (text, texts.valueToText, texts.textToValue); });

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { identifier, parameterVersion }, name,
        juce::NormalisableRange<float> (start, end, interval, skew, symmetricSkew), mirror->load(),
        attributes));
}
