#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

// The measurements of the benchmark, on any juce::AudioProcessor: the plug-in's own processor or
// an instance of the built bundle in a host. Shared by k530-bench and k530-host so that both
// measure the same way.
namespace bench
{
struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> parameters; // identifier, text as typed
    // Run the default tape path for a second before the parameters are set: stages that the
    // tape model switched on then stay on.
    bool afterTapePath = false;
};

inline const std::vector<Setting>& settings()
{
    // "heavy" switches on every section that costs something, as each one is built.
    static const std::vector<Setting> all = {
        { "default", {} },
        { "THRU", { { "cv_k530_tapemode_sldr", "THRU" } } },
        { "THRU+", { { "cv_k530_tapemode_sldr", "THRU" } }, true },
        { "DLY", { { "cv_k530_deciactv_btn", "ON" }, { "cv_k530_decifb_sldr", "50" } } },
        { "heavy", { { "cv_k530_lofi_btn", "ON" },         { "cv_k530_lofirange_sldr", "-4" },
                     { "cv_k530_hiss_sldr", "60" },        { "cv_k530_deciactv_btn", "ON" },
                     { "cv_k530_decifb_sldr", "50" },      { "cv_k530_wfactv_btn", "ON" },
                     { "cv_k530_modmode_sldr", "Fast" },   { "cv_k530_wowperc_sldr", "60" },
                     { "cv_k530_flutterperc_sldr", "60" }, { "cv_k530_shelfPos_btn", "ON" },
                     { "cv_k530_lsactv_btn", "ON" },       { "cv_k530_lsgain_sldr", "3" },
                     { "cv_k530_hsactv_btn", "ON" },       { "cv_k530_hsgain_sldr", "3" },
                     { "cv_k530_lowbiasactv_btn", "ON" },  { "cv_k530_lowbias_sldr", "4" },
                     { "cv_k530_highbiasactv_btn", "ON" }, { "cv_k530_highbias_sldr", "4" },
                     { "cv_k530_widener_sldr", "2" },      { "cv_k530_pol_btn", "ON" } } },
    };
    return all;
}

struct Case
{
    const Setting* setting;
    double sampleRate;
    int blockSize;
    bool doublePrecision;
};

// K530_BENCH_ONLY (a setting's name) narrows the run to one setting, for profiling.
inline std::vector<Case> cases()
{
    const auto* only = std::getenv ("K530_BENCH_ONLY");
    std::vector<Case> all;
    for (const auto& setting : settings())
        for (const auto rate : { 44100.0, 48000.0, 96000.0 })
            for (const auto block : { 32, 512 })
                for (const auto doublePrecision : { false, true })
                    if (only == nullptr || juce::String (only) == setting.name)
                        all.push_back ({ &setting, rate, block, doublePrecision });
    return all;
}

struct Speed
{
    double realTimeFactor = 0.0; // seconds of audio per second of one core
    double nanosecondsPerSample = 0.0;
    double seconds = 0.0; // measured time
};

// Called with true just before the timed blocks and with false just after them.
using MeasuringHook = std::function<void (bool measuring)>;

using Clock = std::chrono::steady_clock;

inline double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Finds a parameter by identifier and sets it from text.
using ParameterSetter = std::function<void (const char* identifier, const char* text)>;

template<typename Sample>
Speed measureProcessing (juce::AudioProcessor& processor, const Case& c, const ParameterSetter& set,
                         const MeasuringHook& hook = {})
{
    processor.setProcessingPrecision (c.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                        : juce::AudioProcessor::singlePrecision);
    // Offline, so that a change of tape model applies at once instead of after its fade.
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (c.sampleRate, c.blockSize);
    processor.prepareToPlay (c.sampleRate, c.blockSize);
    if (! c.setting->afterTapePath)
        for (const auto& [identifier, text] : c.setting->parameters)
            set (identifier, text);

    juce::Random random (1);
    juce::AudioBuffer<Sample> noise (2, c.blockSize * 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, Sample (random.nextFloat() - 0.5f));

    juce::AudioBuffer<Sample> block (2, c.blockSize);
    juce::MidiBuffer midi;
    auto offset = 0;

    const auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, noise, ch, offset, c.blockSize);
            offset = (offset + c.blockSize) % noise.getNumSamples();
            processor.processBlock (block, midi);
        }
    };

    // A second of audio to settle, then whole batches until enough time has passed.
    runBlocks ((int) (c.sampleRate / c.blockSize));
    if (c.setting->afterTapePath)
    {
        for (const auto& [identifier, text] : c.setting->parameters)
            set (identifier, text);
        runBlocks ((int) (c.sampleRate / c.blockSize));
    }

    if (hook)
        hook (true);
    const auto start = Clock::now();
    long long samples = 0;
    const auto batch = juce::jmax (1, (int) (c.sampleRate * 0.25) / c.blockSize);
    while (secondsSince (start) < 0.4)
    {
        runBlocks (batch);
        samples += (long long) batch * c.blockSize;
    }
    const auto seconds = secondsSince (start);
    if (hook)
        hook (false);

    processor.releaseResources();
    return { ((double) samples / c.sampleRate) / seconds, seconds * 1.0e9 / (double) samples, seconds };
}

inline Speed measure (juce::AudioProcessor& processor, const Case& c, const ParameterSetter& set)
{
    return c.doublePrecision ? measureProcessing<double> (processor, c, set)
                             : measureProcessing<float> (processor, c, set);
}

// Resident memory of this process in bytes.
inline long long residentBytes()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    juce::StringArray fields;
    fields.addTokens (statm, " ", {});
    return fields[1].getLargeIntValue() * (long long) ::sysconf (_SC_PAGESIZE);
}

struct InstanceCost
{
    double constructionMs = 0.0, prepareMs = 0.0, bytesPerInstance = 0.0;
};

// Builds and prepares 16 instances and keeps them while the resident growth is read.
template<typename Create>
InstanceCost measureInstances (Create&& create)
{
    constexpr int count = 16;
    std::vector<std::unique_ptr<juce::AudioProcessor>> instances;
    InstanceCost cost;

    const auto before = residentBytes();
    for (int i = 0; i < count; ++i)
    {
        auto start = Clock::now();
        instances.push_back (create());
        cost.constructionMs += secondsSince (start) * 1000.0 / count;

        start = Clock::now();
        instances.back()->setRateAndBufferSizeDetails (48000.0, 512);
        instances.back()->prepareToPlay (48000.0, 512);
        cost.prepareMs += secondsSince (start) * 1000.0 / count;
    }
    cost.bytesPerInstance = (double) (residentBytes() - before) / count;
    return cost;
}

inline juce::String caseName (const Case& c)
{
    return juce::String (c.setting->name).paddedRight (' ', 8) +
           juce::String (c.sampleRate / 1000.0, 1).paddedLeft (' ', 6) +
           juce::String (c.blockSize).paddedLeft (' ', 7) + "  " + (c.doublePrecision ? "double" : "float ");
}
} // namespace bench
