#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "ProcessWideSettings.h"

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
    if (! isMessageThread())
    {
        crossfadeRequested.store (true);
        return;
    }

    stopTimer (fadeUpTimer);
    startTimer (fadeDownTimer, fadeIntervalMs);
}

void PluginProcessor::startChangedPresetTimer (int intervalMs)
{
    changedPresetTimerRunning.store (true);
    startTimer (changedPresetTimer, intervalMs);
}

void PluginProcessor::stopChangedPresetTimer()
{
    stopTimer (changedPresetTimer);
    changedPresetTimerRunning.store (false);
}

void PluginProcessor::timerCallback (int timerID)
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
            runDeferredWork();
            break;

        default:
            break;
    }
}

// Work asked for on threads that must not do it themselves.
void PluginProcessor::runDeferredWork()
{
    if (latencyNotifyPending.exchange (false))
        setLatencySamples (reportedLatency.load());

    if (crossfadeRequested.exchange (false))
        startModelCrossfade();

    if (hissDimWritePending.exchange (false))
        writeHissDimToPresets();
}

//==================================================================================================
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
    // message thread's service tick passes it on. Any other thread tells the host at once, so
    // that a host asking right after preparing gets the new value.
    if (isAudioThread())
        latencyNotifyPending.store (true);
    else
        setLatencySamples (samples);
}

bool PluginProcessor::isAudioThread() const
{
    return audioThread.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}

// The framework's own check locks a mutex, which the audio thread must not; that thread is
// recognised without one.
bool PluginProcessor::isMessageThread() const
{
    return ! isAudioThread() && juce::MessageManager::existsAndIsCurrentThread();
}
