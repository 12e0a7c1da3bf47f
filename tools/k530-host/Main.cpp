// A console host for the built plug-in: lists what a host sees of it and renders audio files
// through it offline, loading the bundle with JUCE's VST3 hosting like any real host.

#include "BenchmarkLoop.h"
#include "HostedPlugin.h"

#include <iostream>

namespace
{
// Printed in two cases: by main with exit code 2 when no subcommand matches, and by render after
// the specific error when its arguments cannot be parsed.
const char* usage = R"(usage:
  k530-host info BUNDLE
  k530-host render BUNDLE IN.wav OUT.wav [--set IDENTIFIER=VALUE]... [--block N] [--rate R] [--double]
  k530-host bench BUNDLE      (speed and memory through the host, for k530-bench)

VALUE is read as the plug-in reads text typed into the parameter ("6", "THRU", "2.5 kHz").
The output is not shifted for the plug-in's latency; render reports the latency the plug-in
gave right after preparing, and warns when it changed while rendering.
)";

// Writes to stderr so that results on stdout stay free of error text, and returns 1 so that
// callers can report and leave in one statement, `return fail (...)`. That 1 becomes the exit code
// of the process.
int fail (const juce::String& message)
{
    std::cerr << "k530-host: " << message << std::endl;
    return 1;
}

juce::String busText (const juce::AudioProcessor::Bus* bus)
{
    // A plug-in may lack a bus in one direction, for example an instrument without an audio input,
    // and then getBus gives null.
    if (bus == nullptr)
        return "none";
    return bus->getName() + " " + bus->getCurrentLayout().getDescription() + " (" +
           juce::String (bus->getNumberOfChannels()) + ")";
}

int info (const juce::File& bundle)
{
    juce::String error;
    auto instance = hosting::loadBundle (bundle, 44100.0, 512, error);
    if (instance == nullptr)
        return fail (error);

    const auto description = instance->getPluginDescription();
    std::cout << "name: " << description.name << "\n"
              << "vendor: " << description.manufacturerName << "\n"
              << "version: " << description.version << "\n"
              << "category: " << description.category << "\n"
              << "input bus: " << busText (instance->getBus (true, 0)) << "\n"
              << "output bus: " << busText (instance->getBus (false, 0)) << "\n";

    // Latency in samples can depend on the sample rate, so the same instance is prepared, asked
    // and released once per rate. Releasing inside the loop keeps each preparation paired with its
    // own release.
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        hosting::prepare (*instance, rate, 512);
        std::cout << "latency at " << rate << " Hz: " << instance->getLatencySamples() << " samples\n";
        instance->releaseResources();
    }

    // Identifiers and parameters are matched by position: identifiers[i] belongs to parameters[i].
    // render relies on the same pairing when it turns an identifier into an index.
    const auto identifiers = hosting::parameterIdentifiers (*instance);
    const auto& parameters = instance->getParameters();
    std::cout << "parameters: " << parameters.size() << "\n";

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        // This is the normalised value between 0 and 1, the scale getText expects, so each line
        // shows the raw default beside the text a user would see.
        const auto defaultValue = parameter->getDefaultValue();
        std::cout << juce::String (i + 1).paddedLeft (' ', 3) << "  " << identifiers[i].paddedRight (' ', 26)
                  << "  \"" << parameter->getName (64) << "\"  default " << defaultValue << " \""
                  << parameter->getText (defaultValue, 64) << "\"\n";
    }

    return 0;
}

struct RenderArguments
{
    juce::File bundle, input, output;
    juce::StringPairArray settings;
    // Keeps the order of the --set options, in which render applies them. A repeated identifier is
    // listed twice here but has one value in settings: `--set A=1 --set A=2` applies 2 both times.
    juce::StringArray settingOrder;
    int blockSize = 512;
    // Zero means no --rate was given, and render then takes the rate of the input file. The option
    // itself accepts only values above zero, so it cannot produce this marker.
    double sampleRate = 0.0;
    bool doublePrecision = false;
};

bool parseRenderArguments (const juce::StringArray& args, RenderArguments& parsed, juce::String& error)
{
    // args[0] is the word "render", so three paths make four entries.
    if (args.size() < 4)
    {
        error = "render needs BUNDLE IN.wav OUT.wav";
        return false;
    }

    // getChildFile resolves relative paths against this directory and takes absolute paths as they
    // are.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    parsed.bundle = cwd.getChildFile (args[1]);
    parsed.input = cwd.getChildFile (args[2]);
    parsed.output = cwd.getChildFile (args[3]);

    for (int i = 4; i < args.size(); ++i)
    {
        const auto& option = args[i];
        const auto hasValue = i + 1 < args.size();

        if (option == "--double")
            parsed.doublePrecision = true;
        else if (option == "--set" && hasValue && args[i + 1].contains ("="))
        {
            // The increment consumes the value so that the loop does not read it as an option. The
            // split is at the first "=", so `X=a=b` sets X to the text "a=b", and `X=` gives an
            // empty text.
            const auto setting = args[++i];
            const auto identifier = setting.upToFirstOccurrenceOf ("=", false, false);
            parsed.settings.set (identifier, setting.fromFirstOccurrenceOf ("=", false, false));
            parsed.settingOrder.add (identifier);
        }
        else if (option == "--block" && hasValue && args[i + 1].containsOnly ("0123456789"))
            parsed.blockSize = args[++i].getIntValue();
        else if (option == "--rate" && hasValue && args[i + 1].getDoubleValue() > 0.0)
            parsed.sampleRate = args[++i].getDoubleValue();
        else
        {
            // Unknown options, options missing their value and options with an unusable value all
            // end here. `--block abc` is reported as "--block abc", while a lone `--block` at the
            // end is reported without a value.
            error = "cannot read the option " + option + (hasValue ? " " + args[i + 1] : juce::String());
            return false;
        }
    }

    // The shift binds tighter than the comparison, so the limit is 1048576. The digit test above
    // lets `--block 0` through, and it is this check that rejects it.
    if (parsed.blockSize < 1 || parsed.blockSize > 1 << 20)
    {
        error = "the block size must be between 1 and 1048576";
        return false;
    }

    return true;
}

int render (const juce::StringArray& args)
{
    RenderArguments parsed;
    juce::String error;

    if (! parseRenderArguments (args, parsed, error))
        return fail (error + "\n" + usage);

    juce::AudioBuffer<float> audio;
    double fileRate = 0.0;
    if (! hosting::readWavFile (parsed.input, audio, fileRate, error))
        return fail (error);

    // Nothing in this function resamples: the chosen rate goes to the plug-in and into the output
    // file. With --rate 96000, 48000 samples read from a 48 kHz file would last half a second
    // instead of one.
    const auto rate = parsed.sampleRate > 0.0 ? parsed.sampleRate : fileRate;

    auto instance = hosting::loadBundle (parsed.bundle, rate, parsed.blockSize, error);
    if (instance == nullptr)
        return fail (error);

    const auto identifiers = hosting::parameterIdentifiers (*instance);

    // Settings go in before rendering starts, so they apply from the first block. An unknown
    // identifier stops the run before any output is written.
    for (const auto& identifier : parsed.settingOrder)
    {
        const auto index = identifiers.indexOf (identifier);
        if (index < 0)
            return fail ("the plug-in has no parameter " + identifier);

        // getValueForText turns the typed text into the normalised value that
        // setValueNotifyingHost takes.
        auto* parameter = instance->getParameters()[index];
        parameter->setValueNotifyingHost (parameter->getValueForText (parsed.settings[identifier]));
    }

    hosting::RenderLatency latency;
    if (! hosting::renderOffline (*instance, audio, { rate, parsed.blockSize, parsed.doublePrecision }, error,
                                  &latency))
        return fail (error);

    if (! hosting::writeWavFile (parsed.output, audio, rate, error))
        return fail (error);

    std::cout << "rendered " << audio.getNumSamples() << " samples at " << rate << " Hz; latency "
              << latency.afterPreparing << " samples\n";

    // A latency change is only a warning: the file is already written and the exit code stays 0.
    if (latency.atEnd != latency.afterPreparing)
        std::cerr << "k530-host: warning: the plug-in's latency changed from " << latency.afterPreparing
                  << " to " << latency.atEnd << " samples during rendering" << std::endl;
    return 0;
}
} // namespace

// The benchmark's cases through the bundle, one tab-separated line each.
int benchmark (const juce::File& bundle)
{
    juce::String error;
    // This temporary instance is destroyed at once. It reports a bundle that cannot be loaded
    // before any case line is printed.
    if (hosting::loadBundle (bundle, 44100.0, 512, error) == nullptr)
        return fail (error);

    for (const auto& c : bench::cases())
    {
        // Each case gets a fresh instance at its own rate and block size, so parameter values from
        // one case cannot carry over into the next.
        auto instance = hosting::loadBundle (bundle, c.sampleRate, c.blockSize, error);
        if (instance == nullptr)
            return fail (error);

        // Passed to bench::measure for setting parameters by identifier and text. Unlike render,
        // it skips an identifier the plug-in does not have.
        const auto set = [&instance] (const char* identifier, const char* text)
        {
            if (auto* parameter = hosting::findParameter (*instance, identifier))
                parameter->setValueNotifyingHost (parameter->getValueForText (text));
        };
        const auto speed = bench::measure (*instance, c, set);
        std::cout << bench::caseName (c) << "\t" << speed.realTimeFactor << "\t" << speed.nanosecondsPerSample
                  << std::endl;
    }

    // The factory loads a new instance on each call and hands over ownership. Its error text stays
    // local, so a failed load shows only as a null pointer.
    const auto cost = bench::measureInstances (
        [&]() -> std::unique_ptr<juce::AudioProcessor>
        {
            juce::String loadError;
            return hosting::loadBundle (bundle, 48000.0, 512, loadError);
        });
    std::cout << "instances\t" << cost.constructionMs << "\t" << cost.prepareMs << "\t"
              << cost.bytesPerInstance << std::endl;
    return 0;
}

int main (int argc, char* argv[])
{
    // Must come first and outlive every plug-in instance, since JUCE's hosting needs its message
    // manager. The instances belong to the functions called below, so they are gone before this is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    // argv[0], the program name, is skipped, which puts the subcommand at args[0].
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() == 2 && args[0] == "info")
        return info (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    if (! args.isEmpty() && args[0] == "render")
        return render (args);

    if (args.size() == 2 && args[0] == "bench")
        return benchmark (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    std::cerr << usage;
    return 2;
}
