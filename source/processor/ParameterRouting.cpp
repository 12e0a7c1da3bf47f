#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "ProcessWideSettings.h"

namespace
{
// The controls the editor can suspend, in the order of controlEnabled.
constexpr const char* suspendableControls[PluginProcessor::numSuspendableControls] = {
    ParamIDs::wow,          ParamIDs::flutter,       ParamIDs::loFiRange,   ParamIDs::delayHighPass,
    ParamIDs::delayLowPass, ParamIDs::delayFeedback, ParamIDs::delayOffset, ParamIDs::delayBlend,
    ParamIDs::lowShelfGain, ParamIDs::highShelfGain, ParamIDs::lowBias,     ParamIDs::highBias,
    ParamIDs::hiss,
};

enum Suspendable
{
    wowControl,
    flutterControl,
    loFiRangeControl,
    delayHighPassControl,
    delayLowPassControl,
    delayFeedbackControl,
    delayOffsetControl,
    delayBlendControl,
    lowShelfGainControl,
    highShelfGainControl,
    lowBiasControl,
    highBiasControl,
    hissControl
};

int suspendableIndex (const juce::String& parameterID)
{
    for (int i = 0; i < PluginProcessor::numSuspendableControls; ++i)
        if (parameterID == suspendableControls[i])
            return i;
    return -1;
}
} // namespace

float PluginProcessor::dbToGain (float decibels)
{
    return decibels > -100.0f ? std::pow (10.0f, 0.05f * decibels) : 0.0f;
}

bool PluginProcessor::enabled (int control) const
{
    return controlEnabled[(size_t) control].load (std::memory_order_relaxed) != 0;
}

void PluginProcessor::setControlEnabled (const juce::String& parameterID, int isEnabled)
{
    const auto control = suspendableIndex (parameterID);
    if (control < 0)
        return;

    controlEnabled[(size_t) control].store (isEnabled);

    if (auto* mirror = mirrorOf (parameterID))
        parameterChanged (parameterID, mirror->load());
}

bool PluginProcessor::isControlEnabled (const juce::String& parameterID) const
{
    const auto control = suspendableIndex (parameterID);
    return control < 0 || enabled (control);
}

std::atomic<float>* PluginProcessor::mirrorOf (const juce::String& parameterID) const
{
    const auto index = parameterIDs.indexOf (parameterID);
    return juce::isPositiveAndBelow (index, numHostParameters) ? mirrors[(size_t) index] : nullptr;
}

//==================================================================================================
void PluginProcessor::parameterChanged (const juce::String& parameterID, float v)
{
    namespace id = ParamIDs;

    if (changedPresetTimerRunning.load (std::memory_order_relaxed))
        redDotPending.store (true);

    if (parameterID == id::fadeOption)
    {
        dimmingEnabled.exchange (v);
        return;
    }

    auto* mirror = mirrorOf (parameterID);
    if (mirror == nullptr)
        return;

    mirror->exchange (v);

    if (parameterID == id::modulationOn)
    {
        for (auto* modulator : { &slowModulator, &fastModulator })
        {
            modulator->bypassed = v == 0.0f;
            modulator->update();
            modulator->updateRates();
        }
        updateLatency();
    }
    else if (parameterID == id::delayOn)
    {
        updateLatency();
    }
    else if (parameterID == id::delaySpeed)
    {
        const auto step = (int) v;
        const auto echoTime = step == 0 ? 0.25 : step == 1 ? 0.125 : step == 2 ? 0.0625 : 0.0;
        delayUnits[0]->setEchoTime (echoTime);
    }
    else if (parameterID == id::delayFeedback)
    {
        delayUnits[0]->setFeedback (enabled (delayFeedbackControl) ? v / 100.0f * 0.7f : 0.0f);
    }
    else if (parameterID == id::delayOffset)
    {
        const auto seconds = enabled (delayOffsetControl) ? v / 100.0f : 0.0f;
        delayUnits[0]->setOffsetDelays (seconds, seconds);
    }
    else if (parameterID == id::delayBlend)
    {
        delayUnits[0]->setBlend (enabled (delayBlendControl) ? v / 100.0f : 0.5f);
    }
    else if (parameterID == id::delayLowPass)
    {
        delayUnits[0]->setLowPassCutoff (enabled (delayLowPassControl) ? v : 21000.0f);
    }
    else if (parameterID == id::delayHighPass)
    {
        delayUnits[0]->setHighPassCutoff (enabled (delayHighPassControl) ? v : 1.0f);
    }
    else if (parameterID == id::input)
    {
        inputGain->setGain (dbToGain (v));
    }
    else if (parameterID == id::output)
    {
        outputGain->setGain (dbToGain (v));
    }
    else if (parameterID == id::hiss)
    {
        effectiveHiss.exchange (enabled (hissControl) ? v : 0.0f);
    }
    else if (parameterID == id::hissDim)
    {
        writeHissDimToPresets();
    }
    else if (parameterID == id::lowShelfGain)
    {
        lowShelfFilter.setGain (
            enabled (lowShelfGainControl) ? dbToGain ((v + 10.0f) * 12.0f / 20.0f - 6.0f) : 1.0f, -1.0f);
    }
    else if (parameterID == id::highShelfGain)
    {
        highShelfFilter.setGain (
            enabled (highShelfGainControl) ? dbToGain ((v + 10.0f) * 13.8f / 20.0f - 6.9f) : 1.0f, -1.0f);
    }
    else if (parameterID == id::tapeSpeed || parameterID == id::tapeFormula || parameterID == id::tapeMode)
    {
        requestTapeModelSwitch();
    }
    else if (parameterID == id::loFiOn)
    {
        // Lo-fi roughens the slow modulator's depths, so they are heard with or without it at once.
        requestReapply (65);
        requestReapply (66);
    }
    else if (parameterID == id::loFiRange)
    {
        applyLoFiRange (enabled (loFiRangeControl) ? v : 0.0f);
    }
    else if (parameterID == id::lowBiasOn)
    {
        updateToneSections (0.0f, -1.0f);
    }
    else if (parameterID == id::lowBias)
    {
        const auto x = enabled (lowBiasControl) ? v : 0.0f;
        effectiveLowBias.exchange (x);
        updateToneSections (0.0f, -1.0f);
        biasLowFilters[0].setGain (dbToGain (x / 10.0f), -1.0f);
        biasLowFilters[1].setGain (dbToGain (0.15f * x), -1.0f);
    }
    else if (parameterID == id::highBiasOn)
    {
        requestReapply (70);
    }
    else if (parameterID == id::highBias)
    {
        const auto x = enabled (highBiasControl) ? v : 0.0f;
        effectiveHighBias.exchange (x);
        biasHighFilters[0].setGain (dbToGain (0.15f * x), -1.0f);
        biasHighFilters[1].setGain (dbToGain (0.15f * x), -1.0f);
        requestReapply (70);
    }
    else if (parameterID == id::wow)
    {
        effectiveWow.exchange (enabled (wowControl) ? v : 0.0f);
        fastModulator.wowPercent = effectiveWow.load();
        fastModulator.updateRates();
        requestReapply (65);
    }
    else if (parameterID == id::flutter)
    {
        effectiveFlutter.exchange (enabled (flutterControl) ? v : 0.0f);
        fastModulator.flutterPercent = effectiveFlutter.load();
        fastModulator.updateRates();
        requestReapply (66);
    }
    else if (parameterID == id::widener)
    {
        requestReapply (78);
    }
    else if (parameterID == id::flangeOn)
    {
        for (auto* modulator : { &slowModulator, &fastModulator })
        {
            modulator->mix = v == 0.0f ? 1.0 : 0.5;
            modulator->update();
        }
        updateLatency();
    }
}

void PluginProcessor::applyLoFiRange (float x)
{
    auto& lowCorner = loFiFilters[0];
    auto& highCorner = loFiFilters[1];

    lowCorner.cutoff = x >= 0.0f ? 96.0f + 904.0f * x / 10.0f : 95.0f;
    highCorner.cutoff = x > 0.0f ? 5000.0f : 500.0f + 4500.0f * (x + 10.0f) / 10.0f;
    lowCorner.updateCoefficients();
    highCorner.updateCoefficients();
}

// Preset files are written only by the message thread and by a constructing, preparing or
// restoring thread; from any other thread the write waits for the next service tick.
void PluginProcessor::writeHissDimToPresets()
{
    if (mayDoMessageThreadWork())
        writeHissDimNow();
    else
        hissDimWritePending.store (true);
}

void PluginProcessor::writeHissDimNow()
{
    setAllPresetsProperty ((double) hissDimGlobal.load(), StateKeys::hissDim, StateKeys::extraType, 0);
}
