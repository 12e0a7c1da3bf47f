#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "ProcessWideSettings.h"

#include <chrono>
#include <thread>

namespace
{
constexpr int fadeIntervalMs = 30;
constexpr float fadeStep = 0.1f;
} // namespace

bool PluginProcessor::tapeModelDiffersFromMirrors() const
{
    return (float) appliedTapeThru.load() != tapeThru.load() ||
           (float) appliedTapeFormula.load() != tapeFormula.load() ||
           (float) appliedTapeSpeed.load() != tapeSpeed.load();
}

// A fade only hides a real change of model; offline renders switch at once so that they do not
// depend on how fast the message thread runs.
void PluginProcessor::requestTapeModelSwitch()
{
    if (dimmingEnabled.load() == 0.0f || isNonRealtime() || ! tapeModelDiffersFromMirrors())
        switchTapeModel();
    else
        startModelCrossfade();
}

void PluginProcessor::switchTapeModel()
{
    const auto apply = [] (std::atomic<int>& applied, const std::atomic<float>& mirror)
    {
        const auto value = mirror.load();
        if ((float) applied.load() != value)
            applied.store ((int) value);
    };

    apply (appliedTapeThru, tapeThru);
    apply (appliedTapeFormula, tapeFormula);
    apply (appliedTapeSpeed, tapeSpeed);

    // The audio thread owns the history; it starts its mean afresh at its next block.
    levelHistoryResetPending.store (true);

    const auto speed = tapeSpeed.load();
    if (speed == 1.0f)
    {
        formulaPreGain->setGain (std::pow (10.0f, -0.45f));
        formulaPostGain->setGain (std::pow (10.0f, 0.45f));
    }
    else if (speed == 0.0f)
    {
        formulaPreGain->setGain (std::pow (10.0f, -0.225f));
        formulaPostGain->setGain (std::pow (10.0f, 0.225f));
    }

    const auto shelfGain = appliedTapeFormula.load() == 0 && appliedTapeSpeed.load() == 0 ? 1.01601f : 1.0f;
    tapeHighShelf.setGain (shelfGain, shelfGain);
}

void PluginProcessor::startModelCrossfade()
{
    // Starting a timer locks and may allocate: off the message thread the service tick starts it.
    if (! mayDoMessageThreadWork())
    {
        crossfadeRequested.store (true);
        return;
    }

    startFadeDown();
}

void PluginProcessor::startFadeDown()
{
    if (closing.load())
        return;

    stopTimer (fadeUpTimer);
    startTimer (fadeDownTimer, fadeIntervalMs);
}

void PluginProcessor::startChangedPresetTimer (int intervalMs)
{
    if (closing.load())
        return;

    changedPresetTimerRunning.store (true);
    startTimer (changedPresetTimer, intervalMs);
}

void PluginProcessor::stopChangedPresetTimer()
{
    stopTimer (changedPresetTimer);
    changedPresetTimerRunning.store (false);
}

// Counted before the check, so that destruction either sees this callback running or this
// callback sees destruction begun.
void PluginProcessor::timerCallback (int timerID)
{
    timerCallbacksRunning.fetch_add (1);

    if (! closing.load())
        runTimer (timerID);

    timerCallbacksRunning.fetch_sub (1);
}

void PluginProcessor::runTimer (int timerID)
{
    switch (timerID)
    {
        case changedPresetTimer:
            if (redDotPending.load())
            {
                setExtraProperty (1, StateKeys::redDotState, StateKeys::extraType);
                redDotPending.store (false);
            }
            break;

        case fadeDownTimer:
        {
            const auto gain = juce::jlimit (0.0f, 1.0f, modelCrossfadeGain.load() - fadeStep);
            modelCrossfadeGain.store (gain);

            if (juce::Decibels::decibelsToGain (dimmingDepthDb) >= gain)
            {
                switchTapeModel();
                stopTimer (fadeDownTimer);
                startTimer (fadeUpTimer, fadeIntervalMs);
            }
            break;
        }

        case fadeUpTimer:
        {
            const auto gain = juce::jlimit (0.0f, 1.0f, modelCrossfadeGain.load() + fadeStep);
            modelCrossfadeGain.store (gain);

            if (gain == 1.0f)
                stopTimer (fadeUpTimer);
            break;
        }

        case serviceTimer:
            // Timers only ever run on the message thread, wherever the wrapper has moved it.
            messageThread.store (juce::Thread::getCurrentThreadId());
            runDeferredWork();
            break;

        default:
            break;
    }
}

// Work asked for on threads that must not do it themselves. This is the message thread, even
// when it also processes (an offline render), so nothing here is handed on again.
void PluginProcessor::runDeferredWork()
{
    if (latencyNotifyPending.load())
        publishLatency();

    if (crossfadeRequested.exchange (false))
        startFadeDown();

    if (hissDimWritePending.exchange (false))
        writeHissDimNow();

    stkContext.flushWarnings();
}

// JUCE's stopTimer does not wait for a callback already running on the message thread, and a
// host may release the instance on a thread of its own meanwhile. The audio thread never gets
// here.
void PluginProcessor::stopTimersForGood()
{
    closing.store (true);

    // On the message thread, or while holding it, no callback can be running anywhere else, and
    // one further up this thread's stack must not be waited for.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
        while (timerCallbacksRunning.load() != 0)
            std::this_thread::sleep_for (std::chrono::microseconds (100));

    for (const auto timerID : { changedPresetTimer, serviceTimer, fadeDownTimer, fadeUpTimer })
        stopTimer (timerID);
    changedPresetTimerRunning.store (false);
}

//==================================================================================================
int PluginProcessor::latencyFromSwitches() const
{
    if (flangeOn.load (std::memory_order_relaxed) != 0.0f)
        return 0;

    const auto delaySeconds = (modulationOn.load (std::memory_order_relaxed) * modulationDelayMs) / 1000.0f;
    return (int) ((double) delaySeconds * getSampleRate());
}

void PluginProcessor::updateLatency()
{
    // Two threads may change the switches at once: whichever stores last has seen the final ones.
    auto samples = latencyFromSwitches();
    auto changed = false;

    for (;;)
    {
        changed = reportedLatency.exchange (samples) != samples || changed;
        const auto again = latencyFromSwitches();
        if (again == samples)
            break;
        samples = again;
    }

    // Telling the host posts a message, which allocates and locks: only the threads allowed to
    // tell it at once do (a host asking right after preparing gets the new value); any other
    // thread leaves it to the service tick.
    if (mayDoMessageThreadWork())
        publishLatency();
    else if (changed)
        latencyNotifyPending.store (true);
}

// Brings the host's figure up to the latency the output is aligned to, whether or not this
// thread saw it change: a change another thread left for the service tick may be waiting. No
// lock is held while the host is told, since the host may call back in (and re-activate the
// plug-in) from inside the notice; a publisher that raced another checks again afterwards.
void PluginProcessor::publishLatency()
{
    latencyNotifyPending.store (false);

    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto samples = reportedLatency.load();
        setLatencySamples (samples);

        if (reportedLatency.load() == samples && getLatencySamples() == samples)
            return;
    }

    // The latency keeps changing under this thread: the service tick tries again.
    latencyNotifyPending.store (true);
}

bool PluginProcessor::isAudioThread() const
{
    return audioThread.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}

// Decided without the framework's own check, which locks a mutex. An audio thread is not known
// before its first block, so only threads known to be safe say yes; a thread that processes
// never does, even the message thread in an offline render: a host must not be called back from
// inside its own processing call.
bool PluginProcessor::mayDoMessageThreadWork() const
{
    const auto current = juce::Thread::getCurrentThreadId();

    if (current == controlThread.load (std::memory_order_relaxed))
        return true;

    if (isAudioThread())
        return false;

    return current == messageThread.load (std::memory_order_relaxed);
}

PluginProcessor::ScopedControlThread::ScopedControlThread (PluginProcessor& owner)
    : processor (owner)
    , previous (owner.controlThread.exchange (juce::Thread::getCurrentThreadId()))
{
}

PluginProcessor::ScopedControlThread::~ScopedControlThread()
{
    // Should another thread have taken the mark meanwhile, it keeps it; and a mark is never handed
    // back to a thread that has already left.
    auto self = juce::Thread::getCurrentThreadId();
    processor.controlThread.compare_exchange_strong (self, previous == self ? self : nullptr);
}
