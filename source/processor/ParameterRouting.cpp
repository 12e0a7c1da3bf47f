/*
 * Turns each parameter change into an update of the audio stages. A host change arrives at the
 * parameter's own route, which knows its index, while a call by identifier looks the index up.
 * Both end in routeParameterChange, which stores the value in the mirror and runs the action
 * assigned by listenToParameters. A suspended control applies a fixed neutral value while its
 * mirror keeps the user's setting. Listening must start after parameterIDs is filled and the
 * stages exist, because a change may come at once.
 */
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

// These values index both suspendableControls and controlEnabled, so the enum, the array and
// numSuspendableControls must change together and keep one order.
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
enum ParameterAction
{
    noAction,
    modulationOnAction,
    delayOnAction,
    delaySpeedAction,
    delayFeedbackAction,
    delayOffsetAction,
    delayBlendAction,
    delayLowPassAction,
    delayHighPassAction,
    inputAction,
    outputAction,
    hissAction,
    hissDimAction,
    lowShelfGainAction,
    highShelfGainAction,
    tapeModelAction,
    loFiOnAction,
    loFiRangeAction,
    lowBiasOnAction,
    lowBiasAction,
    highBiasOnAction,
    highBiasAction,
    wowAction,
    flutterAction,
    widenerAction,
    flangeOnAction,
};

struct ActionOf
{
    const char* identifier;
    ParameterAction action;
};

// Parameters without an entry, such as bypass and polarity, get noAction, and a change then
// updates little more than the mirror. The three tape switches share one action because each calls
// for the same model switch.
constexpr ActionOf parameterActionTable[] = {
    { ParamIDs::modulationOn, modulationOnAction },
    { ParamIDs::delayOn, delayOnAction },
    { ParamIDs::delaySpeed, delaySpeedAction },
    { ParamIDs::delayFeedback, delayFeedbackAction },
    { ParamIDs::delayOffset, delayOffsetAction },
    { ParamIDs::delayBlend, delayBlendAction },
    { ParamIDs::delayLowPass, delayLowPassAction },
    { ParamIDs::delayHighPass, delayHighPassAction },
    { ParamIDs::input, inputAction },
    { ParamIDs::output, outputAction },
    { ParamIDs::hiss, hissAction },
    { ParamIDs::hissDim, hissDimAction },
    { ParamIDs::lowShelfGain, lowShelfGainAction },
    { ParamIDs::highShelfGain, highShelfGainAction },
    { ParamIDs::tapeSpeed, tapeModelAction },
    { ParamIDs::tapeFormula, tapeModelAction },
    { ParamIDs::tapeMode, tapeModelAction },
    { ParamIDs::loFiOn, loFiOnAction },
    { ParamIDs::loFiRange, loFiRangeAction },
    { ParamIDs::lowBiasOn, lowBiasOnAction },
    { ParamIDs::lowBias, lowBiasAction },
    { ParamIDs::highBiasOn, highBiasOnAction },
    { ParamIDs::highBias, highBiasAction },
    { ParamIDs::wow, wowAction },
    { ParamIDs::flutter, flutterAction },
    { ParamIDs::widener, widenerAction },
    { ParamIDs::flangeOn, flangeOnAction },
};
} // namespace

// At -100 dB and below the gain is exactly 0 instead of a tiny number; 0 dB gives 1 and 6 dB about
// 2.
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

// A parameter outside the suspendable list counts as enabled.
bool PluginProcessor::isControlEnabled (const juce::String& parameterID) const
{
    const auto control = suspendableIndex (parameterID);
    return control < 0 || enabled (control);
}

// Gives null for an identifier the layout did not add.
std::atomic<float>* PluginProcessor::mirrorOf (const juce::String& parameterID) const
{
    const auto index = parameterIDs.indexOf (parameterID);
    return juce::isPositiveAndBelow (index, numHostParameters) ? mirrors[(size_t) index] : nullptr;
}

//==================================================================================================
void PluginProcessor::listenToParameters()
{
    for (int index = 0; index < parameterIDs.size(); ++index)
    {
        // The route must be filled in before it is registered, since a callback can come as soon
        // as the listener is added.
        auto& route = parameterRoutes[(size_t) index];
        route.owner = this;
        route.index = index;

        // Matching the strings once here leaves later changes with integer comparisons only.
        parameterActions[(size_t) index] = noAction;
        for (const auto& entry : parameterActionTable)
            if (parameterIDs[index] == entry.identifier)
                parameterActions[(size_t) index] = entry.action;

        valueTreeState.addParameterListener (parameterIDs[index], &route);
    }
}

// Removal needs the same route addresses as registration. The destructor calls this while the
// routes, which point back to the processor, still exist.
void PluginProcessor::stopListeningToParameters()
{
    for (int index = 0; index < parameterIDs.size(); ++index)
        valueTreeState.removeParameterListener (parameterIDs[index], &parameterRoutes[(size_t) index]);
}

void PluginProcessor::ParameterRoute::parameterChanged (const juce::String&, float newValue)
{
    owner->routeParameterChange (index, newValue);
}

// Calls by identifier (the editor's own, a restore) find the parameter's place first.
void PluginProcessor::parameterChanged (const juce::String& parameterID, float v)
{
    // fadeOption is not a host parameter and has no mirror here; its value goes straight to
    // dimmingEnabled.
    if (parameterID == ParamIDs::fadeOption)
    {
        if (changedPresetTimerRunning.load (std::memory_order_relaxed))
            redDotPending.store (true);
        dimmingEnabled.exchange (v);
        return;
    }

    // routeParameterChange marks the red dot itself, so only an identifier without a place needs
    // that done here.
    const auto index = parameterIDs.indexOf (parameterID);
    if (juce::isPositiveAndBelow (index, numHostParameters))
        routeParameterChange (index, v);
    else if (changedPresetTimerRunning.load (std::memory_order_relaxed))
        redDotPending.store (true);
}

// JUCE calls listeners on the thread that changes the parameter, which may be the audio thread.
// Work that must not run there has to be handed over, as writeHissDimToPresets does.
void PluginProcessor::routeParameterChange (int index, float v)
{
    if (changedPresetTimerRunning.load (std::memory_order_relaxed))
        redDotPending.store (true);

    auto* mirror = mirrors[(size_t) index];
    if (mirror == nullptr)
        return;

    // The mirror is set before the action because an action may read it: writeHissDimNow takes
    // hissDimGlobal, not v.
    mirror->exchange (v);

    const auto action = parameterActions[(size_t) index];

    if (action == modulationOnAction)
    {
        for (auto* modulator : { &slowModulator, &fastModulator })
        {
            modulator->bypassed = v == 0.0f;
            modulator->update();
            modulator->updateRates();
        }
        updateLatency();
    }
    else if (action == delayOnAction)
    {
        updateLatency();
    }
    else if (action == delaySpeedAction)
    {
        const auto step = (int) v;
        const auto echoTime = step == 0 ? 0.25 : step == 1 ? 0.125 : step == 2 ? 0.0625 : 0.0;
        delayUnits[0]->setEchoTime (echoTime);
    }
    else if (action == delayFeedbackAction)
    {
        // Scaled so that 100 gives 0.7, which keeps the feedback below unity even at the top.
        delayUnits[0]->setFeedback (enabled (delayFeedbackControl) ? v / 100.0f * 0.7f : 0.0f);
    }
    else if (action == delayOffsetAction)
    {
        // The top of the range, 10, becomes 0.1 seconds, passed alike for both arguments.
        const auto seconds = enabled (delayOffsetControl) ? v / 100.0f : 0.0f;
        delayUnits[0]->setOffsetDelays (seconds, seconds);
    }
    else if (action == delayBlendAction)
    {
        // While suspended the blend rests at 0.5, the middle of its range, not at 0.
        delayUnits[0]->setBlend (enabled (delayBlendControl) ? v / 100.0f : 0.5f);
    }
    else if (action == delayLowPassAction)
    {
        delayUnits[0]->setLowPassCutoff (enabled (delayLowPassControl) ? v : 21000.0f);
    }
    else if (action == delayHighPassAction)
    {
        delayUnits[0]->setHighPassCutoff (enabled (delayHighPassControl) ? v : 1.0f);
    }
    else if (action == inputAction)
    {
        inputGain->setGain (dbToGain (v));
    }
    else if (action == outputAction)
    {
        outputGain->setGain (dbToGain (v));
    }
    else if (action == hissAction)
    {
        // Kept apart from the mirror hissAmount, which must hold the user's setting through a
        // suspension.
        effectiveHiss.exchange (enabled (hissControl) ? v : 0.0f);
    }
    else if (action == hissDimAction)
    {
        writeHissDimToPresets();
    }
    else if (action == lowShelfGainAction)
    {
        // Maps -10 to 10 linearly onto -6 to 6 dB: 5 gives 15 * 12 / 20 - 6 = 3 dB. The 1.0 used
        // while suspended is a linear gain, that is 0 dB.
        lowShelfFilter.setGain (
            enabled (lowShelfGainControl) ? dbToGain ((v + 10.0f) * 12.0f / 20.0f - 6.0f) : 1.0f, -1.0f);
    }
    else if (action == highShelfGainAction)
    {
        highShelfFilter.setGain (
            enabled (highShelfGainControl) ? dbToGain ((v + 10.0f) * 13.8f / 20.0f - 6.9f) : 1.0f, -1.0f);
    }
    else if (action == tapeModelAction)
    {
        requestTapeModelSwitch();
    }
    else if (action == loFiOnAction)
    {
        // Lo-fi roughens the slow modulator's depths, so they are heard with or without it at once.
        requestReapply (65);
        requestReapply (66);
    }
    else if (action == loFiRangeAction)
    {
        applyLoFiRange (enabled (loFiRangeControl) ? v : 0.0f);
    }
    else if (action == lowBiasOnAction)
    {
        updateToneSections (0.0f, -1.0f);
    }
    else if (action == lowBiasAction)
    {
        const auto x = enabled (lowBiasControl) ? v : 0.0f;
        effectiveLowBias.exchange (x);
        updateToneSections (0.0f, -1.0f);
        // At 10 the first filter gets 1 dB and the second 1.5 dB, at -10 the same cuts. A
        // suspended control makes x 0, so both get unity gain.
        biasLowFilters[0].setGain (dbToGain (x / 10.0f), -1.0f);
        biasLowFilters[1].setGain (dbToGain (0.15f * x), -1.0f);
    }
    else if (action == highBiasOnAction)
    {
        requestReapply (70);
    }
    else if (action == highBiasAction)
    {
        const auto x = enabled (highBiasControl) ? v : 0.0f;
        effectiveHighBias.exchange (x);
        biasHighFilters[0].setGain (dbToGain (0.15f * x), -1.0f);
        biasHighFilters[1].setGain (dbToGain (0.15f * x), -1.0f);
        requestReapply (70);
    }
    else if (action == wowAction)
    {
        effectiveWow.exchange (enabled (wowControl) ? v : 0.0f);
        // The fast modulator takes the depth directly; the slow one's is refreshed by the reapply
        // of 65, as flutter's is by 66.
        fastModulator.wowPercent = effectiveWow.load();
        fastModulator.updateRates();
        requestReapply (65);
    }
    else if (action == flutterAction)
    {
        effectiveFlutter.exchange (enabled (flutterControl) ? v : 0.0f);
        fastModulator.flutterPercent = effectiveFlutter.load();
        fastModulator.updateRates();
        requestReapply (66);
    }
    else if (action == widenerAction)
    {
        requestReapply (78);
    }
    else if (action == flangeOnAction)
    {
        for (auto* modulator : { &slowModulator, &fastModulator })
        {
            // The mix is 1.0 with the flange off and 0.5 with it on. Both modulators are set
            // before the latency is updated.
            modulator->mix = v == 0.0f ? 1.0 : 0.5;
            modulator->update();
        }
        updateLatency();
    }
}

// Above zero the low corner moves, below zero the high one: 5 gives 548 and 5000, 0 gives 96 and
// 5000, -5 gives 95 and 2750. The formulas expect x within -10 to 10, where the high corner falls
// no lower than 500.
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
    // The pending flag carries no value: a delayed write takes hissDimGlobal as it stands when it
    // runs. The destructor carries out a write that is still waiting.
    if (mayDoMessageThreadWork())
        writeHissDimNow();
    else
        hissDimWritePending.store (true);
}

void PluginProcessor::writeHissDimNow()
{
    setAllPresetsProperty ((double) hissDimGlobal.load(), StateKeys::hissDim, StateKeys::extraType, 0);
}
