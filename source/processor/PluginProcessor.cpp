#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "Presets.h"
#include "ProcessWideSettings.h"
#include "gui/PluginEditor.h"

namespace
{
// Stored values of the internal parameters at construction: thirteen per band (on, frequency,
// Q, gain, dynamic mode, threshold, release, attack, knee, ratio, side-chain low-pass and
// high-pass, solo), then the slow modulator's depths and the other tape stages.
constexpr float initialInternalParameters[PluginProcessor::numInternalParameters] = {
    1, 24.12f, 0.9f, 0, 0, -23.0f, 20.0f, 61.8f, 0.9f, 1.2f, 120.0f, 10.0f, 0, 1, 319.64f, 1.8f, 0, 0, -34.3f,
    30.6f, 105.0f, 5.0f, 1.5f, 715.89f, 319.7f, 0, 1, 1090.0f, 3.8f, 0, 1, -33.2f, 60.0f, 30.0f, 0.9f, 2.1f,
    1640.0f, 336.72f, 0, 1, 1560.0f, 2.5f, 0, 0, -28.2f, 61.9f, 4.0f, 4.0f, 2.6f, 3790.0f, 1010.0f, 0, 1,
    11006.2f, 1.8f, 0.2f, 0, -40.0f, 5.0f, 1.2f, 6.8f, 1.8f, 20000.0f, 5070.0f, 0,
    // 65 to 80
    0, 0, 0, 0, 0, 0.35f, 0, 10.0f, 0, 0, 0, 3.0f, 0, 0, 0, 0
};
} // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , internalParams()
    , controlEnabled()
    // The tree's changes are never undone, and an undo manager would record every parameter flush
    // and extra-key write into one transaction that grows for as long as the instance lives.
    , valueTreeState (*this, nullptr, ProductStrings::stateType, createParameterLayout())
    , presetFolder (presetRootFolder())
    , dryWetStage (std::make_unique<DryWetStage>())
    , bypassDelayLine (std::make_unique<BlockDelayLine>())
    , driveStages (stkContext, 15.0)
    , tapePeakFilter (StereoFilter::peak)
    , loFiFilters { API5500<double> ("lowShelf"), API5500<double> ("highShelf"), API5500<double> ("peak") }
    , lowShelfFilter (StereoFilter::lowShelf)
    , highShelfFilter (StereoFilter::highShelf)
    , tapeHighShelf (StereoFilter::highShelf)
    , biasLowFilters { StereoFilter (StereoFilter::lowShelf), StereoFilter (StereoFilter::lowShelf) }
    , biasHighFilters { StereoFilter (StereoFilter::highShelf), StereoFilter (StereoFilter::highShelf) }
{
    // The constructing thread may tell the host and write files at once; on Linux it need not be
    // the message thread, which the VST3 wrapper runs on a thread of its own.
    const ScopedControlThread control (*this);
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
        messageThread.store (messageManager->getCurrentMessageThread());

    // The host's wrapper asks for it at every block.
    bypassParameter = valueTreeState.getParameter (ParamIDs::bypass);

    for (int i = 0; i < numInternalParameters; ++i)
        internalParams[(size_t) i].store (initialInternalParameters[i]);
    for (auto& enabled : controlEnabled)
        enabled.store (1);
    for (int i = 0; i < numMeters; ++i)
    {
        meterPeak[(size_t) i].store (meterFloorDb);
        meterPeakShown[(size_t) i].store (meterFloorDb);
        meterPeakFlag[(size_t) i].store (false);
    }

    delayUnits[0] = std::make_unique<K_714> (stkContext);
    delayUnits[1] = std::make_unique<K_714> (stkContext);
    inputGain = std::make_unique<RampedGain>();
    outputGain = std::make_unique<RampedGain>();
    widenerGain = std::make_unique<RampedGain>();
    filterModeHighPass = std::make_unique<StereoFilter> (StereoFilter::highPass);
    filterModeSaturator = std::make_unique<K_726> (stkContext);
    sideLowCut = std::make_unique<juce::dsp::StateVariableTPTFilter<double>>();
    lowBandDrives[0] = std::make_unique<K_726> (stkContext);
    lowBandDrives[1] = std::make_unique<K_726> (stkContext);
    toneGroupFilters[0] = std::make_unique<StereoFilter> (StereoFilter::peak);
    toneSections[0] = std::make_unique<ToneSection>();
    toneSections[1] = std::make_unique<ToneSection>();
    toneGroupFilters[1] = std::make_unique<StereoFilter> (StereoFilter::highPass);
    bwLimiter = std::make_unique<MLimiter>();
    thruDelayLine = std::make_unique<BlockDelayLine>();
    formulaPreGain = std::make_unique<RampedGain>();
    formulaPostGain = std::make_unique<RampedGain>();

    // A host may process before it prepares: every buffer the audio thread uses exists from here.
    allocateBlockBuffers (processSpec);

    updateHostInfo();

    listenToParameters();

    presetFiles = listPresetFiles (presetFolder);
    presetFiles = ensureDefaultPreset (*this, presetFiles);
    presetFiles = moveDefaultPresetFirst (presetFiles);
    presetFiles = sortPresetFiles (presetFiles);
    presetFiles = writePresetIndices (presetFiles);
    presetFiles = writePresetNames (presetFiles);

    loadStartPreset();

    setProcessingPrecision (doublePrecision);

    startTimer (serviceTimer, 10);
}

PluginProcessor::~PluginProcessor()
{
    stopTimersForGood();

    // A preset write still waiting for the service tick would be lost with this instance (a host
    // that renders offline and releases it at once); the audio thread never destroys it, so the
    // write is done here, on whichever thread that is.
    if (hissDimWritePending.exchange (false))
        setAllPresetsProperty ((double) hissDimGlobal.load(), StateKeys::hissDim, StateKeys::extraType, 0);

    stopListeningToParameters();
}

void PluginProcessor::loadStartPreset()
{
    const auto index = (int) getExtraProperty (StateKeys::presetIndex, StateKeys::extraType);
    const auto file =
        juce::isPositiveAndBelow (index, presetFiles.size()) ? presetFiles[index] : juce::File();
    const auto data = file == juce::File() ? juce::MemoryBlock() : loadPresetFileData (file);

    if (data.getSize() == 0)
        return;

    setStateInformation (data.getData(), (int) data.getSize());
    getStateInformation (abSnapshotB);
    getStateInformation (abSnapshotA);
    abActiveSlot = 0;
}

//==================================================================================================
const juce::String PluginProcessor::getName() const
{
    return ProductStrings::productName;
}
void PluginProcessor::releaseResources() {}
bool PluginProcessor::supportsDoublePrecisionProcessing() const
{
    return true;
}
double PluginProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool PluginProcessor::acceptsMidi() const
{
    return false;
}
bool PluginProcessor::producesMidi() const
{
    return false;
}
bool PluginProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return bypassParameter;
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}

bool PluginProcessor::hasEditor() const
{
    return true;
}
int PluginProcessor::getNumPrograms()
{
    return 1;
}
int PluginProcessor::getCurrentProgram()
{
    return 0;
}
void PluginProcessor::setCurrentProgram (int) {}

// Hosts and validators reject a program without a name.
const juce::String PluginProcessor::getProgramName (int)
{
    return "Default";
}

void PluginProcessor::changeProgramName (int, const juce::String&) {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void PluginProcessor::parameterValueChanged (int, float) {}
void PluginProcessor::parameterGestureChanged (int, bool) {}

//==================================================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
