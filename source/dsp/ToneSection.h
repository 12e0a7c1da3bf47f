#pragma once

#include "StereoFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// The tone curves: the bell's gain in dB at each of 13 amounts (0 .. 12), and three Q ranges
// (low, high pairs) that the bell widens through as the amount grows.
inline constexpr std::array<float, 13> toneBoostCurve { 0.0f,     0.545361f, 1.07232f, 1.58218f, 2.10066f,
                                                        2.62467f, 3.12977f,  4.1473f,  5.13628f, 6.09412f,
                                                        7.03361f, 7.96297f,  8.88714f };
inline constexpr std::array<float, 13> toneCutCurve { 0.0f,       -0.205666f, -0.422244f, -0.650445f,
                                                      -0.903576f, -1.1837f,   -1.47984f,  -2.16925f,
                                                      -2.98953f,  -3.97536f,  -5.19986f,  -6.78459f,
                                                      -8.95881f };
inline constexpr std::array<float, 6> toneQRangesBoost { 0.525f, 1.913f, 0.85f, 3.095f, 1.3753f, 5.001f };
inline constexpr std::array<float, 6> toneQRangesCut { 0.84945f, 2.002f, 1.3745f, 3.239f, 2.224f, 5.241f };
// The fixed low bell under every tone section.
inline constexpr float toneLowBellFrequency = 11.2f;

// Three peak filters shaped by one amount: a main bell that boosts or cuts along the tone curves
// and widens as it goes, a companion bell at twice its Q that only runs when cutting, and a
// fixed, nearly flat low bell. The owner sets the fields and then calls update().
class ToneSection
{
public:
    ToneSection();

    // Prepares the three filters, then update (0, -1).
    void prepare (const juce::dsp::ProcessSpec& setup);
    // Re-derives all three filters from the fields; spreads scale the left and right channels
    // (1 + spread), a right value of 0 or less following the left.
    void update (float spreadLeft, float spreadRight) noexcept;
    // Low bell, main bell, then the companion when the amount is below 0.
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    // The filters process() runs, in its order, written from `list`; returns their count (2 or 3).
    int listFilters (StereoFilter** list) noexcept;

    //==============================================================================
    // Any thread; they take effect at the next update().
    void setBaseFrequency (float hz) noexcept { baseFrequency.store (hz, std::memory_order_relaxed); }
    void setFrequencyOffset (float hz) noexcept { frequencyOffset.store (hz, std::memory_order_relaxed); }
    // Positive boosts, negative cuts; the magnitude is a curve position from 0 to 12.
    void setAmount (float newAmount) noexcept { amount.store (newAmount, std::memory_order_relaxed); }
    // Selects one of the three Q ranges, 0 to 2.
    void setCurveIndex (float index) noexcept { curveIndex.store (index, std::memory_order_relaxed); }
    void setQOffset (float offset) noexcept { qOffset.store (offset, std::memory_order_relaxed); }
    void setGainOffset (float dB) noexcept { gainOffset.store (dB, std::memory_order_relaxed); }

    float getBaseFrequency() const noexcept { return baseFrequency.load (std::memory_order_relaxed); }
    float getFrequencyOffset() const noexcept { return frequencyOffset.load (std::memory_order_relaxed); }
    float getAmount() const noexcept { return amount.load (std::memory_order_relaxed); }
    float getCurveIndex() const noexcept { return curveIndex.load (std::memory_order_relaxed); }
    float getQOffset() const noexcept { return qOffset.load (std::memory_order_relaxed); }
    float getGainOffset() const noexcept { return gainOffset.load (std::memory_order_relaxed); }
    // Whether the amount was above 0 at the last update.
    bool isBoosting() const noexcept { return boosting.load (std::memory_order_relaxed); }

    const StereoFilter& getMainFilter() const noexcept { return *mainFilter; }
    const StereoFilter& getCompanionFilter() const noexcept { return *companionFilter; }
    const StereoFilter& getLowFilter() const noexcept { return *lowFilter; }

private:
    void updateLowFilter() noexcept;

    std::unique_ptr<StereoFilter> mainFilter, companionFilter, lowFilter;

    std::atomic<bool> boosting { true };
    std::atomic<float> baseFrequency { 10.0f }, frequencyOffset { 0.0f };
    std::atomic<float> amount { -2.0f }, curveIndex { 1.0f };
    std::atomic<float> qOffset { 0.17f }, gainOffset { 0.0f };
};
