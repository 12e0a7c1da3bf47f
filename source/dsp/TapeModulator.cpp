/*
 * Maps the wow and flutter percentages linearly onto delay depth and rate; prepare sets the centre
 * time before updateRates and reset run.
 */
#include "TapeModulator.h"

void TapeModulator::prepare (const juce::dsp::ProcessSpec& setup)
{
    prepareFor (setup, 0.2);
    setSmoothing (17.0f);
    baseDelayMs = centreDelayMs;
    gain = 1.0;
    mix = 1.0;
    updateRates();
    reset();
}

void TapeModulator::updateRates() noexcept
{
    const auto f = flutterPercent.load (std::memory_order_relaxed) / 100.0f;
    const auto w = wowPercent.load (std::memory_order_relaxed) / 100.0f;

    if (wideRange.load (std::memory_order_relaxed))
    {
        rate = (double) (rateMin + (rateMax - rateMin) * f);
        depth = (double) (depthMin + (depthMax - depthMin) * w);
    }
    else
    {
        // In the narrow range, flutter at 50 % gives 1.88 + 3.12 * 0.5 = 3.44 Hz.
        rate = (double) (float) (rateMin + (5.0 - rateMin) * f);
        depth = depthMin + w * (0.1 - depthMin);
    }

    update();
}
