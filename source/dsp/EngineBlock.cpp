/*
 * Runs audio through a trim, a limiter, two saturation stages, four filter bands, a compressor, a
 * parallel saturation unit and a closing drive and blend, all steered by numbered float slots.
 * prepare() sizes the buffers and applies the defaults; process() then cuts host blocks into
 * chunks of at most the prepared maximum. Within a chunk, main carries the processed signal,
 * detector the compressor's key, and in the trimmed input for the final blend. A setting takes
 * effect at once on the owning thread, while one from another thread waits as a bit for the next
 * process().
 */
#include "EngineBlock.h"

#include "dsp/FastMath.h"

#include <cfloat>
#include <cmath>

namespace
{
// A level in dB as a linear gain in single precision; nothing at -100 dB or below.
float dbToGain (float db)
{
    // 6 dB gives about 1.995, and 0 dB gives exactly 1, which the callers test for to leave out a
    // multiplication.
    return db <= -100.0f ? 0.0f : std::pow (10.0f, db * 0.05f);
}

// Second-stage and first-stage unit 2 follow unit 1's drive on a steeper curve.
float unit2Drive (float d)
{
    // The constant cancels the curve's value at 0, since 6^-0.5 · 0.1 is 0.0408248, so drive 0
    // stays practically 0. A drive of 0.6 gives about 0.079.
    return std::pow (6.0f, d - 0.5f) * 0.1f - 0.0408248f;
}

float dcCutoffFor (float select)
{
    // The comparisons are exact, so a value between the steps, such as 2.5, falls through to 3 Hz.
    if (select == 0.0f)
        return 3.0f;
    if (select == 1.0f)
        return 5.0f;
    if (select == 2.0f)
        return 10.0f;
    if (select == 3.0f)
        return 15.0f;
    if (select == 4.0f)
        return 20.0f;
    return 3.0f;
}

// Indices whose setting changes nothing outside the slot.
bool isStoredOnly (int index)
{
    return index == 29 || index == 41 || index == 64;
}

void makeSizeOf (juce::AudioBuffer<double>& buffer, int channels, int samples)
{
    // The last argument keeps the memory already allocated when it is large enough, so resizing
    // within what prepare() reserved doesn't allocate on the audio thread. The old contents are
    // not preserved.
    buffer.setSize (channels, samples, false, false, true);
}

void copyInto (juce::AudioBuffer<double>& destination, const juce::AudioBuffer<double>& source)
{
    destination.makeCopyOf (source, true);
}

void multiply (juce::AudioBuffer<double>& buffer, double gain)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), gain, buffer.getNumSamples());
}

void invert (juce::AudioBuffer<double>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::negate (buffer.getWritePointer (c), buffer.getReadPointer (c),
                                             buffer.getNumSamples());
}

// One unit over one channel the way its per-sample operation would run: a unit at drive 0 on
// the cubic curve changes nothing, on the sine fold its blocker still moves.
void runUnit (K_726& unit, double* samples, int numSamples, int channel)
{
    if (unit.isActive())
        unit.processBlock (samples, numSamples, channel);
    else if (unit.getMode() == 1)
        for (int i = 0; i < numSamples; ++i)
            unit.processSample (samples[i], channel);
}

} // namespace

//==============================================================================
EngineBlock::EngineBlock()
{
    for (auto& unit : units)
        unit = std::make_unique<K_726> (context);

    limiter1 = std::make_unique<MLimiter>();
    limiter2 = std::make_unique<MLimiter>();
    compressor = std::make_unique<MCompressor>();

    constexpr int shelfTypes[4] = { StereoFilter::lowShelf, StereoFilter::highShelf, StereoFilter::lowShelf,
                                    StereoFilter::highShelf };
    // processBands() runs bands 0 and 1 on main and bands 2 and 3 on the detector, so each of the
    // two signals gets one low and one high shelf.
    for (int band = 0; band < 4; ++band)
    {
        bandFilters[(size_t) band][shelf] = std::make_unique<StereoFilter> (shelfTypes[band]);
        bandFilters[(size_t) band][bandPass] = std::make_unique<StereoFilter> (StereoFilter::bandPass);
        bandFilters[(size_t) band][firstPeak] = std::make_unique<StereoFilter> (StereoFilter::peak);
        bandFilters[(size_t) band][secondPeak] = std::make_unique<StereoFilter> (StereoFilter::peak);
    }

    detectorHighPass = std::make_unique<StereoFilter> (StereoFilter::highPass);
    detectorSvf.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    detectorSvf.setResonance (1.0 / std::sqrt (2.0));

    resampler1 = std::make_unique<PolyphaseResampler>();
    resampler2 = std::make_unique<PolyphaseResampler>();

    // Each instance its own sequence: instances on different audio threads share no generator.
    const auto seed = juce::Random::getSystemRandom().nextInt64();
    setRandomSeed (seed);
}

EngineBlock::~EngineBlock() = default;

// Starts all generators from one seed. With a fixed seed here and a fixed clock from setClock(),
// the compressor's jitter draws and the drift can be repeated.
void EngineBlock::setRandomSeed (juce::int64 seed)
{
    compressorRandom.setSeed (seed);
    driftRandom.setSeed (seed);
    compressor->setRandomSeed (seed);
}

// Replaces the millisecond counter that updateRandomDrift() reads; an empty function brings the
// system counter back. Set it while process() isn't running, as the audio thread calls it without
// a lock.
void EngineBlock::setClock (std::function<juce::uint32()> newClock)
{
    clock = std::move (newClock);
}

const StereoFilter& EngineBlock::getBandFilter (int band, BandFilterKind kind) const
{
    // The band is clamped, so 7 gives band 3; the kind is used as it comes.
    return *bandFilters[(size_t) juce::jlimit (0, 3, band)][(size_t) kind];
}

//==============================================================================
void EngineBlock::reset()
{
    resetOversamplers();

    units[compressorCubic]->setMode (0);
    units[compressorSineFold]->setMode (1);
    units[firstStageSineFold]->setMode (1);
    units[firstStageCubic]->setMode (0);
    units[secondStageSineFold]->setMode (1);
    units[secondStageCubic]->setMode (0);
    units[parallelSineFold]->setMode (1);
    units[parallelCubic]->setMode (0);

    for (auto* limiter : { limiter1.get(), limiter2.get() })
    {
        limiter->reset();
        limiter->thresholdDb = (double) slot (34);
        limiter->update();
        limiter->releaseMs = 10.0;
        limiter->update();
    }

    compressor->reset();

    detectorSvf.reset();
    detectorSvf.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    // A slot 0 of 0 or below gives no usable cutoff, so 80 Hz stands in for it.
    detectorSvf.setCutoffFrequency ((double) slot (0) > 0.0 ? (double) slot (0) : 80.0);
}

void EngineBlock::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    // Claims this thread as owner, so that the defaults set at the end take effect right away
    // instead of waiting for the first block.
    owner.store (juce::Thread::getCurrentThreadId());
    setup = newSetup;
    // process() steps by this value, and a step of 0 would never reach the end of the block.
    setup.maximumBlockSize = juce::jmax ((juce::uint32) 1, setup.maximumBlockSize);
    const auto channels = (int) setup.numChannels;
    const auto maximum = (int) setup.maximumBlockSize;

    context.setSampleRate (setup.sampleRate);

    units[cubicBase]->setMode (0);
    units[cubicDriven]->setMode (0);
    units[sineFoldBase]->setMode (1);
    units[sineFoldDriven]->setMode (1);

    for (auto& band : bandFilters)
        for (auto& filter : band)
            filter->prepare (setup);
    detectorHighPass->prepare (setup);

    units[compressorCubic]->setDrive (0.01f);
    units[compressorSineFold]->setDrive (0.01f);

    limiter1->prepare (setup);
    compressor->prepare (setup);

    detectorSvf.reset();
    detectorSvf.prepare (setup);
    detectorSvf.reset();

    limiter2->prepare (setup);

    for (auto& band : bandFilters)
        for (auto& filter : band)
            filter->setSmoothing (true);
    detectorHighPass->setSmoothing (true);

    for (auto* buffer : { &detector, &working, &main, &dry, &levelBuffer, &mid, &side })
        buffer->setSize (channels, maximum);
    for (auto& buffer : bandCopies)
        buffer.setSize (channels, maximum);
    for (auto& buffer : driveCopies)
        buffer.setSize (channels, maximum);
    highRate1.setSize (channels, 2 * maximum);
    highRate2.setSize (channels, 2 * maximum);

    // Comes before the latency lines are sized, because their length is asked of these
    // oversamplers.
    createOversamplers();
    resampler1->prepare (setup);
    resampler2->prepare (setup);

    // The lines hold the longest alignment any factor needs, so choosing one never resizes.
    auto longest = 20;
    for (auto* set : { &oversamplersA, &oversamplersB })
        for (auto& oversampler : *set)
            longest = juce::jmax (longest, (int) oversampler->getLatencyInSamples());
    for (auto& line : latencyLines)
        line.prepare (setup, longest);
    latencySamples = { 0, 0 };

    // Marks left from before are dropped, as the loop below applies the defaults afresh.
    pendingSideEffects.store (0);
    // Preparing puts the settings back to their defaults, so a caller's own values must be set
    // afterwards. Indices past the end of the table get 0. Where an effect reads a later slot, as
    // 15 reads 16, the later index runs the same effect again once its value is in.
    for (int i = 0; i < numParameters; ++i)
        setParameter (i, i < (int) engineDefaults.size() ? engineDefaults[(size_t) i] : 0.0f);
}

//==============================================================================
bool EngineBlock::appliesAtOnce() const
{
    // The owner is the preparing thread after prepare() and the audio thread after process().
    // After handOverToAudioThread() it is null, which matches no thread.
    return owner.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}

void EngineBlock::setParameter (int index, float value)
{
    // The pending mask has bits 0 to 63, so index 64 has to leave before the shift below.
    if (! juce::isPositiveAndBelow (index, numParameters) || isStoredOnly (index))
        return;

    // The value goes in before the bit is set, so an audio thread that sees the bit also finds the
    // new value. Index 7 sets bit value 128.
    parameters[(size_t) index].exchange (value);

    if (appliesAtOnce())
        applySideEffect (index, value);
    else
        pendingSideEffects.fetch_or ((juce::uint64) 1 << index);
}

// Makes every setParameter() call queue, even one from the thread that prepared, until process()
// claims ownership for the audio thread.
void EngineBlock::handOverToAudioThread()
{
    owner.store (nullptr);
}

float EngineBlock::getParameter (int index) const
{
    return juce::isPositiveAndBelow (index, numParameters) ? slot (index) : 0.0f;
}

void EngineBlock::applyPendingParameters()
{
    // A plain load first, so a block without changes is spared the atomic exchange. A mark that
    // arrives just after it is picked up by the next block.
    if (pendingSideEffects.load (std::memory_order_relaxed) == 0)
        return;

    // Takes and clears the marks in one step: a bit set meanwhile is either in this set or stays
    // for the next. Several changes of one slot collapse into one call with the latest value, and
    // the effects run by index, not in the order they were set.
    const auto pending = pendingSideEffects.exchange (0);
    for (int index = 0; index < 64; ++index)
        if ((pending & ((juce::uint64) 1 << index)) != 0)
            applySideEffect (index, slot (index));
}

// Turns one slot's value into settings of the processors. It changes objects the audio path uses
// without a lock, so it must run on the owning thread or from applyPendingParameters().
void EngineBlock::applySideEffect (int index, float value)
{
    auto& c = *compressor;
    auto& ballistics = c.ballistics;

    switch (index)
    {
        case 0:
            detectorSvf.setCutoffFrequency ((double) value);
            detectorHighPass->setFrequency (value, value);
            detectorHighPass->setQ (0.5f, 0.5f);
            detectorHighPass->setGain (1.0f, 1.0f);
            break;

        case 1:
        case 2:
        {
            // For index 1 a negative value leaves the drives as they were; for index 2 it goes on
            // and the floor below turns it into 0.
            if (index == 1 && value < 0.0f)
                break;
            // 12 at index 1 and 6 at index 2 both come to a drive of 0.3. The same slots are also
            // read in dB as the stages' input gain.
            auto d = value * 0.6f / (index == 1 ? 24.0f : 12.0f);
            if (d < 0.001f)
                d = 0.0f;
            units[index == 1 ? secondStageSineFold : firstStageSineFold]->setDrive (d);
            units[index == 1 ? secondStageCubic : firstStageCubic]->setDrive (unit2Drive (d));
            break;
        }

        case 4:
        case 22:
        case 23:
        case 37:
        case 39:
        case 40:
            updateOversampling();
            break;

        case 7:
            c.thresholdDb = (double) value;
            c.update();
            break;
        case 8:
            c.ratio = (double) value;
            c.update();
            break;
        case 9:
            // The slot holds seconds and the compressor takes milliseconds: 0.02 becomes 20.
            c.attackMs = (double) value * 1000.0;
            c.update();
            break;
        case 10:
            c.releaseMs = (double) value * 1000.0;
            c.update();
            break;
        case 11:
            c.maxReductionDb = (double) value;
            c.update();
            break;
        case 12:
            c.kneeDb = (double) value;
            c.update();
            break;

        case 15:
        case 16:
            configureBand (0);
            break;
        case 17:
        case 18:
            configureBand (1);
            break;
        case 25:
        case 26:
            configureBand (2);
            break;
        case 27:
        case 28:
            configureBand (3);
            break;

        case 19:
            ballistics.autoRelease = value != 0.0f;
            // Goes back to the time in slot 10, as processCompressor() sets a release of its own
            // while the automatic is on. Case 20 does the same for the attack with slot 9.
            c.releaseMs = (double) slot (10) * 1000.0;
            c.update();
            break;
        case 20:
            ballistics.autoAttack = value != 0.0f;
            c.attackMs = (double) slot (9) * 1000.0;
            c.update();
            break;

        case 34:
            limiter1->thresholdDb = (double) value;
            limiter1->update();
            break;

        case 35:
            setDrive (value);
            // The make-up falls by 2.5 dB per unit of drive: a value of 4 gives -10 dB, about
            // 0.316. processDriveSaturation() applies it to the drive's contribution alone.
            driveCompensation = dbToGain (-(value * 2.5f));
            break;

        case 36:
            // 0 maps to 100 Hz and 10 to 1000 Hz; values outside that range are held between 10
            // and 1000.
            ballistics.referenceFrequency = juce::jlimit (10.0f, 1000.0f, value * 900.0f / 10.0f + 100.0f);
            ballistics.updateCoefficients();
            break;

        case 38:
            c.mode = value == 1.0f ? MCompressor::expand : MCompressor::compress;
            c.update();
            break;

        case 49:
            limiter2->thresholdDb = (double) value;
            limiter2->update();
            break;

        case 51:
            setParallelDrive (value);
            // setDrive() builds on the parallel units' drives, so a change of those has to be
            // carried on to the four drive units.
            applySideEffect (35, slot (35));
            break;

        case 52:
            // -10, 0 and 10 give 0.045, 0.9225 and 1.8.
            ballistics.attackFactor = ((value + 10.0f) * 1.95f / 20.0f + 0.05f) * 0.9f;
            break;
        case 53:
            ballistics.releaseFactor = ((value + 10.0f) * 1.95f / 20.0f + 0.05f) * 0.9f;
            break;

        case 60:
        {
            const auto hz = dcCutoffFor (value);
            for (auto& unit : units)
                unit->setDcCutoff (hz);
            break;
        }

        case 62:
            c.attackRetime = value != 0.0f;
            break;
        case 63:
            c.releaseRetime = value != 0.0f;
            break;

        default:
            break;
    }
}

// The base pair gets the parallel drives alone and the driven pair the same plus 0.22 · x. The
// difference of their outputs in processDriveSaturation() is thus what x adds, and at x = 0 both
// pairs are set alike.
void EngineBlock::setDrive (float x)
{
    const auto cubic = units[parallelCubic]->getDrive();
    const auto sine = units[parallelSineFold]->getDrive();
    units[cubicBase]->setDrive (cubic);
    units[sineFoldBase]->setDrive (sine);
    units[cubicDriven]->setDrive (cubic + 0.22f * x);
    units[sineFoldDriven]->setDrive (sine + 0.22f * x);
}

// 50 gives 0.05 on the sine fold and 0.04 on the cubic unit. Call setDrive() after it, since that
// reads these drives back.
void EngineBlock::setParallelDrive (float x)
{
    units[parallelSineFold]->setDrive (x * 0.1f / 100.0f);
    units[parallelCubic]->setDrive (x * 0.08f / 100.0f);
}

void EngineBlock::configureBand (int band)
{
    constexpr int amountIndex[4] = { 15, 17, 25, 27 };
    // A band's frequency sits in the slot right after its amount, so band 0 reads 15 and 16.
    const auto a = slot (amountIndex[band]);
    const auto f = slot (amountIndex[band] + 1);
    auto& filters = bandFilters[(size_t) band];

    for (auto& filter : filters)
        filter->setFrequency (f, -1.0f);

    const auto setQAndGain = [] (StereoFilter& filter, float q, float gain)
    {
        filter.setQ (q, q);
        filter.setGain (gain, gain);
    };

    setQAndGain (*filters[shelf], shelfQ[band], 1.0f + a);
    setQAndGain (*filters[bandPass], bandPassQ, 1.0f);

    // The amount sweeps the Q from peakQLow at 0 to peakQHigh at 1.2. Over the same range the
    // first peak's gain falls from 1 to 0.4 and the second's rises from 1 to 1.2, so an amount of
    // 0 leaves both at unity.
    const auto peakQ = peakQLow + (peakQHigh - peakQLow) * a / 1.2f;
    // The second peak doubles the Q the first one is designed with now: until its next block
    // that is the Q from before this change.
    setQAndGain (*filters[firstPeak], peakQ, 1.0f - a * 0.6f / 1.2f);
    setQAndGain (*filters[secondPeak], 2.0f * filters[firstPeak]->getQ (0), 1.0f + a * (1.2f - 1.0f) / 1.2f);
}

void EngineBlock::setFilterModulation (StereoFilter& filter, float m)
{
    filter.setFrequencyModulation (m, m);
    filter.setQModulation (m, m);
    filter.setGainModulation (m, m);
}

//==============================================================================
void EngineBlock::createOversamplers()
{
    const auto channels = (size_t) juce::jmax ((juce::uint32) 1, setup.numChannels);

    // The index is the exponent of the factor: 0 to 3 stand for 1, 2, 4 and 8 times. Each
    // saturation stage has its own set, because the filters inside keep state and the two stages
    // see different signals.
    for (size_t i = 0; i < 4; ++i)
        for (auto* set : { &oversamplersA, &oversamplersB })
        {
            (*set)[i] = std::make_unique<juce::dsp::Oversampling<double>> (
                channels, i, juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
            (*set)[i]->initProcessing ((size_t) setup.maximumBlockSize);
        }

    resetOversamplers();
}

void EngineBlock::resetOversamplers()
{
    for (auto* set : { &oversamplersA, &oversamplersB })
        for (auto& oversampler : *set)
            if (oversampler != nullptr)
                oversampler->reset();
}

void EngineBlock::updateOversampling()
{
    const auto mode = slot (40);

    if (! isOn (39))
        factorIndex = 0;
    else if (mode == 1.0f)
        factorIndex = 1;
    else if (mode == 2.0f)
    {
        const auto rate = setup.sampleRate;
        // Aims at a similar high rate from different hosts: 48 kHz at 8 times, 96 kHz at 4 times
        // and 192 kHz at 2 times each reach 384 kHz. Rates between the named ranges, such as 64
        // kHz, get 2 times.
        factorIndex = rate <= 48000.0 ? 3 : (rate >= 88200.0 && rate <= 96000.0 ? 2 : 1);
    }
    else
        factorIndex = 0;

    // One entry for each saturation stage. processChain() delays the unprocessed signal by both in
    // turn, so that it lines up with main at the blend: 20 and 20 make 40 samples. An
    // oversampler's latency may be fractional and is truncated here.
    if (! isOn (39))
        latencySamples = { 0, 0 };
    else if ((mode == 1.0f || mode == 2.0f) && oversamplersA[(size_t) factorIndex] != nullptr)
        latencySamples = { (int) oversamplersA[(size_t) factorIndex]->getLatencyInSamples(),
                           (int) oversamplersB[(size_t) factorIndex]->getLatencyInSamples() };
    else if (mode == 0.0f)
        latencySamples = { 20, 20 };
}

//==============================================================================
void EngineBlock::process (juce::AudioBuffer<double>& buffer)
{
    // From here a setParameter() on this thread applies at once and one from elsewhere is queued.
    // Settings queued so far are applied next, before the first sample.
    owner.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    applyPendingParameters();

    // Host channels beyond the prepared count are left untouched.
    const auto channels = juce::jmin ((int) setup.numChannels, buffer.getNumChannels());
    if (channels < 1 || buffer.getNumSamples() < 1)
        return;

    const juce::ScopedNoDenormals noDenormals;
    const auto chunk = (int) setup.maximumBlockSize;

    // With a maximum of 512, a block of 1200 runs as 512, 512 and 176. The buffers were sized for
    // that maximum.
    for (int start = 0; start < buffer.getNumSamples(); start += chunk)
    {
        // The host's channels themselves are the working copy; nothing else reads them meanwhile.
        juce::AudioBuffer<double> in (buffer.getArrayOfWritePointers(), channels, start,
                                      juce::jmin (chunk, buffer.getNumSamples() - start));
        const auto trim = isOn (4) ? 1.0f : dbToGain (slot (54));
        // The trim also changes the host's buffer itself, because that buffer later supplies the
        // unprocessed share of the blend and the dry side of the difference.
        trimIntoKeyAndMain (in, (double) trim, trim != 1.0f);
        processChain (in);
    }
}

void EngineBlock::trimIntoKeyAndMain (juce::AudioBuffer<double>& in, double trim, bool trims)
{
    const auto channels = in.getNumChannels(), numSamples = in.getNumSamples();
    makeSizeOf (detector, channels, numSamples);
    makeSizeOf (main, channels, numSamples);

    for (int c = 0; c < channels; ++c)
    {
        auto* x = in.getWritePointer (c);
        auto* k = detector.getWritePointer (c);
        auto* m = main.getWritePointer (c);
        if (trims)
            for (int i = 0; i < numSamples; ++i)
                k[i] = m[i] = x[i] = x[i] * trim;
        else
            for (int i = 0; i < numSamples; ++i)
                k[i] = m[i] = x[i];
    }
}

void EngineBlock::processChain (juce::AudioBuffer<double>& in)
{
    const auto stereo = in.getNumChannels() > 1;
    const auto midSide = slot (47);
    const auto limiterPosition = slot (37);

    // main and the detector were copied before this, so the delay affects the unprocessed signal
    // alone and makes up for the time the two saturation stages take.
    if (isOn (39))
        for (size_t line = 0; line < 2; ++line)
            latencyLines[line].process (in, latencySamples[line]);

    // Only the difference output reads the dry copy.
    if (isOn (42))
        copyInto (dry, in);

    if (isOn (5))
        invert (main);

    // Slot 37 places the one shared limiter: 0 before the first saturation, 3 on the key, 1 after
    // the parallel saturation, and 2 inside finalSection(). At most one place applies to a chunk,
    // so its state follows one signal.
    if (limiterPosition == 0.0f)
        applyLimiter (main);
    else if (limiterPosition == 3.0f)
        applyLimiter (detector);

    const auto splitsMidSide = stereo && (midSide == 1.0f || midSide == 2.0f);
    if (splitsMidSide)
    {
        toMidAndSide();
        // One half becomes main and is processed; the other waits in its own buffer until
        // fromMidSide() joins them again.
        copyInto (main, midSide == 1.0f ? mid : side);
    }

    saturationStage (false, main);

    processBands (slot (0) >= 10.0f);

    if (isOn (24) && in.getNumChannels() == 2)
        blendDetectorToMid();

    processCompressor (detector, main);
    processParallelSaturation();
    // The limiter, parallel and drive settings changed here reach the steps that follow in this
    // chunk; the filters and the parallel units meet theirs in the next one.
    updateRandomDrift();

    if (limiterPosition == 1.0f)
        applyLimiter (main);

    saturationStage (true, main);

    if (splitsMidSide)
    {
        // The processed half has to be back in its own buffer before the two are summed.
        copyInto (midSide == 1.0f ? mid : side, main);
        fromMidSide();
    }

    // Where nothing lies between them, the output trim goes into the final section's last pass.
    const auto limitsOutput = isOn (48);
    const auto outputTrim = dbToGain (slot (55));
    // With the second limiter on, the trim must come after it, so the final section is handed 1
    // and the trim is left for the multiplication below.
    const auto trimmed = finalSection (in, limitsOutput ? 1.0f : outputTrim) && ! limitsOutput;

    if (limitsOutput)
    {
        juce::dsp::AudioBlock<double> block (in);
        const juce::dsp::ProcessContextReplacing<double> replacing (block);
        limiter2->process (replacing);
    }

    if (! trimmed && outputTrim != 1.0f)
        multiply (in, (double) outputTrim);

    if (isOn (42))
        for (int c = 0; c < in.getNumChannels(); ++c)
        {
            // dry + (-processed), as the sum of the dry copy and the inverted output.
            auto* out = in.getWritePointer (c);
            const auto* d = dry.getReadPointer (c);
            for (int i = 0; i < in.getNumSamples(); ++i)
                out[i] = d[i] + -out[i];
        }

    // Replaces the output with the compressor's key as the bands left it, so this overrides the
    // difference output above. The inversion below still applies to it.
    if (isOn (13))
        for (int c = 0; c < in.getNumChannels(); ++c)
            in.copyFrom (c, 0, detector, c, 0, in.getNumSamples());

    if (isOn (6))
        invert (in);
}

//==============================================================================
void EngineBlock::applyLimiter (juce::AudioBuffer<double>& buffer)
{
    juce::dsp::AudioBlock<double> block (buffer);
    const juce::dsp::ProcessContextReplacing<double> replacing (block);
    limiter1->process (replacing);
}

void EngineBlock::saturate (bool second, juce::AudioBuffer<double>& buffer)
{
    // This gain applies even when no unit is selected.
    const auto gain = dbToGain (slot (second ? 1 : 2));
    if (gain != 1.0f)
        multiply (buffer, (double) gain);

    // 1 picks the sine fold and 2 the cubic unit; any other value ends the stage after the gain.
    const auto select = (int) slot (second ? 23 : 22);
    if (select != 1 && select != 2)
        return;

    auto& unit = *units[(size_t) (second ? (select == 1 ? secondStageSineFold : secondStageCubic)
                                         : (select == 1 ? firstStageSineFold : firstStageCubic))];
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        runUnit (unit, buffer.getWritePointer (c), buffer.getNumSamples(), c);
}

void EngineBlock::saturationStage (bool second, juce::AudioBuffer<double>& buffer)
{
    const auto mode = slot (40);

    // The plain route: the stage runs at the host's rate, with no filter and no added latency.
    if (! isOn (39) || (mode != 0.0f && mode != 1.0f && mode != 2.0f))
    {
        saturate (second, buffer);
        return;
    }

    if (mode == 0.0f)
    {
        auto& resampler = second ? *resampler2 : *resampler1;
        auto& highRate = second ? highRate2 : highRate1;
        makeSizeOf (highRate, buffer.getNumChannels(), buffer.getNumSamples() * (int) resampler.getFactor());
        // Goes up into the high-rate buffer, saturates there, gain included, and comes back down
        // into the block. Each stage has its own resampler and buffer.
        resampler.processFractional (buffer, highRate);
        saturate (second, highRate);
        resampler.process (buffer, highRate);
        return;
    }

    // On this route the gain goes in at the host's rate, before the up-sampling, where there are
    // fewer samples to multiply.
    const auto gain = dbToGain (slot (second ? 1 : 2));
    if (gain != 1.0f)
        multiply (buffer, (double) gain);

    auto& oversampler = *(second ? oversamplersB : oversamplersA)[(size_t) factorIndex];
    juce::dsp::AudioBlock<double> block (buffer);
    // The returned block points into the oversampler's own memory. The unit works on it in place,
    // and processSamplesDown() then filters that same memory back into the buffer.
    auto up = oversampler.processSamplesUp (block);

    const auto select = (int) slot (second ? 23 : 22);
    if (select == 1 || select == 2)
    {
        auto& unit = *units[(size_t) (second ? (select == 1 ? secondStageSineFold : secondStageCubic)
                                             : (select == 1 ? firstStageSineFold : firstStageCubic))];
        for (size_t c = 0; c < up.getNumChannels(); ++c)
            runUnit (unit, up.getChannelPointer (c), (int) up.getNumSamples(), (int) c);
    }

    oversampler.processSamplesDown (block);
}

void EngineBlock::processDetectorHighPass()
{
    // Both filters take their cutoff from slot 0, so this slot swaps the filter and leaves the
    // frequency.
    if (slot (57) == 0.0f)
    {
        detectorHighPass->process (detector);
        return;
    }

    juce::dsp::AudioBlock<double> block (detector);
    detectorSvf.process (juce::dsp::ProcessContextReplacing<double> (block));
}

void EngineBlock::processBands (bool highPassesDetector)
{
    constexpr int amountIndex[4] = { 15, 17, 25, 27 };
    constexpr int enableIndex[4] = { 43, 44, 45, 46 };
    constexpr int modeIndex[4] = { 30, 31, 32, 33 };

    // Every band pass runs every block, used or not, so its state is current when it is used.
    // They run side by side, each from its signal into its copy, so that none waits on another's
    // recursion; the detector's high pass joins them, two places ahead of the bands that read
    // what it leaves.
    for (int band = 0; band < 4; ++band)
    {
        const auto& source = band < 2 ? main : detector;
        makeSizeOf (bandCopies[(size_t) band], source.getNumChannels(), source.getNumSamples());
    }

    const auto highPassBeside = highPassesDetector && slot (57) == 0.0f;
    // The other kind of high pass can't join the side-by-side run, so it has to finish before the
    // detector's bands read its output.
    if (highPassesDetector && ! highPassBeside)
        processDetectorHighPass();

    StereoFilter* passes[5] = { detectorHighPass.get(), bandFilters[0][bandPass].get(),
                                bandFilters[2][bandPass].get(), bandFilters[3][bandPass].get(),
                                bandFilters[1][bandPass].get() };
    const juce::AudioBuffer<double>* inputs[5] = { nullptr, &main, &detector, &detector, &main };
    juce::AudioBuffer<double>* outputs[5] = { &detector, &bandCopies[0], &bandCopies[2], &bandCopies[3],
                                              &bandCopies[1] };
    // Starting at 1 drops the high pass from the three lists and leaves the four band passes.
    const auto first = highPassBeside ? 0 : 1;
    StereoFilter::processSideBySide (passes + first, inputs + first, outputs + first, 5 - first);

    // Each band adds to or filters its signal in turn, but the band-pass copies were all taken
    // beforehand. Band 1's copy therefore doesn't contain what band 0 adds here.
    for (int band = 0; band < 4; ++band)
    {
        auto& target = band < 2 ? main : detector;
        auto& filters = bandFilters[(size_t) band];
        const auto amount = (double) slot (amountIndex[band]);

        if (! isOn (enableIndex[band]))
            continue;

        const auto mode = slot (modeIndex[band]);
        // 2 runs the two peaks, 1 adds the band pass scaled by the amount, and 0 runs the shelf.
        // Unlike the band passes, the peaks and shelves run just when selected.
        if (mode == 2.0f)
            StereoFilter::processInSeries ({ filters[firstPeak].get(), filters[secondPeak].get() }, target);
        else if (mode == 1.0f && amount != 0.0)
            for (int c = 0; c < target.getNumChannels(); ++c)
            {
                auto* t = target.getWritePointer (c);
                const auto* b = bandCopies[(size_t) band].getReadPointer (c);
                for (int i = 0; i < target.getNumSamples(); ++i)
                    t[i] += b[i] * amount;
            }
        else if (mode == 0.0f)
            filters[shelf]->process (target);
    }
}

void EngineBlock::blendDetectorToMid()
{
    // 0 leaves the channels apart and 100 puts both at their mean. With 0.4 and 0.2 at 50, the
    // mean is 0.3 and the results are 0.35 and 0.25.
    const auto p = (double) slot (61) / 100.0;
    auto* left = detector.getWritePointer (0);
    auto* right = detector.getWritePointer (1);

    // Offset by 1 while blending, as the blend was tuned that way.
    for (int i = 0; i < detector.getNumSamples(); ++i)
    {
        const auto l = left[i] + 1.0, r = right[i] + 1.0;
        const auto m = (l + r) / 2.0;
        left[i] = l + (m - l) * p - 1.0;
        right[i] = r + (m - r) * p - 1.0;
    }
}

// Applies the gain derived from the key to the target and, when slot 14 is on, adds saturation
// that grows with the reduction. The automatic times are settled first, once a chunk, so that the
// gains below already use them.
void EngineBlock::processCompressor (juce::AudioBuffer<double>& key, juce::AudioBuffer<double>& target)
{
    auto& ballistics = compressor->ballistics;
    ballistics.autoAttack = isOn (20);
    ballistics.autoRelease = isOn (19);
    const auto numSamples = key.getNumSamples();

    if (ballistics.autoAttack || ballistics.autoRelease)
    {
        // One key channel is read directly; more are averaged into levelBuffer, so a single level
        // steers the times for all channels.
        const double* level = key.getReadPointer (0);

        if (key.getNumChannels() > 1)
        {
            makeSizeOf (levelBuffer, 1, numSamples);
            auto* mean = levelBuffer.getWritePointer (0);
            const auto channels = key.getNumChannels();
            if (channels == 2)
            {
                // The sum below on two channels, in a loop the compiler can vectorise.
                const auto* a = key.getReadPointer (0);
                const auto* b = key.getReadPointer (1);
                for (int i = 0; i < numSamples; ++i)
                    mean[i] = ((0.0 + a[i]) + b[i]) / 2;
            }
            else
                for (int i = 0; i < numSamples; ++i)
                {
                    auto sum = 0.0;
                    for (int c = 0; c < channels; ++c)
                        sum += key.getSample (c, i);
                    mean[i] = sum / channels;
                }
            level = mean;
        }

        // Has to run first, as the averages read below come from the levels it follows.
        ballistics.levelFollower (level, numSamples);
        const auto attack = ballistics.attackSmoother.process (ballistics.getAverageAttack());
        const auto release = ballistics.releaseSmoother.process (ballistics.getAverageRelease());

        if (ballistics.autoAttack)
            ballistics.setAttackTime (2.0 * (double) ballistics.attackFactor * attack * 1000.0);
        if (ballistics.autoRelease)
            ballistics.setReleaseTime ((double) ballistics.releaseFactor * release * 1000.0);
    }

    auto& cubic = *units[compressorCubic];
    auto& sineFold = *units[compressorSineFold];
    const auto driven = slot (14) > 0.5f;
    auto cubicDrive = cubic.getDrive(), sineDrive = sineFold.getDrive();

    // The gains and the draws come sample by sample; the curves then run over each chunk with
    // the drives so found, as neither feeds back into the gain.
    constexpr int chunk = 256;
    double cubicDrives[chunk], sineDrives[chunk];
    float gains[chunk];
    // The seed lives in a local for the loops and goes back into the generator at the end. It runs
    // on from one channel to the next, so the channels get different jitter.
    std::int64_t seed = compressorRandom.getSeed();

    for (int c = 0; c < target.getNumChannels(); ++c)
    {
        // A key with fewer channels than the target lends its last channel to the remaining ones.
        const auto* k = key.getReadPointer (juce::jmin (c, key.getNumChannels() - 1));
        auto* x = target.getWritePointer (c);

        for (int start = 0; start < numSamples; start += chunk)
        {
            const auto length = juce::jmin (chunk, numSamples - start);

            // Changes x in place and leaves one gain per sample in gains, which the drives below
            // are worked out from.
            compressor->processSamples (c, k + start, x + start, gains, length);

            if (! driven)
                continue;

            // Mostly nothing is reduced over a whole chunk: every drive is then 0 and the draws
            // only move the seed on.
            auto reduces = false;
            auto j = 0;
#if defined(__SSE2__)
            auto notOne = _mm_setzero_ps();
            // Compares four gains at a time; the loop after it takes what is left, or the whole
            // chunk without SSE2. Of 254 samples, 252 go through here and 2 through that loop.
            for (; j + 4 <= length; j += 4)
                notOne = _mm_or_ps (notOne, _mm_cmpneq_ps (_mm_loadu_ps (gains + j), _mm_set1_ps (1.0f)));
            reduces = _mm_movemask_ps (notOne) != 0;
#endif
            for (; j < length; ++j)
                reduces = reduces || gains[j] != 1.0f;

            if (! reduces)
            {
                // Moves the seed by one draw per sample, as the full loop would, so later jitter
                // doesn't depend on whether this shortcut was taken.
                fastmath::skipRandom (seed, length);
                cubicDrive = sineDrive = 0.0f;
                continue;
            }

            auto anyCubic = false, anySine = false;
            for (int j = 0; j < length; ++j)
            {
                const auto gain = gains[j];
                if (gain == 1.0f)
                {
                    fastmath::skipRandom (seed, 1);
                    cubicDrive = sineDrive = 0.0f;
                    cubicDrives[j] = sineDrives[j] = 0.0;
                    continue;
                }

                // Without reduction the logarithm is 0; mostly there is none.
                const auto r = gain == 1.0f  ? 0.0f
                               : gain > 0.0f ? juce::jmin (-20.0f * std::log10 (gain), 100.0f)
                                             : 100.0f;
                // A gain of 0.5 is a reduction of 6.02 dB, giving 4.5 and 7.5, so drives of about
                // 0.045 and 0.075. Both caps are reached at 40 dB, with drives of 0.3 and 0.5. A
                // gain above 1 makes r negative, and both drives become 0.
                const auto a = juce::jmin (0.75f * r, 30.0f), b = juce::jmin (1.25f * r, 50.0f);
                const auto u = juce::jmin (fastmath::nextRandomFloat (seed), 0.9999999f);
                // Spreads the drive by up to 1 percent either way, from 0.99 to just under 1.01.
                const auto jitter = 1.0f + (2.0f * u - 1.0f) * 0.01f;

                // The units have no drive ramp, so each drive applies to this very sample, as
                // their own per-sample step would apply it.
                if (r > 0.0f)
                {
                    cubicDrive = a * jitter / 100.0f;
                    sineDrive = b * jitter / 100.0f;
                }
                else
                    cubicDrive = sineDrive = 0.0f;

                // A drive of 0.0001 or less counts as none and a larger one is held to 1. The
                // flags let a chunk without any drive skip the blend.
                cubicDrives[j] = cubicDrive > 0.0001f ? (double) juce::jmin (1.0f, cubicDrive) : 0.0;
                sineDrives[j] = sineDrive > 0.0001f ? (double) juce::jmin (1.0f, sineDrive) : 0.0;
                anyCubic = anyCubic || cubicDrives[j] != 0.0;
                anySine = anySine || sineDrives[j] != 0.0;
            }

            if (anyCubic)
                cubic.blendCubicWithDrives (x + start, cubicDrives, length);
            if (anySine)
                sineFold.blendSineFoldWithDrives (x + start, sineDrives, length, c);
        }
    }

    if (driven)
    {
        // Keeps the random sequence and the last drives for the next chunk. Without the seed, each
        // chunk would repeat the same jitter.
        compressorRandom.setSeed (seed);
        cubic.setDrive (cubicDrive);
        sineFold.setDrive (sineDrive);
    }
}

void EngineBlock::processParallelSaturation()
{
    const auto cubicUnit = isOn (14);
    // One of the two units runs, chosen by the slot that also turns on the compressor's
    // saturation.
    auto& unit = *units[cubicUnit ? parallelCubic : parallelSineFold];

    if (main.getNumChannels() == 2)
        unit.processInterleaved (main.getWritePointer (0), main.getWritePointer (1), main.getNumSamples());
    else
        for (int c = 0; c < main.getNumChannels(); ++c)
            unit.processBlock (main.getWritePointer (c), main.getNumSamples(), c);

    const auto amount = slot (51);
    // A level trim in dB that falls as the amount rises. At 50 it is -0.65 dB for the cubic unit
    // and -0.05 dB for the sine fold; at 0 it is -0.3 and +0.1 dB.
    const auto g = cubicUnit ? -((amount * 0.7f / 100.0f) + 0.3f) : -((amount * 0.3f / 100.0f) - 0.1f);
    const auto gain = dbToGain (g);
    if (gain != 1.0f)
        multiply (main, (double) gain);
}

// Wanders the limiter threshold, the drives and the filters by tiny random amounts. New values are
// drawn on every call but taken over only after a waiting time. Each is worked out from its slot,
// not from the last drifted value, so the offsets never add up.
void EngineBlock::updateRandomDrift()
{
    const auto now = clock ? clock() : juce::Time::getMillisecondCounter();
    // nextInt gives 0 to 199, so a draw lies between -0.01 and 0.0099.
    const auto draw = [this] { return (float) (driftRandom.nextInt (200) - 100) / 100.0f / 100.0f; };

    drawnSlow = draw();
    if (drawnSlow != appliedSlow)
    {
        // Unsigned subtraction survives the counter's wrap: from 4294967290 to 5 it gives 11.
        const juce::uint32 elapsed = now - slowTime;
        // The wait itself varies with the draw, from 1200 ms at -0.01 to about 1797 ms at 0.0099.
        if ((double) elapsed >= (double) ((20.0f * drawnSlow + 1.0f) * 1500.0f))
        {
            // The threshold moves by at most 0.5 percent and the drives' settings by at most 0.15
            // percent.
            limiter1->thresholdDb = (double) ((0.5f * drawnSlow + 1.0f) * slot (34));
            limiter1->update();
            // Comes before setDrive(), which adds its share on top of the parallel drives set
            // here.
            setParallelDrive ((0.15f * drawnSlow + 1.0f) * slot (51));
            setDrive ((0.15f * drawnSlow + 1.0f) * slot (35));
            appliedSlow = drawnSlow;
            slowTime = now;
        }
    }

    drawnFilter = draw();
    if (drawnFilter != appliedFilter)
    {
        // At most 0.0015 either way, taken over about every 30 ms and given alike to frequency, Q
        // and gain of the band filters.
        const auto m = 0.15f * drawnFilter;
        const juce::uint32 elapsed = now - filterTime;
        if ((float) elapsed >= (m + 1.0f) * 30.0f)
        {
            for (auto& band : bandFilters)
                for (auto& filter : band)
                    setFilterModulation (*filter, m);
            appliedFilter = drawnFilter;
            filterTime = now;
        }
    }
}

// Adds to the input the difference between a driven and a base pass through the same kinds of
// unit, scaled by the compensation. What the parallel drive alone would do cancels out, and what
// the drive adds remains. Without a source the buffer is its own input.
void EngineBlock::processDriveSaturation (juce::AudioBuffer<double>& buffer,
                                          const juce::AudioBuffer<double>* source, float firstTrim,
                                          float secondTrim)
{
    auto& driven = driveCopies[0];
    auto& base = driveCopies[1];
    const auto& input = source != nullptr ? *source : buffer;
    const auto channels = buffer.getNumChannels(), numSamples = buffer.getNumSamples();
    makeSizeOf (driven, channels, numSamples);
    // The units work on these two copies, so the input is still there unchanged for the sum below.
    makeSizeOf (base, channels, numSamples);

    for (int c = 0; c < channels; ++c)
    {
        const auto* x = input.getReadPointer (c);
        auto* d = driven.getWritePointer (c);
        auto* b = base.getWritePointer (c);
        for (int i = 0; i < numSamples; ++i)
            d[i] = b[i] = x[i];
    }

    const auto run = [] (K_726& unit, juce::AudioBuffer<double>& copy)
    {
        if (copy.getNumChannels() == 2)
            unit.processInterleaved (copy.getWritePointer (0), copy.getWritePointer (1),
                                     copy.getNumSamples());
        else
            for (int c = 0; c < copy.getNumChannels(); ++c)
                unit.processBlock (copy.getWritePointer (c), copy.getNumSamples(), c);
    };

    // Each sample meets the cubic unit and then the fold; a whole block through one and then the
    // other gives the same, as each unit keeps its own state per channel.
    run (*units[cubicDriven], driven);
    run (*units[sineFoldDriven], driven);
    run (*units[cubicBase], base);
    run (*units[sineFoldBase], base);

    const auto compensation = (double) driveCompensation;
    const auto first = (double) firstTrim, second = (double) secondTrim;
    const auto trimsFirst = firstTrim != 1.0f, trimsSecond = secondTrim != 1.0f;
    for (int c = 0; c < channels; ++c)
    {
        const auto* x = input.getReadPointer (c);
        auto* out = buffer.getWritePointer (c);
        const auto* d = driven.getReadPointer (c);
        const auto* b = base.getReadPointer (c);
        // Leaves out multiplications by 1. With both trims they follow one another, as two
        // separate passes would, so the rounding stays the same. Each input sample is read before
        // its output is written, which lets the buffer be its own input.
        if (! trimsFirst && ! trimsSecond)
            for (int i = 0; i < numSamples; ++i)
                out[i] = x[i] + (d[i] - b[i]) * compensation;
        else if (! trimsSecond)
            for (int i = 0; i < numSamples; ++i)
                out[i] = (x[i] + (d[i] - b[i]) * compensation) * first;
        else if (! trimsFirst)
            for (int i = 0; i < numSamples; ++i)
                out[i] = (x[i] + (d[i] - b[i]) * compensation) * second;
        else
            for (int i = 0; i < numSamples; ++i)
                out[i] = (x[i] + (d[i] - b[i]) * compensation) * first * second;
    }
}

// Needs at least two channels in main, which processChain() checks. Left 0.6 and right 0.2 give
// mid 0.4 and side 0.2, rounded to single precision.
void EngineBlock::toMidAndSide()
{
    makeSizeOf (mid, main.getNumChannels(), main.getNumSamples());
    makeSizeOf (side, main.getNumChannels(), main.getNumSamples());
    const auto* left = main.getReadPointer (0);
    const auto* right = main.getReadPointer (1);

    for (int i = 0; i < main.getNumSamples(); ++i)
    {
        const auto m = (double) (float) ((left[i] + right[i]) * 0.5);
        const auto s = (double) (float) ((left[i] - right[i]) * 0.5);
        // Both channels get the same value, so the stereo chain can process either half as a
        // normal two-channel signal.
        for (int c = 0; c < 2; ++c)
        {
            mid.setSample (c, i, m);
            side.setSample (c, i, s);
        }
    }
}

void EngineBlock::fromMidSide()
{
    const auto midSide = slot (47);
    const auto solo = slot (50) == 1.0f;
    const auto* m = mid.getReadPointer (0);
    const auto* s = side.getReadPointer (0);
    auto* left = main.getWritePointer (0);
    auto* right = main.getWritePointer (1);

    // toMidAndSide() fills two channels, so any further ones carry no valid signal and are
    // silenced.
    for (int c = 2; c < main.getNumChannels(); ++c)
        main.clear (c, 0, main.getNumSamples());

    for (int i = 0; i < main.getNumSamples(); ++i)
    {
        // Solo plays the processed half alone: the side with opposite signs left and right, the
        // mid alike on both. Otherwise 0.4 and 0.2 come back as 0.6 and 0.2.
        if (midSide == 2.0f && solo)
        {
            left[i] = s[i];
            right[i] = -s[i];
        }
        else if (midSide == 1.0f && solo)
            left[i] = right[i] = m[i];
        else
        {
            left[i] = m[i] + s[i];
            right[i] = m[i] - s[i];
        }
    }
}

// Brings main and the unprocessed signal together in the output buffer. It returns true when it
// has already applied outputTrim, so that the caller doesn't apply it twice.
bool EngineBlock::finalSection (juce::AudioBuffer<double>& in, float outputTrim)
{
    // The unprocessed share: 0 takes main alone, and 0.25 takes three quarters of main and one
    // quarter of the input.
    const auto x = (double) slot (3);
    const auto blend = [&]
    {
        if (x == 0.0)
        {
            for (int c = 0; c < in.getNumChannels(); ++c)
                in.copyFrom (c, 0, main, c, 0, in.getNumSamples());
            return;
        }

        const auto keep = 1.0 - x;
        for (int c = 0; c < in.getNumChannels(); ++c)
        {
            auto* out = in.getWritePointer (c);
            const auto* processed = main.getReadPointer (c);
            for (int i = 0; i < in.getNumSamples(); ++i)
                out[i] = keep * processed[i] + x * out[i];
        }
    };

    const auto driveOnOutput = isOn (59);
    const auto limiterLast = slot (37) == 2.0f;
    const auto finalTrim = dbToGain (slot (21));

    // In this order the limiter and the trim act on main before the blend, so the unprocessed
    // share passes them by. In the other order, below, they act on the blended output.
    if (slot (56) == 1.0f)
    {
        if (limiterLast)
            applyLimiter (main);
        if (finalTrim != 1.0f)
            multiply (main, (double) finalTrim);
        if (! driveOnOutput)
            processDriveSaturation (main);
        blend();
        if (driveOnOutput)
            processDriveSaturation (in);
        return false;
    }

    // Mostly the blend takes the processed signal alone and the drive comes last: the drive's
    // copies are then taken from it straight away and both trims go into its sum.
    if (driveOnOutput && x == 0.0 && ! limiterLast)
    {
        processDriveSaturation (in, &main, finalTrim, outputTrim);
        return true;
    }

    // The drive runs once either way: here on main before the blend, or after it on the blended
    // output.
    if (! driveOnOutput)
        processDriveSaturation (main);
    blend();
    if (driveOnOutput)
        processDriveSaturation (in);
    if (limiterLast)
        applyLimiter (in);
    if (finalTrim != 1.0f)
        multiply (in, (double) finalTrim);
    return false;
}
