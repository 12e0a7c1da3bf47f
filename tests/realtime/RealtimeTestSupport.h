/*
 * Supplies what the realtime tests share: a table of parameter settings, a way to apply one to a
 * processor, noise to feed it and a check on what comes out. A test picks a row from
 * sectionSettings, hands it to applySetting and then processes blocks from noiseBlock. isClean
 * judges the result and names the first bad sample. Settings hold real parameter values, which are
 * turned into the host's 0 to 1 range only when applied.
 */
#pragma once

#include "processor/ProcessorTestSupport.h"

#include <functional>

namespace k530test
{
// A setting of the processor's sections, as a user or host would make it.
struct SectionSetting
{
    const char* name;
    // Only the departures from the defaults, in the parameters' own units, so a row describes a
    // full setting only on a new processor.
    std::vector<std::pair<const char*, float>> parameters;
};

inline const std::vector<SectionSetting>& sectionSettings()
{
    namespace id = ParamIDs;
    // Built on the first call and kept until the program ends, so callers can hold references to
    // rows and names.
    static const std::vector<SectionSetting> settings = {
        { "defaults", {} },
        { "THRU", { { id::tapeMode, 1.0f } } },
        { "bypass", { { id::bypass, 1.0f } } },
        { "lo-fi", { { id::loFiOn, 1.0f }, { id::loFiRange, -6.0f } } },
        { "hiss", { { id::hiss, 60.0f }, { id::hissDim, 1.0f } } },
        { "delay", { { id::delayOn, 1.0f }, { id::delayFeedback, 80.0f }, { id::delayOffset, 5.0f } } },
        { "delay, fastest, wet, filters open",
          { { id::delayOn, 1.0f },
            { id::delaySpeed, 2.0f },
            { id::delayFeedback, 100.0f },
            { id::delayBlend, 100.0f },
            { id::delayLowPass, 21000.0f },
            { id::delayHighPass, 1.0f },
            { id::delayOffset, 0.0f } } },
        { "delay, slowest, dry, filters narrow",
          { { id::delayOn, 1.0f },
            { id::delaySpeed, 0.0f },
            { id::delayFeedback, 50.0f },
            { id::delayBlend, 0.0f },
            { id::delayLowPass, 500.0f },
            { id::delayHighPass, 2000.0f },
            { id::delayOffset, 10.0f } } },
        { "fast flange", { { id::modulationMode, 0.0f }, { id::flangeOn, 1.0f }, { id::wow, 90.0f } } },
        { "no modulation", { { id::modulationOn, 0.0f } } },
        { "slow wow and flutter", { { id::wow, 100.0f }, { id::flutter, 100.0f } } },
        { "fast, lo-fi up, hiss on 900",
          { { id::modulationMode, 0.0f },
            { id::wow, 100.0f },
            { id::flutter, 100.0f },
            { id::loFiOn, 1.0f },
            { id::loFiRange, 10.0f },
            { id::hiss, 100.0f },
            { id::tapeFormula, 1.0f } } },
        { "900 at 30 ips", { { id::tapeFormula, 1.0f }, { id::tapeSpeed, 1.0f } } },
        { "shelves first",
          { { id::shelfPosition, 1.0f }, { id::lowShelfGain, 8.0f }, { id::highShelfGain, -8.0f } } },
        { "bias and polarity",
          { { id::lowBias, 10.0f },
            { id::highBias, -10.0f },
            { id::polarity, 1.0f },
            { id::widener, 0.0f } } },
        { "everything",
          { { id::loFiOn, 1.0f },
            { id::hiss, 100.0f },
            { id::delayOn, 1.0f },
            { id::delayFeedback, 100.0f },
            { id::flangeOn, 1.0f },
            { id::input, 18.0f },
            { id::output, 18.0f },
            { id::shelfPosition, 1.0f },
            { id::lowShelfGain, 10.0f },
            { id::highShelfGain, 10.0f },
            { id::wow, 100.0f },
            { id::flutter, 100.0f } } },
    };
    return settings;
}

// Leaves parameters the row does not list as they are. Identifiers must exist in the tree, as
// getParameter returns null for others.
inline void applySetting (PluginProcessor& processor, const SectionSetting& setting)
{
    for (const auto& [identifier, value] : setting.parameters)
    {
        auto* parameter = processor.valueTreeState.getParameter (identifier);
        // Goes through the host-facing setter, which takes 0 to 1, so a value such as 100 has to
        // be converted first. Listeners are told as they would be of a user's change.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}

template<typename Sample>
juce::AudioBuffer<Sample> noiseBlock (int channels, int length, juce::Random& random, float amplitude = 1.0f)
{
    juce::AudioBuffer<Sample> buffer (channels, length);
    // Maps nextFloat's range of 0 up to but not including 1 onto -amplitude to amplitude: 0.75
    // gives 0.5 at amplitude 1. The draws are float for both sample types, so one seed gives the
    // same noise in either precision. The generator moves on by channels * length draws, so the
    // next block differs.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, Sample (amplitude * (random.nextFloat() * 2.0f - 1.0f)));
    return buffer;
}

// Finite and not subnormal: what a host may be handed back.
template<typename Sample>
bool isClean (const juce::AudioBuffer<Sample>& buffer, juce::String& where)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = buffer.getSample (ch, i);
            // min() is the smallest normal value of Sample, not the most negative. Zero lies below
            // it but is allowed, hence the separate test. The limit follows the type: 1e-40 is
            // subnormal as a float but normal as a double.
            if (! std::isfinite (x) || (x != Sample (0) && std::abs (x) < std::numeric_limits<Sample>::min()))
            {
                where =
                    "channel " + juce::String (ch) + ", sample " + juce::String (i) + ": " + juce::String (x);
                // Stops at the first bad sample. On success where is left untouched, so one string
                // can serve many calls.
                return false;
            }
        }
    return true;
}
} // namespace k530test
