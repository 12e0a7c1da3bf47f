#pragma once

#include "dsp/BlockDelayLine.h"
#include "dsp/K_726.h"
#include "dsp/MCompressor.h"
#include "dsp/MLimiter.h"
#include "dsp/PolyphaseResampler.h"
#include "dsp/StereoFilter.h"
#include "dsp/stk/DSPContext.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// What the engine's 65 settings hold once it is prepared; indices without a setting hold 0.
inline constexpr std::array<float, 65> engineDefaults {
    80.0f,  0.0f,         0.0f,  0.0f, 0.0f,  0.0f,    0.0f,  0.0f,   4.11f,    0.004042f, // 0-9
    0.081f, 6.0f,         0.04f, 0.0f, 1.0f,  0.023f,  60.0f, 0.0f,   18230.0f, 1.0f,      // 10-19
    0.0f,   1.90735e-06f, 0.0f,  0.0f, 0.0f,  0.0f,    19.0f, 0.033f, 949.0f,   1.0f,      // 20-29
    1.0f,   1.0f,         2.0f,  0.0f, 0.0f,  0.0035f, 3.2f,  0.0f,   0.0f,     0.0f,      // 30-39
    1.0f,   0.0f,         0.0f,  1.0f, 1.0f,  0.0f,    1.0f,  0.0f,   0.0f,     0.0f,      // 40-49
    0.0f,   25.0f,        -6.9f, 5.6f, -1.9f, 1.9f,    0.0f,  0.0f,   0.0f,     1.0f,      // 50-59
    0.0f,   97.0f,        1.0f,  0.0f, 1.0f                                                // 60-64
};

// The tape engine's drive and dynamics block: an input trim, a limiter, two saturation stages
// that can run oversampled, four band stages, a compressor keyed from its own detector path, a
// parallel and a drive saturation, a slow random drift of its settings, mid/side and a final
// blend with the dry signal. Everything is set through numbered parameters.
//
// setParameter may come from any thread. On the thread that processes (or prepares, until it
// hands the engine over) the engine, a setting takes effect at once; from any other thread it
// is stored and takes effect at the start of the next block, so a block never runs on settings
// half written.
class EngineBlock
{
public:
    static constexpr int numParameters = 65;

    // The twelve drive units.
    enum Unit
    {
        compressorCubic = 0,
        compressorSineFold,
        firstStageSineFold, // first-stage unit 1
        firstStageCubic,    // first-stage unit 2
        secondStageSineFold,
        secondStageCubic,
        parallelSineFold,
        parallelCubic,
        cubicBase,
        cubicDriven,
        sineFoldBase,
        sineFoldDriven,
        numUnits
    };

    enum BandFilterKind
    {
        shelf = 0,
        bandPass,
        firstPeak,
        secondPeak
    };

    EngineBlock();
    ~EngineBlock();

    //==============================================================================
    // Curves, limiters, compressor envelopes and the detector filter back to their settings.
    void reset();
    // Sizes every buffer and oversampler for the setup and applies engineDefaults.
    void prepare (const juce::dsp::ProcessSpec& setup);

    void setParameter (int index, float value);
    float getParameter (int index) const;

    // From here on a setting waits for the next block on every thread, also on the one that
    // prepared the engine: for an owner whose first block may start on another thread at once.
    void handOverToAudioThread();

    // In place on the block's first prepared channels; longer blocks go in prepared pieces.
    void process (juce::AudioBuffer<double>& buffer);

    //==============================================================================
    // Every random sequence of the engine (the compressor's re-timing, its saturation jitter
    // and the drift) starts again from this seed.
    void setRandomSeed (juce::int64 seed);
    // The drift's millisecond clock; the system's millisecond counter when empty. Not while
    // processing.
    void setClock (std::function<juce::uint32()> clock);

    //==============================================================================
    const K_726& getUnit (Unit unit) const { return *units[(size_t) unit]; }
    const StereoFilter& getBandFilter (int band, BandFilterKind kind) const;
    const StereoFilter& getDetectorHighPass() const { return *detectorHighPass; }
    const MCompressor& getCompressor() const { return *compressor; }
    const MLimiter& getLimiter (int which) const { return which == 2 ? *limiter2 : *limiter1; }
    float getDriveCompensation() const { return driveCompensation; }
    int getOversamplingFactorIndex() const { return factorIndex; }
    int getLatencyLineSamples (int line) const { return latencySamples[line == 2 ? 1 : 0]; }
    const PolyphaseResampler& getResampler (int which) const
    {
        return which == 2 ? *resampler2 : *resampler1;
    }
    const juce::dsp::ProcessSpec& getSetup() const { return setup; }

private:
    //==============================================================================
    void applySideEffect (int index, float value);
    void applyPendingParameters();
    bool appliesAtOnce() const;
    float slot (int index) const { return parameters[(size_t) index].load (std::memory_order_relaxed); }
    bool isOn (int index) const { return slot (index) != 0.0f; }

    void setDrive (float x);
    void setParallelDrive (float x);
    void configureBand (int band);
    void setFilterModulation (StereoFilter& filter, float m);

    void createOversamplers();
    void resetOversamplers();
    void updateOversampling();

    //==============================================================================
    void processChunk (juce::AudioBuffer<double>& block, int start, int numSamples);
    // The input trim on the block, and the key and the main signal copied from it, in one pass.
    void trimIntoKeyAndMain (juce::AudioBuffer<double>& in, double trim, bool trims);
    void processChain (juce::AudioBuffer<double>& in);

    void applyLimiter (juce::AudioBuffer<double>& buffer);
    void saturationStage (bool second, juce::AudioBuffer<double>& buffer);
    void saturate (bool second, juce::AudioBuffer<double>& buffer);
    void processDetectorHighPass();
    // With the detector's high pass first where it is asked for.
    void processBands (bool highPassesDetector);
    void blendDetectorToMid();
    void processCompressor (juce::AudioBuffer<double>& detector, juce::AudioBuffer<double>& target);
    void processParallelSaturation();
    void updateRandomDrift();
    // The drive's difference added to `source` (the buffer itself when null) into the buffer,
    // which is then scaled by the trims that are not 1, first and then second.
    void processDriveSaturation (juce::AudioBuffer<double>& buffer,
                                 const juce::AudioBuffer<double>* source = nullptr, float firstTrim = 1.0f,
                                 float secondTrim = 1.0f);
    void toMidAndSide();
    void fromMidSide();
    // True where it applied `outputTrim` as well.
    bool finalSection (juce::AudioBuffer<double>& in, float outputTrim);

    //==============================================================================
    stk::DSPContext context;
    juce::AudioBuffer<double> detector;
    std::array<std::atomic<float>, numParameters> parameters {};
    // One bit per index whose side effect waits for the next block.
    std::atomic<juce::uint64> pendingSideEffects { 0 };
    // The thread that last prepared or processed the engine.
    std::atomic<juce::Thread::ThreadID> owner { nullptr };

    juce::AudioBuffer<double> working, main, dry;
    std::array<std::unique_ptr<K_726>, numUnits> units;
    std::unique_ptr<MLimiter> limiter1;
    std::array<juce::AudioBuffer<double>, 4> bandCopies;
    juce::dsp::StateVariableTPTFilter<double> detectorSvf;
    // Per band A to D: shelf, band pass, first peak, second peak.
    std::array<std::array<std::unique_ptr<StereoFilter>, 4>, 4> bandFilters;
    static constexpr float shelfQ[4] = { 0.907f, 0.707f, 0.707f, 0.707f };
    static constexpr float bandPassQ = 0.4f;
    static constexpr float peakQLow = 0.84945f, peakQHigh = 2.002f;
    std::unique_ptr<MCompressor> compressor;
    juce::AudioBuffer<double> levelBuffer;

    // The drift: last drawn and applied values, and the times of the last applications.
    float drawnSlow = 0.0f, drawnFilter = 0.0f;
    float appliedSlow = -1.0f, appliedFilter = -1.0f;
    juce::uint32 slowTime = 0, filterTime = 0;
    std::function<juce::uint32()> clock;

    std::array<juce::AudioBuffer<double>, 2> driveCopies;
    float driveCompensation = 1.0f;

    int factorIndex = 0;
    std::array<int, 2> latencySamples { 0, 0 };
    std::array<BlockDelayLine, 2> latencyLines;
    std::array<std::unique_ptr<juce::dsp::Oversampling<double>>, 4> oversamplersA, oversamplersB;
    std::unique_ptr<PolyphaseResampler> resampler1, resampler2;
    juce::AudioBuffer<double> highRate1, highRate2;

    std::unique_ptr<MLimiter> limiter2;
    juce::AudioBuffer<double> mid, side;
    std::unique_ptr<StereoFilter> detectorHighPass;
    juce::dsp::ProcessSpec setup { 44100.0, 512, 2 };
    juce::Random compressorRandom, driftRandom;
};
