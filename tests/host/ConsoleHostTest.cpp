/*
 * These tests run the command-line host as a child process and judge it by its exit code, its
 * printed text and the WAV file it writes. The fixture writes noise files into the documents
 * folder, runHost starts the program and collects its output, and the render tests read both files
 * back to compare them. The whole file is compiled only where K530_HOST_EXECUTABLE is defined.
 * Expected names, parameters and latencies come from the tables shared with the bundle tests.
 */
#include "common/ExpectedParameters.h"
#include "host/HostTestSupport.h"

#if defined(K530_HOST_EXECUTABLE)

using namespace k530test;

namespace
{
// An exit code of -1 with empty output means that the process could not be started.
struct Result
{
    int exitCode;
    juce::String output;
};

// Takes the arguments without the program itself, which is put in front of this function's own
// copy. Both output streams are collected, so error messages can be checked like normal text.
Result runHost (juce::StringArray arguments)
{
    arguments.insert (0, K530_HOST_EXECUTABLE);
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, {} };
    // The output is read to its end before waiting for the exit: a child that fills the pipe would
    // otherwise block and never finish. The 60 seconds therefore cover just the time after its
    // output has ended.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { (int) process.getExitCode(), output };
}

class ConsoleHostTest : public BundleTest
{
protected:
    juce::File wav (const juce::String& name, int channels, int length, double rate = 48000.0)
    {
        auto file = documents.get().getChildFile (name);
        juce::AudioBuffer<float> audio (channels, length);
        juce::Random random (1);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                audio.setSample (ch, i, random.nextFloat() - 0.5f);
        juce::String error;
        // An EXPECT, since googletest's ASSERT macros cannot be used in a function that returns a
        // value. The file is returned even when writing it failed.
        EXPECT_TRUE (hosting::writeWavFile (file, audio, rate, error)) << error;
        return file;
    }
};

// The delay by which `out` is `in`, or -1 when it is not a delayed copy.
int delayOfCopy (const juce::File& in, const juce::File& out)
{
    // A file that cannot be read also gives -1.
    juce::AudioBuffer<float> input, output;
    double rate = 0;
    juce::String error;
    if (! hosting::readWavFile (in, input, rate, error) || ! hosting::readWavFile (out, output, rate, error))
        return -1;

    // Tries delays from 0 to 999 and returns the smallest that fits exactly. The files should be
    // longer than that, as a silent output no longer than the delay would match as well.
    for (int delay = 0; delay < 1000; ++delay)
    {
        auto same = true;
        for (int ch = 0; ch < output.getNumChannels() && same; ++ch)
            for (int i = 0; i < output.getNumSamples() && same; ++i)
                same = output.getSample (ch, i) == (i >= delay ? input.getSample (ch, i - delay) : 0.0f);
        if (same)
            return delay;
    }

    return -1;
}
} // namespace

TEST_F (ConsoleHostTest, InfoListsTheParametersAndLatencies)
{
    const auto result = runHost ({ "info", builtBundle().getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    EXPECT_TRUE (result.output.contains ("name: K530 ZRV Tape"));
    EXPECT_TRUE (result.output.contains ("vendor: Corvalis"));
    for (const auto& latency : expectedLatencies)
        EXPECT_TRUE (result.output.contains ("latency at " + juce::String (latency.sampleRate) +
                                             " Hz: " + juce::String (latency.samples) + " samples"))
            << result.output;

    juce::StringArray lines;
    lines.addLines (result.output);
    // Looks for a whole line, so the count must be exactly 34; a missing line gives -1 and ends
    // the test.
    auto first = lines.indexOf ("parameters: 34");
    ASSERT_GE (first, 0) << result.output;

    for (int i = 0; i < expectedParameterCount; ++i)
    {
        // Parameter i is on the line i + 1 below the heading. An index past the end gives an empty
        // string, which fails the checks instead of crashing.
        const auto line = lines[first + 1 + i];
        const auto& expected = expectedParameters[i];
        // The spaces on both sides keep an identifier from matching inside a longer one.
        EXPECT_TRUE (line.contains (juce::String (" ") + expected.identifier + " ")) << line;
        EXPECT_TRUE (line.contains (juce::String ("\"") + expected.name + "\"")) << line;
        EXPECT_TRUE (line.endsWith (juce::String ("\"") + expected.defaultText + "\"")) << line;
    }
}

TEST_F (ConsoleHostTest, RenderWritesTheProcessedFile)
{
    const auto input = wav ("in.wav", 2, 4800);
    const auto output = documents.get().getChildFile ("out.wav");

    const auto result = runHost ({ "render", builtBundle().getFullPathName(), input.getFullPathName(),
                                   output.getFullPathName(), "--set", "cv_k530_bypass_btn=ON", "--block",
                                   "100", "--double" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("latency 52 samples")) << result.output;

    juce::AudioBuffer<float> in, out;
    double rate = 0;
    juce::String error;
    ASSERT_TRUE (hosting::readWavFile (input, in, rate, error));
    ASSERT_TRUE (hosting::readWavFile (output, out, rate, error)) << error;
    // The file keeps its length although the sound is delayed, so the last 52 input samples do not
    // appear in the output.
    ASSERT_EQ (out.getNumSamples(), in.getNumSamples());
    EXPECT_EQ (rate, 48000.0);
    // 100 - 52 = 48, checked on the second channel.
    EXPECT_EQ (out.getSample (1, 100), in.getSample (1, 48));
}

// A switch set before the first activation (on the host's thread, not the plug-in's message
// thread) must be in the figure render reports, which is the delay of its output under Bypass.
TEST_F (ConsoleHostTest, RenderReportsTheLatencyItsOutputIsDelayedBy)
{
    const auto input = wav ("in.wav", 2, 4410, 44100.0);
    const auto output = documents.get().getChildFile ("out.wav");

    // Six separate processes must all give the same answer; from the second run on, the output
    // file already exists and has to be replaced.
    for (int run = 0; run < 6; ++run)
    {
        const auto result = runHost ({ "render", builtBundle().getFullPathName(), input.getFullPathName(),
                                       output.getFullPathName(), "--set", "cv_k530_bypass_btn=ON", "--set",
                                       "cv_k530_deciactv_btn=ON" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("latency 48 samples")) << result.output;
        EXPECT_FALSE (result.output.contains ("warning")) << result.output;
        // The delay measured in the files must equal the 48 samples printed above, so the text and
        // the audio are checked independently.
        EXPECT_EQ (delayOfCopy (input, output), 48);
    }
}

TEST_F (ConsoleHostTest, MistakesGiveAClearErrorAndAFailingExit)
{
    const auto input = wav ("in.wav", 2, 480);
    const auto output = documents.get().getChildFile ("out.wav");
    const auto notWav = documents.get().getChildFile ("notes.wav");
    // The name ends in .wav but the content is text, so the host has to look at the content to
    // refuse it.
    notWav.replaceWithText ("not audio");
    const auto bundle = builtBundle().getFullPathName();

    // Each case holds a single mistake and is valid otherwise, so the message can be traced to
    // that mistake.
    const struct
    {
        juce::StringArray arguments;
        const char* message;
    } cases[] = {
        { { "info", "/nonexistent/K530.vst3" }, "no plug-in bundle" },
        { { "render", "/nonexistent/K530.vst3", input.getFullPathName(), output.getFullPathName() },
          "no plug-in bundle" },
        { { "render", bundle, documents.get().getChildFile ("missing.wav").getFullPathName(),
            output.getFullPathName() },
          "cannot read" },
        { { "render", bundle, notWav.getFullPathName(), output.getFullPathName() }, "is not a WAV file" },
        { { "render", bundle, input.getFullPathName(), output.getFullPathName(), "--set",
            "cv_k530_nothing=1" },
          "no parameter cv_k530_nothing" },
        { { "render", bundle, input.getFullPathName(), output.getFullPathName(), "--block", "0" },
          "block size" },
        { { "render", bundle, input.getFullPathName(), output.getFullPathName(), "--speed", "2" },
          "cannot read the option" },
    };

    for (const auto& c : cases)
    {
        const auto result = runHost (c.arguments);
        EXPECT_NE (result.exitCode, 0) << c.arguments.joinIntoString (" ");
        // This also catches a host that did not start: its -1 passes the exit code check, but its
        // empty output holds no message.
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
    }
}

#endif
