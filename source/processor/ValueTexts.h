#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// How the host parameters show their values, and how typed or host-sent text becomes a value.
namespace ValueTexts
{
using ValueToText = juce::String (*) (float value, int maximumLength);
using TextToValue = float (*) (const juce::String& text);

struct TextFunctions
{
    ValueToText valueToText;
    TextToValue textToValue;
};

juce::String emptyText (float value, int maximumLength);
juce::String onOffText (float value, int maximumLength);
juce::String onThruText (float value, int maximumLength);
juce::String formulaText (float value, int maximumLength);
juce::String ipsSwitchText (float value, int maximumLength);
juce::String slowFastText (float value, int maximumLength);
juce::String delaySpeedText (float value, int maximumLength);
juce::String integerText (float value, int maximumLength);
juce::String oneDecimalText (float value, int maximumLength);
juce::String twoDecimalText (float value, int maximumLength);
juce::String gainText (float value, int maximumLength);
juce::String hissText (float value, int maximumLength);
juce::String frequencyText (float value, int maximumLength);

float numberFromText (const juce::String& text);
float frequencyFromText (const juce::String& text);

// A text equal to one that valueToText shows (case and spaces ignored) gives the value it stands
// for, so that every shown text reads back as its own value ("THRU", "15 Ips", "21.0 kHz");
// any other text goes to fallback.
float valueFromText (const juce::String& text, ValueToText valueToText, TextToValue fallback);
} // namespace ValueTexts
