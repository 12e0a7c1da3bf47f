/*
 * Recomputes the step fraction when the rate or time is set, leaving the current value alone.
 */
#include "MSmoother.h"

void MSmoother::prepare (const juce::dsp::ProcessSpec& setup)
{
    preparedSetup = setup;
    updateCoefficient();
}

void MSmoother::setSmoothingTime (double t)
{
    if (t > 0.0)
        smoothingTime = t;
    updateCoefficient();
}

void MSmoother::updateCoefficient()
{
    const auto limited = (float) juce::jlimit (minTime, maxTime, smoothingTime);
    // A stored 0.001 gives 0.001 at 44.1 kHz and 0.0005 at 88.2 kHz.
    coefficient = (double) (limited * 44100.0f) / preparedSetup.sampleRate;
}
