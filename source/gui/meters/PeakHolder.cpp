#include "PeakHolder.h"

#include <cmath>

int PeakHolder::rampLengthFor (float ms) const
{
    return (int) std::floor ((double) (ms / 1000.0f) * setup.sampleRate);
}

void PeakHolder::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;
    heldValue.reset (rampLengthFor (releaseMs));
    publish();
}

void PeakHolder::setReleaseTime (float ms)
{
    releaseMs = ms;
    heldValue.reset (rampLengthFor (ms));
    heldValue.setCurrentAndTargetValue (floorValue);
    publish();
}

void PeakHolder::setHoldTime (float ms)
{
    holdMs.store (ms, std::memory_order_relaxed);
}

void PeakHolder::reset()
{
    // The audio thread owns the ramp: it takes the request at its next block, and readers see
    // the floor from now on.
    resetPending.store (true, std::memory_order_release);
    published.store (floorValue, std::memory_order_relaxed);
}

//==================================================================================================
void PeakHolder::endHoldIfElapsed()
{
    if (holdRunning && samplesSinceExtreme >= holdSamples)
    {
        releasing = true;
        holdRunning = false;
    }
}

void PeakHolder::process (double x, int numSamples)
{
    if (resetPending.exchange (false, std::memory_order_acquire))
        heldValue.setCurrentAndTargetValue (floorValue);

    // The hold runs out at the start of the first block that begins after the hold time.
    endHoldIfElapsed();

    // The release keeps its pace in whole prepared blocks, whatever the host sends.
    if (releasing)
        heldValue.skip (juce::jmax (1, (int) setup.maximumBlockSize));

    const auto current = heldValue.getCurrentValue();

    if ((x > 0.0 && x > current) || (x < 0.0 && x < current))
    {
        heldValue.setCurrentAndTargetValue (x);
        releasing = false;
        holdRunning = true;
        samplesSinceExtreme = 0.0;
        // Like a millisecond timer: whole milliseconds, at least one.
        const auto holdInterval = juce::jmax (1, (int) holdMs.load (std::memory_order_relaxed));
        holdSamples = holdInterval * setup.sampleRate / 1000.0;
    }
    else if (releasing)
    {
        heldValue.setTargetValue (floorValue);
    }

    // The hold is a time: it counts the samples this block really held.
    if (holdRunning)
        samplesSinceExtreme += juce::jmax (0, numSamples);

    publish();
}
