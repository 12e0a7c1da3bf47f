#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "ProcessWideSettings.h"

namespace
{
// A host that announces no block size gets the size most hosts use.
constexpr int fallbackBlockSize = 512;

float powerOfTen (float exponent)
{
    return std::pow (10.0f, exponent);
}

float clampedGain (float gain)
{
    return juce::jlimit (0.0f, 100.0f, gain);
}
} // namespace

void PluginProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Preparing never overlaps processing, so whatever thread this is, it is not the audio thread;
    // and a host asking for the latency right after preparing must see the new value.
    audioThread.store (nullptr);
    const ScopedControlThread control (*this);

    const auto blockSize =
        maximumExpectedSamplesPerBlock > 0 ? maximumExpectedSamplesPerBlock : fallbackBlockSize;

    processSpec.sampleRate = sampleRate;
    processSpec.maximumBlockSize = (juce::uint32) blockSize;
    processSpec.numChannels = (juce::uint32) juce::jmax (0, getMainBusNumInputChannels());

    // Long blocks would give a history of length 0, whose mean is 0/0.
    levelHistoryLength = juce::jmax (1, (int) (16.0 * std::pow (1024.0 / blockSize, 0.8)));
    levelHistory.clearQuick();
    levelHistory.insertMultiple (0, 0.0f, levelHistoryLength);
    levelHistoryResetPending.store (false);

    prepareMeters (processSpec);
    allocateBlockBuffers (processSpec);

    dryWetStage->prepare (processSpec);

    for (auto& band : bands)
        band.prepare (processSpec);

    engineBlock.reset();
    engineBlock.prepare (processSpec);

    slowModulator.prepare (processSpec);
    fastModulator.wideRange = true;
    fastModulator.updateRates();
    fastModulator.prepare (processSpec);

    stkContext.setSampleRate (sampleRate);

    prepareDelayUnits();

    const auto inputLevel = clampedGain (dbToGain (inputGainDb.load()));
    const auto outputLevel = clampedGain (dbToGain (outputGainDb.load()));
    inputGain->setCurrentAndTargetGain (inputLevel);
    outputGain->setCurrentAndTargetGain (outputLevel);
    // The chain retargets the widener's side gain on its first tape block.
    widenerGain->setCurrentAndTargetGain (outputLevel);

    prepareFilterModeStage (processSpec);
    filterModeSaturator->setMode (0);

    prepareLowBandFilters (processSpec);

    for (auto& filter : toneGroupFilters)
        filter->prepare (processSpec);
    toneGroupFilters[0]->setQ (0.55f, 0.55f);
    toneGroupFilters[1]->setQ (0.707f, 0.707f);
    for (auto& section : toneSections)
        section->prepare (processSpec);
    updateToneSections (0.0f, -1.0f);

    prepareBandwidthLimiter();

    driveStages.prepare (processSpec);
    hissGenerator.prepare (processSpec);

    tapePeakFilter.prepare (processSpec);
    tapePeakFilter.setFrequency (647.8f, 647.8f);
    const auto peakGain = (float) std::pow (10.0, -0.0605);
    tapePeakFilter.setGain (peakGain, peakGain);
    tapePeakFilter.setQ (0.85f, 0.85f);

    prepareToneFilters (processSpec);
    prepareLoFiFilters();

    // "Audio Dimming Transition": a stored 0 means the default (on); a missing key reads -1.
    auto fade = (int) getDefaultPresetProperty (StateKeys::fadeOption, StateKeys::extraType) - 1;
    if (fade == -1)
        fade = dimmingDefault;
    dimmingEnabled.exchange ((float) fade);

    formulaPreGain->setCurrentAndTargetGain (clampedGain (powerOfTen (-0.45f)));
    formulaPostGain->setCurrentAndTargetGain (clampedGain (powerOfTen (0.45f)));

    auto colourBlind =
        (float) (double) getDefaultPresetProperty (StateKeys::colourBlind, StateKeys::extraType) - 1.0f;
    if (colourBlind < -1.0f)
        colourBlind = 0.0f;
    colourBlindGlobal.exchange (colourBlind);

    for (int index = 0; index < parameterIDs.size(); ++index)
        if (auto* value = valueTreeState.getRawParameterValue (parameterIDs[index]))
            routeParameterChange (index, value->load());

    // A host reads the latency as soon as this returns, also when nothing changed it here: a
    // change made just before on a thread that may not tell the host is still waiting.
    updateLatency();

    // The host's first block may start at once on its audio thread; a setting sent from here on,
    // from this thread too, must not be written while that block runs.
    engineBlock.handOverToAudioThread();
}

void PluginProcessor::prepareDelayUnits()
{
    auto& user = *delayUnits[0];
    user.prepare (processSpec);
    user.setLfoRate (0.0);
    user.setLfoDepth (0.0);
    user.setEchoLevel (0.0);
    user.setDrive (0.0);
    user.setInputGain (powerOfTen (0.6f));
    user.setOutputGain (powerOfTen (-0.3f));
    user.setMixingRule (2);

    // The second unit is set here only; once its blend has fallen it passes the dry signal.
    auto& fixed = *delayUnits[1];
    fixed.setWetPath (K_714::WetPath::restartedAndSkippedWhenDry);
    fixed.prepare (processSpec);
    fixed.setOffsetDelays (0.0f, 0.0f);
    fixed.setFeedback (0.0);
    fixed.setLowPassCutoff (21000.0);
    fixed.setHighPassCutoff (1.0);
    fixed.setLfoRate (0.0);
    fixed.setLfoDepth (0.0);
    fixed.setEchoLevel (0.0);
    fixed.setDrive (0.0);
    fixed.setInputGain (powerOfTen (0.15f));
    fixed.setOutputGain (1.0f);
    fixed.setEchoSmootherTolerance (30.0);
    fixed.setBlend (0.0);
}

void PluginProcessor::prepareBandwidthLimiter()
{
    auto& limiter = *bwLimiter;
    limiter.reset();
    limiter.thresholdDb = (double) internalParams[75].load();
    limiter.update();
    limiter.releaseMs = 10.0;
    limiter.update();
    limiter.sampleRate = processSpec.sampleRate;
    limiter.stage1.prepare (processSpec);
    limiter.stage2.prepare (processSpec);
    limiter.update();
    limiter.reset();

    bwLimiterGainReduction.reset ((int) std::floor (2.0 * processSpec.sampleRate));
    bwLimiterGainReduction.setCurrentAndTargetValue (0.0);
    gainReductionShown.store (0.0);
}

void PluginProcessor::prepareToneFilters (const juce::dsp::ProcessSpec& setup)
{
    const struct
    {
        StereoFilter& filter;
        float q, frequency;
    } filters[] = {
        { lowShelfFilter, 0.15f, 65.406f },     { highShelfFilter, 0.6f, 2637.02f },
        { tapeHighShelf, 0.6f, 2637.02f },      { biasLowFilters[0], 0.5f, 150.0f },
        { biasLowFilters[1], 0.4f, 80.0f },     { biasHighFilters[0], 0.4f, 8000.0f },
        { biasHighFilters[1], 0.4f, 12000.0f },
    };

    for (const auto& f : filters)
    {
        f.filter.prepare (setup);
        f.filter.setSmoothing (true);
        f.filter.setQ (f.q, f.q);
        f.filter.setFrequency (f.frequency, f.frequency);
    }
}

void PluginProcessor::prepareLoFiFilters()
{
    const struct
    {
        int mode;
        double cutoff, gain;
    } settings[] = { { 2, 95.0, -0.5 }, { 3, 5000.0, -0.5 }, { 5, 800.0, 0.63 } };

    for (int i = 0; i < 3; ++i)
    {
        auto& filter = loFiFilters[i];
        filter.mode = settings[i].mode;
        filter.prepare (processSpec);
        filter.setGainRampOn (true);
        filter.cutoff = settings[i].cutoff;
        filter.updateCoefficients();
        filter.setGain (settings[i].gain);
    }

    loFiFilters[2].resonance = 0.5;
    loFiFilters[2].updateCoefficients();
}
