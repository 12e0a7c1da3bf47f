#pragma once

#include "dsp/ModDelay.h"

#include <atomic>

// Wow and flutter: a modulated delay of 1.1 ms whose depth follows Wow and whose rate follows
// Flutter, in a narrow range (depth 0.0394 to 0.1, 1.88 to 5 Hz) or a wide one (depth 0.0394
// to 1, 1.88 to 20 Hz). At depth 0 it is a plain delay of its centre time.
class TapeModulator : public ModDelay
{
public:
    TapeModulator() = default;

    // Not while processing.
    void prepare (const juce::dsp::ProcessSpec& setup);
    // Any thread: rate and depth from the two percentages, then update.
    void updateRates() noexcept;

    std::atomic<float> wowPercent { 0.0f };
    std::atomic<float> flutterPercent { 100.0f };
    std::atomic<bool> wideRange { false };

    static constexpr float depthMin = 0.0394f, rateMin = 1.88f;
    static constexpr float depthMax = 1.0f, rateMax = 20.0f;
    static constexpr double centreDelayMs = 1.1;
};
