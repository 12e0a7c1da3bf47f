#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/API5500.h"
#include "dsp/BlockDelayLine.h"
#include "dsp/DriveStagePair.h"
#include "dsp/DryWetStage.h"
#include "dsp/EngineBlock.h"
#include "dsp/HissGenerator.h"
#include "dsp/K_714.h"
#include "dsp/K_726.h"
#include "dsp/MLimiter.h"
#include "dsp/RampedGain.h"
#include "dsp/StereoFilter.h"
#include "dsp/SubProcessor.h"
#include "dsp/TapeModulator.h"
#include "dsp/ToneSection.h"
#include "dsp/stk/DSPContext.h"
#include "processor/StageTimes.h"
#include "processor/ValueTexts.h"

#include <array>
#include <atomic>

// The host-facing processor of one plug-in instance: parameters, state, presets and the effect
// chain that runs the tape model.
class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer,
                        public juce::AudioProcessorParameter::Listener
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    //==============================================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    //==============================================================================================
    // Extra keys of the live state ("EXTRA" children beside the parameters).
    void setExtraProperty (const juce::var& value, const juce::String& key, const juce::String& type);
    juce::var getExtraProperty (const juce::String& key, const juce::String& type);

    // One key in the preset files. They read and write files: never call them on the audio thread.
    // The setters return false when the value did not reach the files: a write failed, or (for the
    // Default preset) there is no readable Default preset to write it into.
    bool setDefaultPresetProperty (const juce::var& value, const juce::String& key, const juce::String& type);
    juce::var getDefaultPresetProperty (const juce::String& key, const juce::String& type);
    bool setAllPresetsProperty (const juce::var& value, const juce::String& key, const juce::String& type,
                                const juce::var& initial);

    void updateHostInfo();
    void updateLatency();

    // The tape model: applied switches, the fade around a change, the changed-preset mark.
    void switchTapeModel();
    void startModelCrossfade();
    void startChangedPresetTimer (int intervalMs = 1000);
    void stopChangedPresetTimer();

    // Numbered settings of the tape stages, sent by the level tracker.
    void setInternalParameter (int index, float value);
    void updateTapeModelFromLevel (const juce::AudioBuffer<double>& block);
    void updateToneSections (float spreadLeft, float spreadRight);

    // The processor's own stages of the chain.
    void processFilterModeStage (juce::AudioBuffer<double>& block);
    void processMidSideStage (juce::AudioBuffer<double>& block);
    void processWidenerStage (juce::AudioBuffer<double>& block);
    void processBWLimiterStage (juce::AudioBuffer<double>& block);

    // Suspension of a control: its neutral value applies, its parameter keeps its value.
    void setControlEnabled (const juce::String& parameterID, int enabled);
    bool isControlEnabled (const juce::String& parameterID) const;

    // The mirror of a host parameter, or null.
    std::atomic<float>* mirrorOf (const juce::String& parameterID) const;

    // 10^(dB / 20) in single precision, 0 at -100 dB or below.
    static float dbToGain (float decibels);

    // Timer identifiers of the processor's MultiTimer.
    static constexpr int changedPresetTimer = 1;
    static constexpr int serviceTimer = 2;
    static constexpr int fadeDownTimer = 15;
    static constexpr int fadeUpTimer = 16;

    // Meter readings for the editor's timers (0 input, else output; 0 left, else right).
    float getPeakLevel (int direction, int channel);
    double getGainReduction() const;

    //==============================================================================================
    // Parameter side. Mirrors are written by atomic exchange and read with relaxed loads.
    static constexpr int numHostParameters = 34;
    juce::StringArray parameterIDs;
    // The mirror of each host parameter, in layout order.
    std::array<std::atomic<float>*, numHostParameters> mirrors {};

    std::atomic<float> infoDump { 0.0f };
    std::atomic<float> bypass { 0.0f };
    std::atomic<float> polarity { 0.0f };
    std::atomic<float> widener { 2.0f };
    std::atomic<float> delayOn { 0.0f };
    std::atomic<float> delaySpeed { 0.0f };
    std::atomic<float> delayFeedback { 0.0f };
    std::atomic<float> delayOffset { 0.0f };
    std::atomic<float> delayBlend { 50.0f };
    std::atomic<float> delayLowPass { 21000.0f };
    std::atomic<float> delayHighPass { 1.0f };
    std::atomic<float> inputGainDb { 0.0f };
    std::atomic<float> outputGainDb { 0.0f };
    std::atomic<float> hissAmount { 0.0f };
    std::atomic<float> shelfPosition { 0.0f };
    std::atomic<float> lowShelfOn { 1.0f };
    std::atomic<float> lowShelfGain { 0.0f };
    std::atomic<float> highShelfOn { 1.0f };
    std::atomic<float> highShelfGain { 0.0f };
    std::atomic<float> tapeSpeed { 0.0f };
    std::atomic<float> tapeFormula { 0.0f };
    std::atomic<float> tapeThru { 0.0f };
    std::atomic<float> loFiOn { 0.0f };
    std::atomic<float> loFiRange { 0.0f };
    std::atomic<float> lowBiasOn { 1.0f };
    std::atomic<float> lowBias { 0.0f };
    std::atomic<float> highBiasOn { 1.0f };
    std::atomic<float> highBias { 0.0f };
    std::atomic<float> modulationOn { 1.0f };
    std::atomic<float> modulationMode { 1.0f };
    std::atomic<float> wowDepth { 10.0f };
    std::atomic<float> flutterDepth { 10.0f };
    std::atomic<float> flangeOn { 0.0f };

    float bandSelection = 2.0f;

    // The 81 internal parameters: 13 per band (0 to 64), then the slow modulator's depths and
    // the switches and amounts of the other tape stages.
    static constexpr int numInternalParameters = 81;
    std::array<std::atomic<float>, numInternalParameters> internalParams;

    std::atomic<float> effectiveHiss { 0.0f };
    std::atomic<float> effectiveLowBias { 0.0f };
    std::atomic<float> effectiveHighBias { 0.0f };
    std::atomic<float> effectiveWow { 10.0f };
    std::atomic<float> effectiveFlutter { 10.0f };
    const float modulationReferencePercent = 10.0f;

    std::atomic<int> appliedTapeThru { 0 };
    std::atomic<int> appliedTapeFormula { 0 };
    std::atomic<int> appliedTapeSpeed { 0 };

    static constexpr int numSuspendableControls = 13;
    std::array<std::atomic<int>, numSuspendableControls> controlEnabled;

    juce::AudioProcessorValueTreeState valueTreeState;

    //==============================================================================================
    // Editor-facing and preset members.
    std::atomic<float> editorDesignHeight { 100.0f };
    juce::String wrapperTypeName, osName, editorVersion;

    juce::File presetFolder;
    juce::Array<juce::File> presetFiles;

    std::atomic<bool> redDotPending { false };
    std::atomic<bool> noticeRequested { false };

    juce::MemoryBlock abSnapshotB, abSnapshotA;
    int abActiveSlot = 0;

    std::atomic<bool> hostIsPlaying { false };

    std::atomic<float> dimmingEnabled { 1.0f };
    const int dimmingDefault = 1;
    const float dimmingDepthDb = -6.0f;
    std::atomic<float> modelCrossfadeGain { 1.0f };

    // Meters: 0 input left, 1 input right, 2 output left, 3 output right.
    static constexpr int numMeters = 4;
    std::array<std::atomic<double>, numMeters> meterPeak;
    std::array<std::atomic<double>, numMeters> meterPeakShown;
    std::array<std::atomic<bool>, numMeters> meterPeakFlag;
    juce::Array<float> meterPeakHistory[numMeters];
    int meterHistoryLength = 8;
    const float meterFloorDb = -60.0f;
    juce::SmoothedValue<double> bwLimiterGainReduction;
    // The audio thread's copy of the gain reduction for the editor.
    std::atomic<double> gainReductionShown { 0.0 };

    juce::Array<float> levelHistory;
    int levelHistoryLength = 8;
    float levelThresholds[4] = { -12.0f, -18.0f, -24.0f, -30.0f };

    //==============================================================================================
    // Processing members, in the order they are built.
    juce::AudioBuffer<double> dryBuffer, workBuffer;
    // The double-precision copy of single-precision host blocks.
    juce::AudioBuffer<double> singlePrecisionBlock;

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };

    std::unique_ptr<DryWetStage> dryWetStage;
    SubProcessor bands[5];
    EngineBlock engineBlock;
    TapeModulator slowModulator, fastModulator;
    const float modulationDelayMs = 1.1f;
    std::unique_ptr<BlockDelayLine> bypassDelayLine;
    stk::DSPContext stkContext;
    std::unique_ptr<K_714> delayUnits[2];
    std::unique_ptr<RampedGain> inputGain, outputGain, widenerGain;
    juce::AudioBuffer<double> widenerMidBuffer, widenerSideBuffer;
    // Each band's own copy of the block, for its key.
    juce::AudioBuffer<double> bandKeyCopies[5];
    // Working copies of the filter-mode and mid/side stages.
    juce::AudioBuffer<double> stageBuffers[3];
    // Keeps the output aligned with the reported latency while "THRU" skips the modulation.
    std::unique_ptr<BlockDelayLine> thruDelayLine;

    std::unique_ptr<StereoFilter> filterModeHighPass;
    double filterModeFrequency = 60.0;
    std::unique_ptr<K_726> filterModeSaturator;
    double filterModeDrive = 0.04;
    double filterModeLevelDb = -100.0;

    std::unique_ptr<juce::dsp::StateVariableTPTFilter<double>> sideLowCut;
    // Both channels of the side copy hold the same samples, so the mid/side stage runs the low
    // cut's arithmetic once per sample, on these copies of its coefficients and one state.
    struct SideLowCutStep
    {
        double g = 0.0, h = 0.0, r2 = 0.0, s1 = 0.0, s2 = 0.0;
    } sideLowCutStep;
    std::unique_ptr<K_726> lowBandDrives[2];

    std::unique_ptr<StereoFilter> toneGroupFilters[2];
    std::unique_ptr<ToneSection> toneSections[2];

    DriveStagePair driveStages;
    HissGenerator hissGenerator { stkContext };
    StereoFilter tapePeakFilter;
    std::unique_ptr<MLimiter> bwLimiter;
    API5500<double> loFiFilters[3];

    StereoFilter lowShelfFilter, highShelfFilter, tapeHighShelf;
    StereoFilter biasLowFilters[2];
    StereoFilter biasHighFilters[2];

    std::unique_ptr<RampedGain> formulaPreGain, formulaPostGain;

    // The benchmark's per-stage record; attach or detach only while no block is processed.
    void setStageTimes (StageTimes* record) noexcept { stageTimes = record; }

private:
    StageTimes* stageTimes = nullptr;

    // Host automation reaches the routing through one listener per parameter that knows its
    // parameter's place, so a change compares no identifier and searches nothing.
    struct ParameterRoute final : juce::AudioProcessorValueTreeState::Listener
    {
        PluginProcessor* owner = nullptr;
        int index = 0;
        void parameterChanged (const juce::String&, float newValue) override;
    };
    std::array<ParameterRoute, numHostParameters> parameterRoutes;
    // What a change of each parameter sets off, found from its identifier at construction.
    std::array<int, numHostParameters> parameterActions {};
    void listenToParameters();
    void stopListeningToParameters();
    void routeParameterChange (int index, float newValue);
    juce::AudioProcessorParameter* bypassParameter = nullptr;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                           const char* identifier, const char* name, std::atomic<float>* mirror,
                           ValueTexts::TextFunctions texts);
    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                            const char* identifier, const char* name, float start, float end, float interval,
                            float skew, bool symmetricSkew, std::atomic<float>* mirror,
                            ValueTexts::TextFunctions texts);

    void loadStartPreset();
    void allocateBlockBuffers (const juce::dsp::ProcessSpec& setup);
    void updatePlayingFlag();
    int chunkLength() const;
    juce::AudioBuffer<double>& toDoublePrecision (const juce::AudioBuffer<float>& chunk);
    void fromDoublePrecision (const juce::AudioBuffer<double>& block, juce::AudioBuffer<float>& chunk);
    void delayByReportedLatency (juce::AudioBuffer<double>& block);
    void processDoubleBlock (juce::AudioBuffer<double>& block, juce::MidiBuffer& midi);
    void processEffectChain (juce::AudioBuffer<double>& block);
    void runShelves (juce::AudioBuffer<double>& work);
    void runModulationOrItsDelay (juce::AudioBuffer<double>& work, bool thru);
    void updateWidenerGain();
    void runWidener (juce::AudioBuffer<double>& work);
    void addHiss (juce::AudioBuffer<double>& work);
    void applyPolarityFlip (juce::AudioBuffer<double>& block);
    static void makeMid (juce::AudioBuffer<double>& buffer);
    static void makeSide (juce::AudioBuffer<double>& buffer);
    static void decodeMidSideFrom (juce::AudioBuffer<double>& target, const juce::AudioBuffer<double>& mid,
                                   const juce::AudioBuffer<double>& side);

    void prepareFilterModeStage (const juce::dsp::ProcessSpec& setup);
    void prepareLowBandFilters (const juce::dsp::ProcessSpec& setup);
    void prepareDelayUnits();
    void prepareBandwidthLimiter();
    void prepareToneFilters (const juce::dsp::ProcessSpec& setup);
    void prepareLoFiFilters();

    bool enabled (int control) const;
    void applyLoFiRange (float range);
    void writeHissDimToPresets();
    void requestTapeModelSwitch();
    bool tapeModelDiffersFromMirrors() const;
    void runTimer (int timerID);
    void runDeferredWork();
    void startFadeDown();
    void stopTimersForGood();
    void writeHissDimNow();

    void applyWidenerAmount (float value);
    void reapplyInternalParameter (int index);
    void requestReapply (int index);
    void applyPendingReapplies();
    float slowModulatorDepth (float value, float effective, float growth, bool randomScalesAll);
    float randomPercent (double maxPercent);
    void prepareMeters (const juce::dsp::ProcessSpec& setup);
    void updatePeakMeter (const juce::AudioBuffer<double>& block, int channel, int meter);

    // The latency the output is aligned to. The host's figure follows it at once on the threads
    // that may tell the host, otherwise at the next service tick.
    std::atomic<int> reportedLatency { 0 };
    std::atomic<bool> latencyNotifyPending { false };
    int latencyFromSwitches() const;
    void publishLatency();
    // Work that only the message thread may do, asked for elsewhere.
    std::atomic<bool> crossfadeRequested { false };
    std::atomic<bool> hissDimWritePending { false };
    std::atomic<bool> levelHistoryResetPending { false };
    std::atomic<bool> changedPresetTimerRunning { false };
    // Set once destruction begins: no timer callback does any work after it, none starts a timer.
    std::atomic<bool> closing { false };
    std::atomic<int> timerCallbacksRunning { 0 };
    // The widener amount as the tracker last sent it, before "Widener" scales it.
    std::atomic<float> widenerAmountSent { 0.0f };
    // Internal parameters to apply again with their last value at the next block, one bit each,
    // so that only the audio thread touches the slow modulator, the engine and their generator.
    std::atomic<int> pendingReapplies { 0 };
    // This processor's own random numbers (the lo-fi roughness of the slow modulator).
    juce::Random randomGenerator;
    // The thread of the last processed block; cleared while the host prepares.
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr };
    // JUCE's message thread as last seen: it moves when a wrapper hands it to the host's UI thread.
    std::atomic<juce::Thread::ThreadID> messageThread { nullptr };
    // The thread inside the constructor, prepareToPlay or setStateInformation, if any.
    std::atomic<juce::Thread::ThreadID> controlThread { nullptr };
    bool isAudioThread() const;
    bool mayDoMessageThreadWork() const;
    void markAudioThread();

    // Marks the calling thread as the control thread for as long as it lives; nests on one thread.
    class ScopedControlThread
    {
    public:
        explicit ScopedControlThread (PluginProcessor& owner);
        ~ScopedControlThread();

    private:
        PluginProcessor& processor;
        const juce::Thread::ThreadID previous;
    };

    // Guards the state tree against the host's state calls and the editor's extra-key writes,
    // which may come from different threads. Never taken on the audio thread.
    juce::CriticalSection stateLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
