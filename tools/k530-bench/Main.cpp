// Speed and memory of the plug-in: its own processor measured directly, and the built bundle
// measured through JUCE's VST3 hosting (by k530-host, which loads it as a host does), side by
// side in one table. Run it from a Release build: ./build.sh --bench

#include "BenchmarkLoop.h"
#include "dsp/EngineBlock.h"
#include "gui/PictureStore.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>

#if K530_BENCH_X11
#include <X11/Xlib.h>
#endif

namespace
{
juce::String format (double value, int decimals, int width)
{
    return juce::String (value, decimals).paddedLeft (' ', width);
}

// k530-host prints one tab-separated line per measurement.
std::map<juce::String, juce::StringArray> measureThroughBundle (const juce::String& hostExecutable,
                                                                const juce::File& bundle)
{
    std::map<juce::String, juce::StringArray> rows;
    juce::ChildProcess host;

    if (! bundle.exists() || ! host.start ({ hostExecutable, "bench", bundle.getFullPathName() }))
        return rows;

    juce::StringArray lines;
    lines.addLines (host.readAllProcessOutput());
    host.waitForProcessToFinish (600000);

    for (const auto& line : lines)
    {
        juce::StringArray fields;
        fields.addTokens (line, "\t", {});
        if (fields.size() >= 3)
            rows[fields[0]] = fields;
    }
    return rows;
}
// Where the time of the default tape path goes, stage by stage: the processor directly at
// 48 kHz, 512-sample blocks, double precision.
void printStageTable()
{
    static const bench::Case c { &bench::settings().front(), 48000.0, 512, true };
    PluginProcessor processor;
    StageTimes times;

    const auto speed = bench::measureProcessing<double> (
        processor, c, [] (const char*, const char*) {},
        [&] (bool measuring) { processor.setStageTimes (measuring ? &times : nullptr); });

    std::cout << "\nstages of the default tape path, direct, 48 kHz, 512-sample blocks, double precision\n"
              << "stage                    ns/sample   share\n"
              << "------------------------------------------\n";

    auto timed = 0.0;
    const auto row = [&] (const juce::String& name, double seconds)
    {
        const auto ns = seconds / speed.seconds * speed.nanosecondsPerSample;
        std::cout << name.paddedRight (' ', 22) << format (ns, 1, 11)
                  << format (100.0 * seconds / speed.seconds, 1, 7) << " %\n";
    };

    for (int stage = 0; stage < StageTimes::numStages; ++stage)
    {
        timed += times.seconds[(size_t) stage];
        if (times.seconds[(size_t) stage] > 0.0)
            row (StageTimes::names[stage], times.seconds[(size_t) stage]);
    }

    row ("the rest", speed.seconds - timed);
    row ("all", speed.seconds);
}

// The tape engine alone with its defaults, as the tape path runs it: stereo noise in 512-sample
// blocks, double precision, best of three runs.
void printEngineRows()
{
    std::cout << "\nEngineBlock::process alone, defaults, stereo, 512-sample blocks\n"
              << "kHz     ns/sample        RTF\n"
              << "----------------------------\n";

    for (const auto rate : { 48000.0, 192000.0 })
    {
        constexpr int block = 512;
        EngineBlock engine;
        engine.setRandomSeed (1);
        engine.reset();
        engine.prepare ({ rate, (juce::uint32) block, 2 });

        juce::Random random (1);
        juce::AudioBuffer<double> noise (2, block * 64), work (2, block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (ch, i, random.nextDouble() - 0.5);

        auto offset = 0;
        const auto runBlocks = [&] (int count)
        {
            for (int b = 0; b < count; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    work.copyFrom (ch, 0, noise, ch, offset, block);
                offset = (offset + block) % noise.getNumSamples();
                engine.process (work);
            }
        };

        runBlocks ((int) (rate / block));
        auto best = 1.0e30;
        for (int run = 0; run < 3; ++run)
        {
            const auto count = (int) (rate * 0.3) / block;
            const auto start = bench::Clock::now();
            runBlocks (count);
            best = std::min (best, bench::secondsSince (start) * 1.0e9 / ((double) count * block));
        }

        std::cout << format (rate / 1000.0, 1, 5) << format (best, 1, 14)
                  << format (1.0e9 / (best * rate), 1, 11) << "\n";
    }
}

// The editor's cost, off screen: the first open in a process (which decodes the pictures and
// loads the fonts), a reopen right after the first editor closed, and that editor resized to 1.5
// times the design size. Each open includes one full paint, as for the first frame on screen; the
// resize paints, waits for the editor to settle at the new size and paints again. Memory is
// the peak resident size the process reached, over what it held before the first open, so
// transients count. No window: a bare X server (xvfb-run) raises errors that would end the
// program, and the window's own cost is the host's.
struct EditorCost
{
    double openMs = 0.0, reopenMs = 0.0, resizedPaintMs = 0.0;
    double openPeakMiB = 0.0, openResidentMiB = 0.0, reopenPeakMiB = 0.0, resizedPeakMiB = 0.0,
           resizedResidentMiB = 0.0;
};

// The kernel's high-water mark of this process's resident set, which resetPeakResident() brings
// down to what is resident now.
long long peakResidentBytes()
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("VmHWM:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() * 1024;
    return 0;
}

// Written in place: the framework's file writers go through a temporary file, which procfs refuses.
void resetPeakResident()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

double mebibytes (long long bytes)
{
    return (double) bytes / (1024.0 * 1024.0);
}

// The canvas is made before anything is measured, as a window's backing store would be: what the
// figures show is the editor's own.
void paintOffScreen (juce::Component& editor, juce::Image& canvas)
{
    juce::Graphics g (canvas);
    g.reduceClipRegion (editor.getLocalBounds());
    editor.paintEntireComponent (g, true);
}

EditorCost measureEditor()
{
    EditorCost cost;
    PluginProcessor processor;
    auto* messages = juce::MessageManager::getInstance();
    juce::Image canvas (juce::Image::ARGB, 1176, 945, false);
    canvas.clear (canvas.getBounds(), juce::Colours::black);

    ::malloc_trim (0);
    const auto residentBefore = bench::residentBytes();
    resetPeakResident();

    const auto open = [&processor, &canvas] (double& ms)
    {
        const auto start = bench::Clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        paintOffScreen (*editor, canvas);
        ms = bench::secondsSince (start) * 1000.0;
        return editor;
    };

    auto editor = open (cost.openMs);
    cost.openPeakMiB = mebibytes (peakResidentBytes() - residentBefore);
    cost.openResidentMiB = mebibytes (bench::residentBytes() - residentBefore);

    editor.reset();
    const auto residentBeforeReopen = bench::residentBytes();
    resetPeakResident();
    editor = open (cost.reopenMs);
    cost.reopenPeakMiB = mebibytes (peakResidentBytes() - residentBeforeReopen);

    resetPeakResident();
    const auto start = bench::Clock::now();
    editor->setSize (1176, 945);
    paintOffScreen (*editor, canvas);
    cost.resizedPaintMs = bench::secondsSince (start) * 1000.0;
    // The size settles, and the pictures for it are built in the background.
    for (int wait = 0; wait < 100 && PictureStore::getInstance()->getNumSetsWaiting() > 0; ++wait)
        messages->runDispatchLoopUntil (50);
    paintOffScreen (*editor, canvas);
    cost.resizedPeakMiB = mebibytes (peakResidentBytes() - residentBefore);
    cost.resizedResidentMiB = mebibytes (bench::residentBytes() - residentBefore);
    return cost;
}

void printEditorCost (const EditorCost& cost)
{
    std::cout << "\neditor off screen, memory over the process without an editor\n"
              << "first open at 784 x 630: open and first paint (ms)   " << format (cost.openMs, 2, 10)
              << "\n                         peak resident added (MiB)   " << format (cost.openPeakMiB, 1, 10)
              << "\n                         resident added (MiB)        "
              << format (cost.openResidentMiB, 1, 10)
              << "\nreopen at 784 x 630:     open and first paint (ms)   " << format (cost.reopenMs, 2, 10)
              << "\n                         peak resident added (MiB)   "
              << format (cost.reopenPeakMiB, 1, 10)
              << "\nresized to 1176 x 945:   first paint (ms)            "
              << format (cost.resizedPaintMs, 2, 10)
              << "\n                         peak resident added (MiB)   "
              << format (cost.resizedPeakMiB, 1, 10)
              << "\n                         resident added (MiB)        "
              << format (cost.resizedResidentMiB, 1, 10) << "\n";
}

// The message thread's share of one core with one editor on screen, while the host plays (the
// reels turn) and while it is stopped; the reels' share is the difference within one run. The
// median of three runs. Needs a display; painting is the framework's software renderer on the
// message thread, the X server's own work is not counted.
struct EditorLoad
{
    bool measured = false;
    double playingPercent = 0.0, stoppedPercent = 0.0, reelsPercent = 0.0;
};

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

EditorLoad measureEditorLoad()
{
    EditorLoad load;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return load;

#if K530_BENCH_X11
    // A bare X server raises errors that Xlib's default handler turns into an exit.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
#endif

    PluginProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (2000); // the first paint and the pictures' decoding

    const auto share = [&] (bool playing)
    {
        processor.hostIsPlaying = playing;
        messages->runDispatchLoopUntil (1000); // past the spin-up or spin-down
        const auto cpuBefore = threadCpuSeconds();
        const auto start = bench::Clock::now();
        messages->runDispatchLoopUntil (3000);
        return 100.0 * (threadCpuSeconds() - cpuBefore) / bench::secondsSince (start);
    };

    std::vector<double> playing, stopped, reels;
    for (int run = 0; run < 3; ++run)
    {
        playing.push_back (share (true));
        stopped.push_back (share (false));
        reels.push_back (playing.back() - stopped.back());
    }

    load.playingPercent = median (playing);
    load.stoppedPercent = median (stopped);
    load.reelsPercent = median (reels);
    load.measured = true;

    editor->setVisible (false);
    editor->removeFromDesktop();
    return load;
}

void printEditorLoad (const EditorLoad& load)
{
    if (! load.measured)
    {
        std::cout << "\n(no editor load figures: no display; run under X or xvfb-run)\n";
        return;
    }

    std::cout << "\none open editor at 784 x 630 on screen   message thread, % of one core, median of 3\n"
              << "host playing (reels turning)            " << format (load.playingPercent, 1, 8)
              << "\nhost stopped                            " << format (load.stoppedPercent, 1, 8)
              << "\nthe reels (playing minus stopped)       " << format (load.reelsPercent, 1, 8) << "\n";
}

// What one prepared instance keeps resident at a rate (the echo memory grows with it), as the
// mean of a few instances processing a block each. Memory freed on the way goes back to the
// system first, so that neither earlier measurements nor construction leftovers count.
double residentKiBPerInstanceAt (double sampleRate)
{
    constexpr int count = 4;
    std::vector<std::unique_ptr<PluginProcessor>> instances;
    juce::AudioBuffer<double> block (2, 512);
    juce::MidiBuffer midi;

    ::malloc_trim (0);
    const auto before = bench::residentBytes();
    for (int i = 0; i < count; ++i)
    {
        instances.push_back (std::make_unique<PluginProcessor>());
        instances.back()->setRateAndBufferSizeDetails (sampleRate, 512);
        instances.back()->prepareToPlay (sampleRate, 512);
        block.clear();
        instances.back()->processBlock (block, midi);
    }
    ::malloc_trim (0);
    return (double) (bench::residentBytes() - before) / count / 1024.0;
}

void printResidentByRate()
{
    std::cout << "\nresident memory of one prepared instance, direct\n";
    for (const auto rate : { 48000.0, 192000.0 })
        std::cout << "at " << format (rate / 1000.0, 0, 3) << " kHz (KiB)          "
                  << format (residentKiBPerInstanceAt (rate), 0, 12) << "\n";
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Constructing a processor writes its Default preset: keep that out of the user's folders.
    const auto documents = juce::File::createTempFile ("k530-bench");
    documents.createDirectory();
    ::setenv ("K530_SHARED_DOCUMENTS", documents.getFullPathName().toRawUTF8(), 1);

    // K530_BENCH_ONLY=editor measures the editor alone.
    if (juce::String (std::getenv ("K530_BENCH_ONLY")) == "editor")
    {
        printEditorCost (measureEditor());
        printEditorLoad (measureEditorLoad());
        documents.deleteRecursively();
        return 0;
    }

    const juce::File bundle (argc > 1 ? juce::String (argv[1]) : juce::String (K530_BUNDLE_PATH));
    std::cerr << "measuring the processor directly..." << std::endl;

    std::vector<std::pair<bench::Case, bench::Speed>> direct;
    for (const auto& c : bench::cases())
    {
        PluginProcessor processor;
        const auto set = [&processor] (const char* identifier, const char* text)
        {
            if (auto* parameter = processor.valueTreeState.getParameter (identifier))
                parameter->setValueNotifyingHost (parameter->getValueForText (text));
        };
        direct.emplace_back (c, bench::measure (processor, c, set));
    }

    const auto directCost = bench::measureInstances ([] { return std::make_unique<PluginProcessor>(); });

    std::cerr << "measuring " << bundle.getFullPathName() << " through k530-host..." << std::endl;
    auto hosted = measureThroughBundle (K530_HOST_PATH, bundle);

    std::cout << "\nK530 ZRV Tape benchmark: stereo noise, offline mode; RTF = seconds of audio per second "
                 "of one core\n\n"
              << "setting    kHz  block  precision   direct RTF  ns/sample    VST3 RTF  ns/sample\n"
              << "-------------------------------------------------------------------------------\n";

    for (const auto& [c, speed] : direct)
    {
        const auto name = bench::caseName (c);
        const auto row = hosted.find (name);
        std::cout << name << "   " << format (speed.realTimeFactor, 1, 10)
                  << format (speed.nanosecondsPerSample, 1, 11);
        if (row != hosted.end())
            std::cout << format (row->second[1].getDoubleValue(), 1, 12)
                      << format (row->second[2].getDoubleValue(), 1, 11);
        else
            std::cout << "           -          -";
        std::cout << "\n";
    }

    const auto hostedCost = hosted.find ("instances");
    std::cout << "\nper instance (mean of 16)          direct        VST3\n"
              << "construction (ms)           " << format (directCost.constructionMs, 2, 12)
              << (hostedCost != hosted.end() ? format (hostedCost->second[1].getDoubleValue(), 2, 12)
                                             : "           -")
              << "\nprepareToPlay at 48 kHz (ms)" << format (directCost.prepareMs, 2, 12)
              << (hostedCost != hosted.end() ? format (hostedCost->second[2].getDoubleValue(), 2, 12)
                                             : "           -")
              << "\nresident memory (KiB)       " << format (directCost.bytesPerInstance / 1024.0, 0, 12)
              << (hostedCost != hosted.end() ? format (hostedCost->second[3].getDoubleValue() / 1024.0, 0, 12)
                                             : "           -")
              << "\n";

    printResidentByRate();
    printStageTable();
    printEngineRows();
    printEditorCost (measureEditor());
    printEditorLoad (measureEditorLoad());

    if (hosted.empty())
        std::cout << "\n(no VST3 figures: build the bundle and k530-host first, or pass the bundle's path)\n";

    documents.deleteRecursively();
    return 0;
}
