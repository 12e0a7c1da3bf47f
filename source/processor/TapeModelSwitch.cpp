#include "PluginProcessor.h"

void PluginProcessor::updateLatency()
{
    auto samples = 0;

    if (flangeOn.load (std::memory_order_relaxed) == 0.0f)
    {
        const auto delaySeconds =
            (modulationOn.load (std::memory_order_relaxed) * modulationDelayMs) / 1000.0f;
        samples = (int) ((double) delaySeconds * getSampleRate());
    }

    if (reportedLatency.exchange (samples) == samples)
        return;

    // Telling the host posts a message, which allocates and locks: from the audio thread the
    // message thread's timer passes it on. Any other thread tells the host at once, so that a
    // host asking right after preparing gets the new value.
    if (isAudioThread())
        latencyNotifyPending.store (true);
    else
        setLatencySamples (samples);
}

void PluginProcessor::timerCallback (int timerID)
{
    if (timerID == latencyNotifyTimer && latencyNotifyPending.exchange (false))
        setLatencySamples (reportedLatency.load());
}

bool PluginProcessor::isAudioThread() const
{
    return audioThread.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}
