/*
 * Formats parameter values as display text and turns text back into values. The formatters are
 * free functions with the ValueToText signature, most of them thin wrappers around two helpers
 * that pick a word or round a number. Reading back needs no parser per format: valueFromText runs
 * the formatter on a few candidate values and compares the results with the text.
 */
#include "ValueTexts.h"

namespace ValueTexts
{
namespace
{
juce::String decimals (float value, int places)
{
    return juce::String ((double) value, places);
}

// The comparison is strict, so exactly 0.5 gives the second word.
juce::String choose (float value, const char* above, const char* otherwise)
{
    return value > 0.5f ? above : otherwise;
}

juce::String normalised (const juce::String& text)
{
    return text.removeCharacters (" \t").toLowerCase();
}
} // namespace

juce::String emptyText (float, int)
{
    return {};
}
juce::String onOffText (float value, int)
{
    return choose (value, "ON", "OFF");
}
juce::String onThruText (float value, int)
{
    return choose (value, "THRU", "ON");
}
juce::String formulaText (float value, int)
{
    return choose (value, "900", "456");
}
juce::String ipsSwitchText (float value, int)
{
    return choose (value, "30", "15");
}
juce::String slowFastText (float value, int)
{
    return choose (value, "Slow", "Fast");
}

juce::String delaySpeedText (float value, int)
{
    if (value == 0.0f)
        return "7.5 Ips";
    if (value == 1.0f)
        return "15 Ips";
    return "30 Ips";
}

juce::String integerText (float value, int)
{
    return decimals (value, 0);
}
juce::String oneDecimalText (float value, int)
{
    return decimals (value, 1);
}
juce::String twoDecimalText (float value, int)
{
    return decimals (value, 2);
}

juce::String gainText (float value, int)
{
    // The cast cuts toward zero after the third decimal, so 1.2347 becomes 1.234 and shows as
    // 1.23; value times 1000 must fit an int.
    const auto truncated = (float) (int) (value * 1000.0f) / 1000.0f;
    return decimals (truncated, 2);
}

juce::String hissText (float value, int)
{
    if (value < 1.0f)
        return "OFF";
    return decimals (value, 0) + "%";
}

juce::String frequencyText (float value, int)
{
    // The unit is chosen before rounding, so 999.96 shows as "1000.0 Hz".
    if (value < 1000.0f)
        return decimals (value, 1) + " Hz";
    return decimals (value / 1000.0f, 1) + " kHz";
}

float numberFromText (const juce::String& text)
{
    return text.getFloatValue();
}

float frequencyFromText (const juce::String& text)
{
    const auto last = text.getLastCharacter();
    if (last == 'k' || last == 'K')
        return text.dropLastCharacters (1).getFloatValue() * 1000.0f;
    return numberFromText (text);
}

float valueFromText (const juce::String& text, ValueToText valueToText, TextToValue fallback)
{
    const auto wanted = normalised (text);
    // The first match wins. For "21.0 kHz" the number 21 shows as "21.0 Hz" and fails, then 21000
    // matches.
    const auto number = text.getFloatValue();

    // Every shown text is one of these: the number it starts with, that number in kHz, or
    // one of the three steps of a switch or selector.
    for (auto candidate : { number, number * 1000.0f, 0.0f, 1.0f, 2.0f })
        if (normalised (valueToText (candidate, 0)) == wanted)
            return candidate;

    return fallback (text);
}
} // namespace ValueTexts
