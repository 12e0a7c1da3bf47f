/*
 * Renders fixed test signals through the whole processor and through single DSP classes, and
 * stores or loads such renders as files of raw doubles. The list of cases pairs a name with a
 * closure, and nothing is rendered until that closure is called. A renderer builds and prepares
 * its own object, then sends the signal through it in place, block by block, with a callback
 * before each block that moves settings. Changes therefore land on block starts, and the block
 * pattern is part of what a case tests. Seeds and clocks are fixed, so the input and the timing do
 * not depend on the machine.
 */
#include "accuracy/AccuracyCases.h"

#include "dsp/BandEqFilter.h"
#include "dsp/DriveStagePair.h"
#include "dsp/EngineBlock.h"
#include "dsp/IirSection.h"
#include "dsp/K_726.h"
#include "dsp/MCompressor.h"
#include "dsp/StereoFilter.h"
#include "dsp/SubProcessor.h"
#include "dsp/ToneSection.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessWideSettings.h"

#include <cmath>

namespace accuracy
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Converts decibels to an amplitude factor, so -20 dB gives 0.1.
double gainOf (double dB)
{
    return std::pow (10.0, dB / 20.0);
}

// Fixed-seed noise, tones and bursts, from very quiet to above full scale, with a stretch of
// silence so that tails decay into the state flush. Each channel differs.
juce::AudioBuffer<double> testSignal (double sampleRate, int channels, double seconds)
{
    const auto length = (int) (sampleRate * seconds);
    juce::AudioBuffer<double> signal (channels, length);

    for (int ch = 0; ch < channels; ++ch)
    {
        // The generator is created anew with seed 530 plus the channel, so a repeated call gives
        // the same samples and the channels carry different noise. The tone below differs too: 165
        // Hz on channel 0, 275 Hz on channel 1.
        juce::Random random (530 + ch);
        const auto toneHz = 110.0 * (1.5 + ch);
        auto* samples = signal.getWritePointer (ch);

        for (int i = 0; i < length; ++i)
        {
            const auto t = i / sampleRate;
            // The sections are fractions of the whole length, so they stretch with the duration:
            // the silence lasts 60 ms in a 0.6 s signal but 30 ms in a 0.3 s one.
            const auto position = (double) i / length;
            // Drawn for each sample, even where the section ignores it, so the noise at a given
            // index does not depend on which sections use noise. The range is -1 up to but not
            // including 1.
            const auto noise = 2.0 * random.nextDouble() - 1.0;

            // After the quiet noise, the tone mix climbs from -36 dB to +3 dB, a factor of about
            // 1.41. The bursts later on are 8 ms of noise in each 20 ms, and the closing 60 Hz
            // tone fades by exp (-4) to about 2 % of its starting level.
            if (position < 0.2)
                samples[i] = gainOf (-50.0) * noise;
            else if (position < 0.45)
                samples[i] = gainOf (-36.0 + 39.0 * (position - 0.2) / 0.25) *
                             (0.7 * std::sin (twoPi * toneHz * t) + 0.3 * std::sin (twoPi * 3100.0 * t));
            else if (position < 0.55)
                samples[i] = 0.0;
            else if (position < 0.8)
                samples[i] = std::fmod (t, 0.02) < 0.008 ? 0.9 * noise : 0.0;
            else
                samples[i] =
                    0.1 * noise + 0.3 * std::sin (twoPi * 60.0 * t) * std::exp (-20.0 * (position - 0.8));
        }
    }

    return signal;
}

// Runs `processBlock` over the signal in blocks whose lengths cycle through `pattern`, calling
// `beforeBlock` with the block's index and first sample.
template<typename BeforeBlock, typename ProcessBlock>
void renderInBlocks (juce::AudioBuffer<double>& signal, const std::vector<int>& pattern,
                     BeforeBlock&& beforeBlock, ProcessBlock&& processBlock)
{
    // The pattern must not be empty and its lengths must be positive: an empty one would divide by
    // zero in the index, and a pattern of zeros would never advance start. With { 64, 1, 300 } the
    // blocks start at 0, 64, 65, 365 and so on.
    auto start = 0;

    for (int index = 0; start < signal.getNumSamples(); ++index)
    {
        // The last block is shortened to what is left of the signal, so its length may be one that
        // the pattern does not contain.
        const auto length =
            juce::jmin (pattern[(size_t) index % pattern.size()], signal.getNumSamples() - start);
        // This buffer refers to the signal's own memory at the offset start and copies nothing, so
        // whatever the callback writes into the block ends up in the signal.
        juce::AudioBuffer<double> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start,
                                         length);
        beforeBlock (index, start);
        processBlock (block);
        start += length;
    }
}

// Gives the maximum block size announced in prepare; the pattern must not be empty, since the
// result of max_element is dereferenced.
int largest (const std::vector<int>& pattern)
{
    return *std::max_element (pattern.begin(), pattern.end());
}

//==================================================================================================
// The whole processor, as a host drives it offline.
struct Setting
{
    // Not owned: the text must outlive the cases, whose closures copy just the pointer.
    const char* identifier;
    float value; // in the parameter's own units
};

// A setting that moves during the render. Lists of these must be sorted by time, because
// renderProcessor walks them once from front to back and waits at the first one that is not yet
// due.
struct Change
{
    double atSeconds;
    Setting setting;
};

// One render of the processor. The members from settings on have defaults, so a table row gives
// them in this order and stops where the defaults fit.
struct ProcessorCase
{
    std::string name;
    double sampleRate;
    std::vector<int> blocks;
    std::vector<Setting> settings = {};
    std::vector<Change> changes = {};
    // 1 selects a mono layout and any other number a stereo one, while the signal gets exactly
    // this many channels, so use 1 or 2.
    int channels = 2;
    double seconds = 0.6;
};

// Converts from the parameter's own units to the 0 to 1 range that the host interface expects. An
// identifier without a parameter is skipped silently, so a wrong one leaves the render at its
// previous settings.
void set (PluginProcessor& processor, const Setting& setting)
{
    if (auto* parameter = processor.valueTreeState.getParameter (setting.identifier))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
}

// Renders one case through a new processor. The process-wide settings are reset before the
// processor is built and again after the render, because they live outside the object and could
// otherwise carry over from one case to the next. Layout, precision and offline mode are set
// before prepareToPlay, and the case's settings after it.
juce::AudioBuffer<double> renderProcessor (const ProcessorCase& c)
{
    resetProcessWideSettings();
    PluginProcessor processor;

    const auto layoutSet = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (layoutSet);
    layout.outputBuses.add (layoutSet);
    processor.setBusesLayout (layout);
    processor.setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    // Offline, so that a change of tape model applies at once, as it does in a render.
    processor.setNonRealtime (true);
    // The base class has to know rate and block size before prepareToPlay, which does not store
    // them itself. The largest block of the pattern is the promised maximum.
    processor.setRateAndBufferSizeDetails (c.sampleRate, largest (c.blocks));
    processor.prepareToPlay (c.sampleRate, largest (c.blocks));
    // The engine's random numbers and drift clock follow the render, not the machine.
    juce::uint32 renderMs = 100000;
    processor.engineBlock.setRandomSeed (530);
    // The closure reads renderMs by reference, so the update before each block is all it takes to
    // move the engine's clock.
    processor.engineBlock.setClock ([&renderMs] { return renderMs; });

    for (const auto& setting : c.settings)
        set (processor, setting);

    auto signal = testSignal (c.sampleRate, c.channels, c.seconds);
    juce::MidiBuffer midi;
    size_t nextChange = 0;

    renderInBlocks (
        signal, c.blocks,
        [&] (int, int start)
        {
            // Time is derived from the sample position, cut to whole milliseconds: at 48 kHz a
            // block starting at sample 24000 sees 100500.
            renderMs = 100000 + (juce::uint32) (1000.0 * start / c.sampleRate);
            // A change takes effect at the first block that starts at or after its time. With
            // blocks of 512 at 48 kHz, 0.1 s is sample 4800, so it applies at 5120. The loop lets
            // several changes that fall due together apply before the same block.
            while (nextChange < c.changes.size() && c.changes[nextChange].atSeconds * c.sampleRate <= start)
                set (processor, c.changes[nextChange++].setting);
        },
        [&] (juce::AudioBuffer<double>& block) { processor.processBlock (block, midi); });

    processor.releaseResources();
    resetProcessWideSettings();
    return signal;
}

// The table of processor renders. A row lists name, rate, block pattern, starting settings, timed
// changes, channels and seconds; whatever it leaves out stays at the processor's defaults. The
// name becomes part of the reference file's name, so renaming a row detaches it from its stored
// render. The row with single-sample blocks and the one at 192 kHz are cut to 0.3 s, which limits
// the number of calls and samples.
std::vector<ProcessorCase> processorCases()
{
    namespace id = ParamIDs;

    return {
        { "Default_48k_512", 48000.0, { 512 } },
        { "Default_44k_64", 44100.0, { 64 } },
        { "Default_96k_4096", 96000.0, { 4096 } },
        { "Default_48k_VariedBlocks", 48000.0, { 512, 7, 1, 300, 64 } },
        { "Default_22k_1", 22050.0, { 1 }, {}, {}, 2, 0.3 },
        { "Mono_48k_512", 48000.0, { 512 }, {}, {}, 1 },
        { "Thru_48k_512", 48000.0, { 512 }, { { id::tapeMode, 1.0f } } },
        { "Formula900_30ips_44k_256",
          44100.0,
          { 256 },
          { { id::tapeFormula, 1.0f }, { id::tapeSpeed, 1.0f } } },
        { "Formula456_30ips_192k_512", 192000.0, { 512 }, { { id::tapeSpeed, 1.0f } }, {}, 2, 0.3 },
        { "HotInput_48k_128", 48000.0, { 128 }, { { id::input, 12.0f } } },
        { "ShelvesBefore_Bias_96k_256",
          96000.0,
          { 256 },
          { { id::shelfPosition, 1.0f },
            { id::lowShelfOn, 1.0f },
            { id::lowShelfGain, 6.0f },
            { id::highShelfOn, 1.0f },
            { id::highShelfGain, -4.0f },
            { id::lowBiasOn, 1.0f },
            { id::lowBias, 5.0f },
            { id::highBiasOn, 1.0f },
            { id::highBias, -3.0f } } },
        { "ShelvesAfter_Widener_44k_33",
          44100.0,
          { 33 },
          { { id::lowShelfOn, 1.0f },
            { id::lowShelfGain, -7.0f },
            { id::highShelfOn, 1.0f },
            { id::highShelfGain, 5.0f },
            { id::widener, 2.0f },
            { id::output, -3.0f } } },
        { "Switching_48k_512",
          48000.0,
          { 512 },
          {},
          { { 0.1, { id::input, 8.0f } },
            { 0.2, { id::highBiasOn, 1.0f } },
            { 0.25, { id::highBias, 7.0f } },
            { 0.3, { id::tapeFormula, 1.0f } },
            { 0.35, { id::lowBiasOn, 1.0f } },
            { 0.4, { id::tapeSpeed, 1.0f } },
            { 0.45, { id::lowBias, -6.0f } },
            { 0.5, { id::tapeMode, 1.0f } },
            { 0.55, { id::tapeMode, 0.0f } },
            { 0.6, { id::input, -10.0f } } },
          2,
          0.8 },
    };
}

//==================================================================================================
// Single classes, so that a failure points at its class.
struct Run
{
    double sampleRate;
    std::vector<int> blocks;
};

// The rates and block patterns for the class renders. The order matters: classCases picks the
// entry at index 2, 96 kHz with blocks of 512, for its extra cases.
const std::vector<Run>& classRuns()
{
    static const std::vector<Run> runs = { { 44100.0, { 1 } },
                                           { 48000.0, { 7 } },
                                           { 96000.0, { 512 } },
                                           { 192000.0, { 4096 } },
                                           { 22050.0, { 64, 1, 300 } } };
    return runs;
}

std::string runName (const Run& run)
{
    // Just the first block length enters the name, so { 64, 1, 300 } at 22050 Hz gives "22050_64".
    // Two runs with the same rate and first length would share a name, and with it a reference
    // file.
    return std::to_string ((int) run.sampleRate) + "_" + std::to_string (run.blocks.front());
}

// The timed steps in the class renderers are in absolute seconds, up to 0.28, so a shorter
// duration would drop the late ones without notice. The sections of the test signal, by contrast,
// scale with it.
constexpr double classSeconds = 0.3;

// Settings move while the filter runs: ramps, modulation with and without smoothing, bypass,
// a frequency beyond the guard, extreme Q and gain.
struct FilterStep
{
    double atSeconds;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever a
    // step changes lives in the filter it is given.
    void (*apply) (StereoFilter&);
};

const std::vector<FilterStep>& filterSteps()
{
    static const std::vector<FilterStep> steps = {
        { 0.02, [] (StereoFilter& f) { f.setFrequency (2500.0f, 400.0f); } },
        { 0.04, [] (StereoFilter& f) { f.setQ (3.0f, 0.4f); } },
        { 0.06, [] (StereoFilter& f) { f.setGain (0.25f, 3.5f); } },
        { 0.08, [] (StereoFilter& f) { f.setFrequencyModulation (0.2f, -0.1f); } },
        { 0.10, [] (StereoFilter& f) { f.setGainModulation (-0.3f, 0.5f); } },
        { 0.12, [] (StereoFilter& f) { f.setBypassed (true); } },
        { 0.13, [] (StereoFilter& f) { f.setBypassed (false); } },
        { 0.14, [] (StereoFilter& f) { f.setSmoothing (false); } },
        { 0.15, [] (StereoFilter& f) { f.setQModulation (0.5f, 0.25f); } },
        { 0.16, [] (StereoFilter& f) { f.setFrequency (30000.0f, 12.0f); } },
        { 0.18, [] (StereoFilter& f) { f.setSmoothing (true); } },
        { 0.19, [] (StereoFilter& f) { f.setFrequencyModulation (0.0f, 0.0f); } },
        { 0.20, [] (StereoFilter& f) { f.setGain (1.0f, 1.0f); } },
        { 0.22, [] (StereoFilter& f) { f.setQ (0.005f, 12.0f); } },
        { 0.24, [] (StereoFilter& f) { f.setGain (8.0f, 0.0f); } },
        { 0.26, [] (StereoFilter& f) { f.setFrequency (60.0f, 9000.0f); } },
        { 0.28, [] (StereoFilter& f) { f.updateCoefficients(); } },
    };
    return steps;
}

// Runs one filter type through the table of steps. The starting values are set before prepare, so
// the filter is prepared with them already in place, and the later ones arrive while it runs.
juce::AudioBuffer<double> renderStereoFilter (int type, const Run& run, int channels)
{
    StereoFilter filter (type);
    filter.setFrequency (700.0f, 1300.0f);
    filter.setQ (0.9f, 1.7f);
    filter.setGain (2.0f, 0.5f);
    filter.prepare ({ run.sampleRate, (juce::uint32) largest (run.blocks), (juce::uint32) channels });

    auto signal = testSignal (run.sampleRate, channels, classSeconds);
    size_t nextStep = 0;

    renderInBlocks (
        signal, run.blocks,
        [&] (int, int start)
        {
            const auto& steps = filterSteps();
            while (nextStep < steps.size() && steps[nextStep].atSeconds * run.sampleRate <= start)
                steps[nextStep++].apply (filter);
        },
        [&] (juce::AudioBuffer<double>& block) { filter.process (block); });

    return signal;
}

// Filters of every kind in series: second-order ones that run together, a first-order one and a
// band filter between them, and one that starts out transparent.
juce::AudioBuffer<double> renderFilterSeries (const Run& run, int channels)
{
    StereoFilter first (StereoFilter::peak), second (StereoFilter::lowShelf), third (StereoFilter::bandEq),
        fourth (StereoFilter::highPass), fifth (StereoFilter::firstOrderLowPass), sixth (StereoFilter::peak),
        seventh (StereoFilter::bandPass);
    // The order of this list is the processing order, and also decides which filter receives which
    // step below. It holds pointers to the locals above, so it must not leave this function.
    const std::initializer_list<StereoFilter*> series { &first, &second, &third,  &fourth,
                                                        &fifth, &sixth,  &seventh };

    first.setGain (1.0f, 1.0f);
    second.setGain (0.5f, 1.5f);
    third.setGain (3.0f, 0.3f);
    fourth.setFrequency (40.0f, 80.0f);
    fifth.setFrequency (9000.0f, 5000.0f);
    sixth.setFrequency (3000.0f, 200.0f);
    sixth.setQ (4.0f, 0.3f);
    seventh.setFrequency (1500.0f, 700.0f);
    for (auto* f : series)
        f->prepare ({ run.sampleRate, (juce::uint32) largest (run.blocks), (juce::uint32) channels });

    auto signal = testSignal (run.sampleRate, channels, classSeconds);
    size_t nextStep = 0;

    renderInBlocks (
        signal, run.blocks,
        [&] (int, int start)
        {
            // Steps go round the seven filters, so step index 7 reaches the first one again.
            // Turning bypass on is index 5 and turning it off index 6, which go to the sixth and
            // the seventh filter: the sixth stays bypassed to the end. Adding or removing a step
            // shifts this pairing for all later ones.
            const auto& steps = filterSteps();
            while (nextStep < steps.size() && steps[nextStep].atSeconds * run.sampleRate <= start)
            {
                // Each step moves a different member of the series.
                steps[nextStep].apply (*series.begin()[nextStep % series.size()]);
                ++nextStep;
            }
        },
        [&] (juce::AudioBuffer<double>& block) { StereoFilter::processInSeries (series, block); });

    return signal;
}

// Sweeps the amount of a tone section over one sine period, with the curve and the spread fixed
// for the whole render. The offsets are set before prepare, and update runs before each block,
// after the new amount.
juce::AudioBuffer<double> renderToneSection (const Run& run, float curveIndex, float spread, int channels = 2)
{
    ToneSection tone;
    tone.setBaseFrequency (1800.0f);
    tone.setFrequencyOffset (-200.0f);
    tone.setCurveIndex (curveIndex);
    tone.setQOffset (0.17f);
    tone.setGainOffset (0.5f);
    tone.prepare ({ run.sampleRate, (juce::uint32) largest (run.blocks), (juce::uint32) channels });

    auto signal = testSignal (run.sampleRate, channels, classSeconds);
    const auto length = signal.getNumSamples();

    renderInBlocks (
        signal, run.blocks,
        [&] (int, int start)
        {
            // The amount sweeps from the deepest cut to the highest boost and back.
            const auto phase = (float) start / (float) length;
            // Starts at -0.5, peaks at 11.5 after a quarter of the signal and reaches -12.5 after
            // three quarters, which the limit below raises to -12.
            const auto amount = 12.0f * std::sin (juce::MathConstants<float>::twoPi * phase) - 0.5f;
            tone.setAmount (juce::jlimit (-12.0f, 12.0f, amount));
            // A spread of 0.15 passes 0.15 and 0.3, while a spread of zero passes 0 and -1.
            tone.update (spread, spread > 0.0f ? 2.0f * spread : -1.0f);
        },
        [&] (juce::AudioBuffer<double>& block) { tone.process (block); });

    return signal;
}

// Sweeps frequency and gain of the band filter together. Unlike the other filter renders, it calls
// prepare before the setters. The setters are followed by an explicit updateCoefficients, both
// here and before each block.
juce::AudioBuffer<double> renderBandEqFilter (const Run& run)
{
    BandEqFilter band;
    band.prepare ({ run.sampleRate, (juce::uint32) largest (run.blocks), 2 });
    band.setFrequency (1000.0);
    band.setBandwidth (0.7);
    band.setGain (2.5);
    band.updateCoefficients();

    auto signal = testSignal (run.sampleRate, 2, classSeconds);
    const auto length = signal.getNumSamples();

    renderInBlocks (
        signal, run.blocks,
        [&] (int, int start)
        {
            const auto phase = (double) start / length;
            // Moves linearly over the range the filter itself reports. Phase is taken at the
            // block's start and so stays below 1: the sweep comes close to the highest frequency
            // without reaching it.
            band.setFrequency (band.getLowestFrequency() +
                               phase * (band.getHighestFrequency() - band.getLowestFrequency()));
            // Runs from -18 dB towards +12 dB; halfway, at -3 dB, the factor is about 0.71.
            band.setGain (gainOf (-18.0 + 30.0 * phase));
            band.updateCoefficients();
        },
        [&] (juce::AudioBuffer<double>& block)
        {
            // The AudioBlock refers to the buffer's memory and the replacing context uses it for
            // input and output, so the result lands in the signal.
            juce::dsp::AudioBlock<double> audio (block);
            band.process (juce::dsp::ProcessContextReplacing<double> (audio));
        });

    return signal;
}

// Orders the filter never designs, straight through the section.
juce::AudioBuffer<double> renderIirSection (const Run& run)
{
    IirSection third, fifth;
    // Butterworth low passes at a quarter of the rate, a0 not 1.
    third.setCoefficients (std::array<double, 8> { 0.25, 0.75, 0.75, 0.25, 1.5, 0.0, 0.5, 0.0 });
    // Six numerator coefficients, then six for the denominator. Both halves sum to about 1.68916,
    // so a constant input passes with a gain of 1; the third-order set does the same with sums of
    // 2.
    fifth.setCoefficients (std::array<double, 12> { 0.0527864045, 0.263932022, 0.527864045, 0.527864045,
                                                    0.263932022, 0.0527864045, 1.0, 0.0, 0.633436854, 0.0,
                                                    0.0557280900, 0.0 });

    auto signal = testSignal (run.sampleRate, 2, classSeconds);

    renderInBlocks (
        signal, run.blocks, [] (int, int) {},
        [&] (juce::AudioBuffer<double>& block)
        {
            // Each channel has its own section, which keeps their histories apart and lets one
            // render cover both orders. The signal must have two channels.
            third.process (block.getWritePointer (0), block.getNumSamples());
            fifth.process (block.getWritePointer (1), block.getNumSamples());
        });

    return signal;
}

//==================================================================================================
// The dynamics: bands whose gain computers cross their knees both ways, compressors of both
// detector types on one to three channels, and drive stages whose drive ramps and curve change.
juce::AudioBuffer<double> renderBand (const Run& run, int channels)
{
    auto signal = testSignal (run.sampleRate, channels, classSeconds);
    SubProcessor band;
    // Pairs of parameter index and value, applied before prepare; the two rows of changes further
    // down override some of them while the band runs.
    const std::pair<int, float> initial[] = { { 1, 1200.0f }, { 2, 1.4f },     { 3, 3.0f },   { 4, 1.0f },
                                              { 5, -30.0f },  { 6, 4.0f },     { 7, 60.0f },  { 8, 3.0f },
                                              { 9, 8.0f },    { 10, 9000.0f }, { 11, 120.0f } };
    for (const auto& [index, value] : initial)
        band.setParameter (index, value);
    band.prepare ({ run.sampleRate, (juce::uint32) largest (run.blocks), (juce::uint32) channels });

    juce::AudioBuffer<double> key (channels, largest (run.blocks));
    renderInBlocks (
        signal, run.blocks,
        [&, step = 0] (int, int start) mutable
        {
            const std::pair<int, float> changes[][4] = {
                { { 5, -14.0f }, { 9, 0.0f }, { 8, 1.6f }, { 3, -2.0f } },
                { { 4, 0.0f }, { 8, 0.7f }, { 5, -90.0f }, { 9, 20.0f } },
            };
            // One time per row of changes. The loop's bound of 2 has to match both arrays. Its
            // counter lives in the closure, which renderInBlocks takes by reference, so it carries
            // over from block to block and a row is applied once.
            const double times[] = { 0.1, 0.2 };
            for (; step < 2 && start / run.sampleRate >= times[step]; ++step)
                for (const auto& [index, value] : changes[step])
                    band.setParameter (index, value);
        },
        [&] (juce::AudioBuffer<double>& block)
        {
            // The last argument avoids reallocation: the key was allocated for the largest block,
            // so shorter ones reuse that memory. Its size still has to follow the block's.
            key.setSize (block.getNumChannels(), block.getNumSamples(), false, false, true);
            // The key is a copy of the input, so it keeps the unprocessed samples even as the band
            // writes into the block.
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                key.copyFrom (ch, 0, block, ch, 0, block.getNumSamples());
            band.process (block, key);
        });

    return signal;
}

// Runs the compressor through four timed changes of its public members. The detector type is set
// first, before prepare. At the end the last sample of channel 0 is overwritten with the
// compressor's last gain, so that sample of the render is not audio.
juce::AudioBuffer<double> renderCompressor (const Run& run, int channels, int levelType)
{
    auto signal = testSignal (run.sampleRate, channels, classSeconds);
    MCompressor compressor;
    compressor.ballistics.levelType = levelType;
    compressor.thresholdDb = -20.0;
    compressor.ratio = 4.0;
    compressor.attackMs = 2.0;
    compressor.releaseMs = 120.0;
    compressor.prepare ({ run.sampleRate, (juce::uint32) largest (run.blocks), (juce::uint32) channels });

    auto step = 0;
    renderInBlocks (
        signal, run.blocks,
        [&] (int, int start)
        {
            const double times[] = { 0.1, 0.15, 0.2, 0.25 };
            while (step < 4 && start / run.sampleRate >= times[step])
            {
                // The counter moves on as the case is chosen, so the step at 0.1 s runs case 0 and
                // the one at 0.25 s, with the counter at 3, falls to default. A fifth time would
                // need a higher bound in the loop and a case of its own.
                switch (step++)
                {
                    case 0:
                        compressor.thresholdDb = -40.0;
                        compressor.ratio = 1000.0;
                        compressor.attackMs = 0.0;
                        break;
                    case 1:
                        compressor.thresholdDb = -250.0;
                        break;
                    case 2:
                        compressor.thresholdDb = -6.0;
                        compressor.ratio = 0.5;
                        break;
                    default:
                        compressor.thresholdDb = -1.0;
                        compressor.ratio = 4.0;
                        compressor.releaseMs = 20.0;
                        break;
                }
                // Called once per step and still before the block is processed, since the members
                // above are assigned directly and not through setters.
                compressor.update();
            }
        },
        [&] (juce::AudioBuffer<double>& block)
        {
            juce::dsp::AudioBlock<double> audio (block);
            compressor.process (juce::dsp::ProcessContextReplacing<double> (audio));
        });

    // The last gain too, as the engine reads it.
    signal.setSample (0, signal.getNumSamples() - 1, (double) compressor.getLastGain());
    return signal;
}

// A drive pair and a single stage taking stereo in turns, as the processor's stages run them.
juce::AudioBuffer<double> renderDrive (const Run& run)
{
    auto signal = testSignal (run.sampleRate, 2, classSeconds);
    // Doubles the signal, so the loudest tones come close to 2.8 and push the stages well beyond
    // full scale.
    signal.applyGain (2.0);
    // Both stages are constructed from this context, so it is declared first, which also makes it
    // the last to be destroyed, and it gets its sample rate before they are built.
    stk::DSPContext context;
    context.setSampleRate (run.sampleRate);
    DriveStagePair pair (context);
    K_726 fold (context);
    const juce::dsp::ProcessSpec setup { run.sampleRate, (juce::uint32) largest (run.blocks), 2 };
    pair.prepare (setup);
    fold.prepare (setup);
    fold.setDcCutoff (3.0f);
    fold.setMode (1);

    renderInBlocks (
        signal, run.blocks,
        [&] (int, int start)
        {
            const auto t = start / run.sampleRate;
            // The drive holds 0.7 until 0.05 s, 1.6 until 0.12 s, 0 until 0.2 s and then 1.3, read
            // at the block's start. It is set again before each block, even when unchanged.
            pair.setDrive (t < 0.05 ? 0.7f : t < 0.12 ? 1.6f : t < 0.2 ? 0.0f : 1.3f);
            fold.setDrive (t < 0.08 ? 0.3f : t < 0.16 ? 1.0f : 0.6f);
            if (t >= 0.22)
                fold.setMode (0);
        },
        [&] (juce::AudioBuffer<double>& block)
        {
            // The two run in series: the single stage takes what the pair has just written into
            // the block. Both channel pointers are needed, so this render is fixed to stereo.
            pair.process (block);
            fold.processInterleaved (block.getWritePointer (0), block.getWritePointer (1),
                                     block.getNumSamples());
        });

    return signal;
}

// The engine with its defaults, or with every stage the defaults leave out, keyed, driven and
// drifting along the render's own clock.
juce::AudioBuffer<double> renderEngine (const Run& run, bool everything, int channels)
{
    auto signal = testSignal (run.sampleRate, channels, classSeconds);
    EngineBlock engine;
    engine.setRandomSeed (17);
    juce::uint32 renderMs = 50000;
    engine.setClock ([&renderMs] { return renderMs; });
    // The seed and the clock are already in place here, so a reset that draws numbers or reads the
    // time would use the render's own.
    engine.reset();
    engine.prepare ({ run.sampleRate, (juce::uint32) largest (run.blocks), (juce::uint32) channels });

    // These pairs of parameter index and value are applied once, after prepare and before the
    // first block; without them the engine keeps its defaults.
    if (everything)
        for (const auto& [index, value] : std::vector<std::pair<int, float>> {
                 { 1, 9.0f },   { 2, 9.0f },   { 22, 1.0f }, { 23, 2.0f }, { 24, 1.0f },
                 { 45, 1.0f },  { 25, 0.5f },  { 30, 2.0f }, { 33, 1.0f }, { 47, 1.0f },
                 { 48, 1.0f },  { 49, -3.0f }, { 20, 1.0f }, { 14, 0.0f }, { 7, -20.0f },
                 { 34, -3.0f }, { 35, 0.3f },  { 39, 1.0f }, { 40, 0.0f }, { 3, 0.2f } })
            engine.setParameter (index, value);

    renderInBlocks (
        signal, run.blocks,
        [&] (int, int start) { renderMs = 50000 + (juce::uint32) (1000.0 * start / run.sampleRate); },
        [&] (juce::AudioBuffer<double>& block) { engine.process (block); });

    return signal;
}

// Builds the list of single-class renders: 19 for each of the five runs, then a few variants in
// channel count, curve and detector at one run. The names must be unique, since each one leads to
// its own reference file.
std::vector<Case> classCases()
{
    std::vector<Case> all;
    // Indexed by the filter's type number, so the order must follow the type constants and the
    // loop below must end at the last entry.
    const char* typeNames[] = {
        "FirstOrderLowPass", "LowPass", "FirstOrderHighPass", "HighPass",  "Peak",
        "BandPass",          "BandEq",  "LowShelf",           "HighShelf", "Unknown"
    };

    for (const auto& run : classRuns())
    {
        // The closures run long after this loop has ended, so they copy the type and the run
        // instead of referring to them.
        for (int type = 0; type <= 9; ++type)
            all.push_back ({ std::string ("StereoFilter_") + typeNames[type] + "_" + runName (run),
                             [type, run] { return renderStereoFilter (type, run, 2); } });

        all.push_back (
            { "ToneSection_" + runName (run), [run] { return renderToneSection (run, 1.0f, 0.0f); } });
        all.push_back (
            { "StereoFilter_Series_" + runName (run), [run] { return renderFilterSeries (run, 2); } });
        all.push_back ({ "BandEqFilter_" + runName (run), [run] { return renderBandEqFilter (run); } });
        all.push_back ({ "IirSection_" + runName (run), [run] { return renderIirSection (run); } });
        all.push_back ({ "SubProcessor_" + runName (run), [run] { return renderBand (run, 2); } });
        all.push_back ({ "MCompressor_Peak_" + runName (run),
                         [run] { return renderCompressor (run, 2, MBallisticsFilter::peakLevel); } });
        all.push_back ({ "DriveStages_" + runName (run), [run] { return renderDrive (run); } });
        all.push_back (
            { "EngineBlock_Defaults_" + runName (run), [run] { return renderEngine (run, false, 2); } });
        all.push_back (
            { "EngineBlock_Everything_" + runName (run), [run] { return renderEngine (run, true, 2); } });
    }

    const auto& some = classRuns()[2];
    all.push_back (
        { "StereoFilter_Peak_Mono", [some] { return renderStereoFilter (StereoFilter::peak, some, 1); } });
    all.push_back ({ "StereoFilter_LowShelf_ThreeChannels",
                     [some] { return renderStereoFilter (StereoFilter::lowShelf, some, 3); } });
    all.push_back ({ "ToneSection_Spread_Curve2", [some] { return renderToneSection (some, 2.0f, 0.15f); } });
    all.push_back ({ "ToneSection_Curve0", [some] { return renderToneSection (some, 0.0f, 0.0f); } });
    all.push_back ({ "SubProcessor_Mono", [some] { return renderBand (some, 1); } });
    all.push_back ({ "MCompressor_Rms_Mono",
                     [some] { return renderCompressor (some, 1, MBallisticsFilter::rmsLevel); } });
    all.push_back ({ "MCompressor_Rms_ThreeChannels",
                     [some] { return renderCompressor (some, 3, MBallisticsFilter::rmsLevel); } });
    all.push_back (
        { "ToneSection_ThreeChannels", [some] { return renderToneSection (some, 1.0f, 0.0f, 3); } });
    all.push_back ({ "StereoFilter_Series_Mono", [some] { return renderFilterSeries (some, 1); } });
    all.push_back ({ "StereoFilter_Series_ThreeChannels", [some] { return renderFilterSeries (some, 3); } });
    all.push_back ({ "EngineBlock_Everything_Mono", [some] { return renderEngine (some, true, 1); } });

    return all;
}
} // namespace

// Puts the class cases before those of the processor, whose names get a prefix. The closures must
// copy c, because the vector it comes from is a temporary that is gone once the loop ends.
std::vector<Case> cases()
{
    auto all = classCases();

    for (const auto& c : processorCases())
        all.push_back ({ "Processor_" + c.name, [c] { return renderProcessor (c); } });

    return all;
}

//==================================================================================================
namespace
{
// Opens each file. A file that starts with any other number reads as an empty render, so changing
// this value makes all earlier files unreadable.
constexpr int formatTag = 0x4b353341; // "K53A"
}

// The case name is used as the file name as it stands, so it may hold just characters that are
// valid there.
juce::File referenceFile (const juce::File& folder, const std::string& caseName)
{
    return folder.getChildFile (juce::String (caseName) + ".render");
}

bool writeRender (const juce::File& file, const juce::AudioBuffer<double>& render)
{
    // A FileOutputStream on an existing file starts at its end, so without this the new render
    // would be appended to the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    out.writeInt (formatTag);
    out.writeInt (render.getNumChannels());
    out.writeInt (render.getNumSamples());
    // Samples are stored one whole channel after another, and readRender has to loop in the same
    // order. The doubles are written in binary, so they read back exactly, with no rounding
    // through text.
    for (int ch = 0; ch < render.getNumChannels(); ++ch)
        for (int i = 0; i < render.getNumSamples(); ++i)
            out.writeDouble (render.getSample (ch, i));

    // The stream buffers its writes, so an error such as a full disk may not show until the flush;
    // the status is read after it.
    out.flush();
    return out.getStatus().wasOk();
}

// Gives the stored render, or a buffer without channels or samples when the file cannot be opened,
// has another tag or does not have the expected size. Callers must check for that empty buffer.
juce::AudioBuffer<double> readRender (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk() || in.readInt() != formatTag)
        return {};

    const auto channels = in.readInt();
    const auto samples = in.readInt();
    // The header is three ints, 12 bytes, and a sample takes 8: two channels of 14400 samples need
    // 230412 bytes. A file cut short or with extra bytes is refused before anything is allocated.
    // The cast makes the product 64-bit, as large counts would overflow an int.
    if (channels <= 0 || samples <= 0 || in.getTotalLength() != 12 + (juce::int64) channels * samples * 8)
        return {};

    juce::AudioBuffer<double> render (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            render.setSample (ch, i, in.readDouble());

    return render;
}
} // namespace accuracy
