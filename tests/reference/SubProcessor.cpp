// The straightforward form of the dynamic-equaliser band, kept to check the fast one against.

#include "dsp/SubProcessor.h"

#include <cmath>

namespace
{
// Right-channel arguments at or below 0 make both channels take the left value.
constexpr float sameAsLeft = -1.0f;
// Close to 1 / sqrt (2), the Q at which a second-order low or high pass has no peak at its corner.
constexpr float sideChainQ = 0.707f;
constexpr float meterReleaseMs = 600.0f, meterHoldMs = 10.0f;
constexpr double floorDb = -100.0;

// The settings that prepare() hands to the filters again. A new case in applyFilterParameter()
// needs its bit here too, or its value would be lost on prepare().
constexpr std::uint32_t filterParameterBits =
    (1u << SubProcessor::onParameter) | (1u << SubProcessor::frequencyParameter) |
    (1u << SubProcessor::qParameter) | (1u << SubProcessor::gainParameter) |
    (1u << SubProcessor::sideLowPassParameter) | (1u << SubProcessor::sideHighPassParameter);

// The set gain and the dynamic gain round to single precision the same way.
float decibelsToGain (double db) noexcept
{
    // At or below -100 dB the result is exactly 0, not 0.00001. Above that, 0 dB gives 1 and -6 dB
    // about 0.501.
    return db <= -100.0 ? 0.0f : (float) std::pow (10.0, db / 20.0);
}

double gainToDecibels (double gain) noexcept
{
    // A gain of 0, a negative one or a NaN fails the comparison and reads as -100 dB, so the
    // logarithm never yields minus infinity.
    return gain > 0.0 ? std::max (20.0 * std::log10 (gain), floorDb) : floorDb;
}

// A key sample the filters could not make sense of counts as silence rather than poisoning the
// detector for good.
double finiteOrSilent (double x) noexcept
{
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

SubProcessor::SubProcessor()
{
    for (auto& p : params)
        p.store (0.0f);

    // Written straight into params without marking parametersSet, so prepare() does not pass these
    // defaults on to the filters.
    params[onParameter].store (1.0f);
    params[frequencyParameter].store (20.0f);
    params[qParameter].store (1.0f);
    params[sideLowPassParameter].store (20000.0f);
}

//==================================================================================================
void SubProcessor::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;

    bandFilter.prepare (setup);
    bandFilter.updateCoefficients();

    for (auto* sideFilter : { &sideLowPass, &sideHighPass })
    {
        sideFilter->prepare (setup);
        // Has to follow the filter's prepare(), which would throw away a Q that process() had not
        // yet taken up.
        sideFilter->setQ (sideChainQ, sideChainQ);
        sideFilter->updateCoefficients();
    }

    // Preparing a filter drops the settings it had not yet taken up.
    const auto set = parametersSet.load() & filterParameterBits;
    // Replays just the filter settings that came through setParameter(). The dynamics settings
    // travel by dynamicsPending instead.
    for (int index = 0; index < numParameters; ++index)
        if ((set & bitFor (index)) != 0)
            applyFilterParameter (index, params[(size_t) index].load());

    gainMeter.setReleaseTime (meterReleaseMs);
    gainMeter.setHoldTime (meterHoldMs);
    gainMeter.prepare (setup);

    // Hands over the waiting dynamics settings first, so both detectors are prepared with them in
    // place.
    applyPendingDynamics();

    for (auto* dynamics : { &dynamicsLeft, &dynamicsRight })
        dynamics->prepare (setup);
}

void SubProcessor::setParameter (int index, float value) noexcept
{
    // Refused values change nothing: the earlier setting stays and no bit is raised.
    if (! juce::isPositiveAndBelow (index, (int) numParameters) || ! std::isfinite (value))
        return;

    // A ratio at or below 0 has no compression law.
    if (index == ratioParameter && value <= 0.0f)
        return;

    // The value is stored before its pending bit is raised with release order.
    // applyPendingDynamics() takes the bits with acquire order, so whoever sees the bit also sees
    // this value or a later one.
    params[(size_t) index].store (value, std::memory_order_relaxed);
    parametersSet.fetch_or (bitFor (index), std::memory_order_relaxed);

    // Relies on the dynamics parameters lying next to each other from direction to knee. They wait
    // for the next block because the detectors' fields are plain variables, while the filters'
    // setters store atomics and can be called at once. The side-listen switch matches no case
    // there; process() reads it from params.
    if (index >= directionParameter && index <= kneeParameter)
        dynamicsPending.fetch_or (bitFor (index), std::memory_order_release);
    else
        applyFilterParameter (index, value);
}

// Gives the last accepted value, which may not have reached the sound yet. An index out of range
// gives 0.
float SubProcessor::getParameter (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) numParameters)
               ? params[(size_t) index].load (std::memory_order_relaxed)
               : 0.0f;
}

// The gain of the band filter's current design in dB, so it includes the filter's ramp and lags
// behind the wanted gain.
float SubProcessor::getEffectiveGainDb (int channel) const noexcept
{
    return (float) gainToDecibels ((double) bandFilter.getGain (channel));
}

float SubProcessor::parameter (Parameter p) const noexcept
{
    return params[(size_t) p].load (std::memory_order_relaxed);
}

//==================================================================================================
void SubProcessor::applyFilterParameter (int index, float value) noexcept
{
    switch (index)
    {
        case onParameter:
            // Any value other than 0 counts as on.
            bandFilter.setBypassed (value == 0.0f);
            break;
        case frequencyParameter:
            bandFilter.setFrequency (value, sameAsLeft);
            break;
        case qParameter:
            bandFilter.setQ (value, sameAsLeft);
            break;
        case gainParameter:
            // The filter takes a linear factor. Once audio runs, updateBandGain() replaces this
            // gain in each block with one that includes the dynamics.
            bandFilter.setGain (decibelsToGain ((double) value), sameAsLeft);
            break;
        case sideLowPassParameter:
            sideLowPass.setFrequency (value, sameAsLeft);
            break;
        case sideHighPassParameter:
            sideHighPass.setFrequency (value, sameAsLeft);
            break;
        default:
            break;
    }
}

void SubProcessor::applyPendingDynamics() noexcept
{
    // Takes and clears all the bits in one step. A parameter set while the loop runs raises its
    // bit again and is picked up next time.
    const auto pending = dynamicsPending.exchange (0, std::memory_order_acquire);

    if (pending == 0)
        return;

    for (int index = directionParameter; index <= kneeParameter; ++index)
        if ((pending & bitFor (index)) != 0)
            for (auto* dynamics : { &dynamicsLeft, &dynamicsRight })
                applyDynamicsParameter (*dynamics, index,
                                        params[(size_t) index].load (std::memory_order_relaxed));

    // Called once after all the changed fields are written, so the detectors do not update from a
    // half-applied set.
    dynamicsLeft.update();
    dynamicsRight.update();
}

void SubProcessor::applyDynamicsParameter (MDynamics& dynamics, int index, float value) noexcept
{
    switch (index)
    {
        case directionParameter:
            // The direction lives in the band; the gain computers only compress downwards.
            dynamics.mode = 0;
            break;
        case thresholdParameter:
            dynamics.thresholdDb = value;
            break;
        case attackParameter:
            dynamics.attackMs = value;
            break;
        case releaseParameter:
            dynamics.releaseMs = value;
            break;
        case ratioParameter:
            dynamics.ratio = value;
            break;
        case kneeParameter:
            dynamics.kneeDb = value;
            break;
        default:
            break;
    }
}

//==================================================================================================
void SubProcessor::process (juce::AudioBuffer<double>& audio, juce::AudioBuffer<double>& sideChain) noexcept
{
    // The work falls into two halves: the key signal up to detect(), then the audio. processKeys()
    // and processAudio() run the same halves separately, so a change here has to be made there as
    // well.
    applyPendingDynamics();

    // Both side filters work in place, so the caller's side chain holds the filtered key
    // afterwards. Listening plays exactly that signal.
    sideLowPass.process (sideChain);
    sideHighPass.process (sideChain);

    detect (sideChain, audio.getNumSamples());
    // Must run before bandFilter.process(), which may redesign and so replace the gains being
    // metered.
    updateGainMeter (audio);
    updateBandGain();

    bandFilter.updateCoefficients();
    bandFilter.process (audio);

    // Replaces the audio only after the band has run, so ramps and detectors stay up to date while
    // listening.
    if (parameter (sideListenParameter) != 0.0f)
        listenToSideChain (audio, sideChain);
}

void SubProcessor::detect (const juce::AudioBuffer<double>& sideChain, int numSamples) noexcept
{
    const auto keyChannels = sideChain.getNumChannels();
    // A key shorter than the block is read only as far as it goes. The missing samples add 0 dB to
    // the sum but still count in the divisor, which pulls the average towards no gain change.
    const auto available = juce::jmin (numSamples, sideChain.getNumSamples());
    auto sumLeft = 0.0, sumRight = 0.0;

    if (keyChannels > 0)
    {
        const auto* left = sideChain.getReadPointer (0);
        for (int i = 0; i < available; ++i)
            sumLeft += gainToDecibels (dynamicsLeft.bandGain (finiteOrSilent (left[i])));
    }

    // Without a second key channel the right sum stays 0 and the right average fades towards 0 dB:
    // after 512 samples, -6 dB becomes -6 / 513, about -0.012 dB.
    if (keyChannels == 2)
    {
        const auto* right = sideChain.getReadPointer (1);
        for (int i = 0; i < available; ++i)
            sumRight += gainToDecibels (dynamicsRight.bandGain (finiteOrSilent (right[i])));
    }

    // The previous average weighs as one sample, so an empty block leaves it as it was.
    avgLeftDb = (sumLeft + avgLeftDb) / (numSamples + 1);
    // The mean is taken in dB. Three samples at -6 dB after an average of -2 dB give (-18 - 2) / 4
    // = -5 dB.
    avgRightDb = (sumRight + avgRightDb) / (numSamples + 1);

    // Settings without a finite law (an upward ratio gone to infinity) must not stick.
    if (! std::isfinite (avgLeftDb))
        avgLeftDb = 0.0;
    if (! std::isfinite (avgRightDb))
        avgRightDb = 0.0;
}

void SubProcessor::updateGainMeter (const juce::AudioBuffer<double>& audio) noexcept
{
    // The gains the filter was left with by the previous block.
    const auto left = getEffectiveGainDb (0);
    const auto right = getEffectiveGainDb (1);

    // The prepared channel count decides, not the buffer's. With a count other than 1 or 2 the
    // meter gets no new reading.
    if (setup.numChannels == 1)
    {
        gainMeter.process (left, audio.getNumSamples());
    }
    else if (setup.numChannels == 2)
    {
        // A silent right channel would only dilute the reading, so then the left one stands
        // alone.
        const auto rightActive =
            audio.getNumChannels() >= 2 && audio.getMagnitude (1, 0, audio.getNumSamples()) > 0.0;

        // Averages in dB, so -2 and -4 read as -3.
        gainMeter.process (rightActive ? (left + right) / 2.0f : left, audio.getNumSamples());
    }
}

void SubProcessor::updateBandGain() noexcept
{
    const auto centreDb = (double) parameter (gainParameter);
    const auto follows = parameter (directionParameter) == 1.0f;

    // With the set gain at 3 dB and an average of -4 dB, a direction of 1 gives -1 dB and any
    // other direction gives 7 dB.
    const auto leftDb = follows ? centreDb + avgLeftDb : centreDb - avgLeftDb;
    const auto rightDb = follows ? centreDb + avgRightDb : centreDb - avgRightDb;

    const auto left = decibelsToGain (leftDb);
    auto right = decibelsToGain (rightDb);

    // A gain beyond what a float holds would never design; the band keeps its last one.
    if (! std::isfinite (left))
        return;
    // Covers a right gain at or below -100 dB, which decibelsToGain() turns into 0, as well as NaN
    // and overflow. The left gain is known to be finite by now.
    if (! (right > 0.0f) || ! std::isfinite (right))
        right = left;

    // Sets a target only. The filter's ramp moves towards it in the process() call that follows.
    bandFilter.setGain (left, right);
}

void SubProcessor::listenToSideChain (juce::AudioBuffer<double>& audio,
                                      const juce::AudioBuffer<double>& sideChain) noexcept
{
    const auto keyChannels = sideChain.getNumChannels();
    // When the key is shorter than the audio, the rest of the block keeps the filtered audio.
    const auto numSamples = juce::jmin (audio.getNumSamples(), sideChain.getNumSamples());

    if (keyChannels == 0)
        return;

    // A mono key goes to every output channel; with a stereo key, any channel past the second
    // repeats the right one.
    for (int c = 0; c < audio.getNumChannels(); ++c)
        audio.copyFrom (c, 0, sideChain, juce::jmin (c, keyChannels - 1), 0, numSamples);
}

// The first half of process() for several bands, to be followed by processAudioInSeries() for the
// same block. numSamples is the length of the audio block. Each band needs its own key buffer,
// because the side filters overwrite it and a shared one would reach the second band already
// filtered.
void SubProcessor::processKeys (SubProcessor* const* bands, juce::AudioBuffer<double>* const* keys, int count,
                                int numSamples) noexcept
{
    for (int b = 0; b < count; ++b)
    {
        bands[b]->applyPendingDynamics();
        bands[b]->sideLowPass.process (*keys[b]);
        bands[b]->sideHighPass.process (*keys[b]);
        bands[b]->detect (*keys[b], numSamples);
    }
}

// The bands share one audio buffer, so each one filters the output of the band before it. The keys
// are the buffers processKeys() has filtered, and are only read here, for listening.
void SubProcessor::processAudioInSeries (SubProcessor* const* bands,
                                         const juce::AudioBuffer<double>* const* keys, int count,
                                         juce::AudioBuffer<double>& audio) noexcept
{
    for (int b = 0; b < count; ++b)
        bands[b]->processAudio (audio, *keys[b]);
}

void SubProcessor::processAudio (juce::AudioBuffer<double>& audio,
                                 const juce::AudioBuffer<double>& sideChain) noexcept
{
    // Uses the averages left by detect(), so the band's key must have been processed first.
    updateGainMeter (audio);
    updateBandGain();

    bandFilter.updateCoefficients();
    bandFilter.process (audio);

    if (parameter (sideListenParameter) != 0.0f)
        listenToSideChain (audio, sideChain);
}
