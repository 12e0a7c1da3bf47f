// The straightforward form of ToneSection, kept to check the fast one against.

#include "dsp/ToneSection.h"

#include <cmath>

namespace
{
constexpr float lowBellQ = 0.51f;
// Limits positions in the boost and the cut curve alike, so the cut curve must be at least as long
// as the boost curve.
constexpr int lastCurvePoint = (int) toneBoostCurve.size() - 1;
// The bell's amount is a curve position; its Q follows this power of the position.
constexpr float qCurvePower = 5.6f;
// How far the companion bell rises at the deepest cut.
constexpr float companionRise = 1.2f - 1.0f;

float gainFromDecibels (float dB) noexcept
{
    return dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// Positions outside the curves would read past their ends.
int curvePoint (float magnitude) noexcept
{
    // Drops the fraction, so the curves are read in steps: 3.9 uses point 3. The magnitude has to
    // be finite before the cast, which update() sees to.
    return juce::jlimit (0, lastCurvePoint, (int) magnitude);
}
} // namespace

ToneSection::ToneSection()
    : mainFilter (std::make_unique<StereoFilter> (StereoFilter::peak))
    , companionFilter (std::make_unique<StereoFilter> (StereoFilter::peak))
    , lowFilter (std::make_unique<StereoFilter> (StereoFilter::peak))
{
}

void ToneSection::prepare (const juce::dsp::ProcessSpec& setup)
{
    mainFilter->prepare (setup);
    companionFilter->prepare (setup);
    lowFilter->prepare (setup);
    // Comes last because the filters' prepare() discards waiting targets. A right spread of -1
    // makes the right factor 0, and the filters take the left value for a right one at or below 0.
    update (0.0f, -1.0f);
}

void ToneSection::update (float spreadLeft, float spreadRight) noexcept
{
    // A spread of 0.1 scales that channel's frequency, gain and Q by 1.1.
    const auto kL = 1.0f + spreadLeft;
    const auto kR = 1.0f + spreadRight;

    updateLowFilter();

    const auto currentAmount =
        juce::jlimit ((float) -lastCurvePoint, (float) lastCurvePoint, finiteOr (getAmount(), 0.0f));
    // An amount of exactly 0 takes the cut branch here, though process() leaves the companion out
    // until the amount is below 0.
    const auto boost = currentAmount > 0.0f;
    boosting.store (boost, std::memory_order_relaxed);

    const auto frequency = getBaseFrequency() + getFrequencyOffset();
    mainFilter->setFrequency (kL * frequency, kR * frequency);
    // The companion follows where the main bell is now, not where it is heading.
    companionFilter->setFrequency (mainFilter->getFrequency (0), mainFilter->getFrequency (1));

    const auto magnitude = boost ? currentAmount : -currentAmount;
    // The high power keeps Q near the start of its range for most of the travel: halfway along,
    // 0.5 to the power 5.6 is only about 0.02.
    const auto t = std::pow (juce::jlimit (0.0f, 1.0f, magnitude / (float) lastCurvePoint), qCurvePower);
    const auto dB =
        (boost ? toneBoostCurve : toneCutCurve)[(size_t) curvePoint (magnitude)] + getGainOffset();
    const auto gain = gainFromDecibels (dB);
    mainFilter->setGain (kL * gain, kR * gain);

    if (! boost)
    {
        // Maps the cut in dB linearly to a gain factor: 1.0 at the curve's first value, 1.1
        // halfway and 1.2 at its last. The gain offset is part of dB, so it can push the factor
        // outside that span.
        const auto factor =
            1.0f + (dB - toneCutCurve.front()) * companionRise / (toneCutCurve.back() - toneCutCurve.front());
        companionFilter->setGain (kL * factor, kR * factor);
    }

    const auto& ranges = boost ? toneQRangesBoost : toneQRangesCut;
    const auto index = juce::jlimit (0.0f, 2.0f, finiteOr (getCurveIndex(), 0.0f));
    // The ranges lie in pairs of low and high Q: index 0 reads entries 0 and 1, index 1 entries 2
    // and 3, index 2 entries 4 and 5.
    const auto low = ranges[(size_t) (2.0f * index)];
    const auto high = ranges[(size_t) juce::jmin ((int) (2.0f * index + 1.0f), (int) ranges.size() - 1)];
    const auto q = low + (high - low) * t + getQOffset();
    mainFilter->setQ (kL * q, kR * q);

    // Twice the Q the main bell has now, so like the frequency it trails the main bell's ramp.
    companionFilter->setQ (2.0f * mainFilter->getQ (0), 2.0f * mainFilter->getQ (1));
}

// Lists the filters in the order process() runs them. The caller provides room for three pointers;
// the filters still belong to this object.
int ToneSection::listFilters (StereoFilter** list) noexcept
{
    list[0] = lowFilter.get();
    list[1] = mainFilter.get();
    if (getAmount() >= 0.0f)
        return 2;

    list[2] = companionFilter.get();
    return 3;
}

void ToneSection::process (juce::AudioBuffer<double>& buffer) noexcept
{
    lowFilter->process (buffer);
    mainFilter->process (buffer);

    if (getAmount() < 0.0f)
        companionFilter->process (buffer);
}

void ToneSection::updateLowFilter() noexcept
{
    // About +0.07 dB.
    const auto gain = std::pow (10.0f, 0.0035f);
    // The values are fixed, so repeated calls leave the ramps alone; the call from prepare() is
    // what first sets them.
    lowFilter->setQ (lowBellQ, lowBellQ);
    lowFilter->setFrequency (toneLowBellFrequency, toneLowBellFrequency);
    lowFilter->setGain (gain, gain);
}
