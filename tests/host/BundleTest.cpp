/*
 * These tests load the built bundle and use it as a host does: they read its description and
 * parameters, prepare it, render audio and move its state between instances. The audio tests
 * render seeded noise in place, keep a copy of the input and compare the two after shifting by the
 * latency. With Bypass on the result must match exactly, and with THRU within a small tolerance,
 * so a latency that is reported wrongly shows up as a large difference. The preset tests fill the
 * documents folder before the instance under test is created.
 */
#include "common/ExpectedParameters.h"
#include "host/HostTestSupport.h"
#include "processor/FileTestSupport.h"

#include <algorithm>

using namespace k530test;

namespace
{
// The seed fixes the sequence, so a failing render can be repeated with the same samples.
// nextFloat gives 0 up to but not including 1, which is spread here over -1 to 1.
juce::AudioBuffer<float> whiteNoise (int channels, int length, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

// Accepts zero and normal numbers. NaN, infinity and subnormal values, those closer to zero than
// FLT_MIN (about 1.2e-38), are refused.
bool isCleanSample (float x)
{
    return std::isfinite (x) && (x == 0.0f || std::abs (x) >= FLT_MIN);
}

// How far the output strays from the input delayed by `delay` samples (silence before it).
float largestDifferenceFromDelayedInput (const juce::AudioBuffer<float>& output,
                                         const juce::AudioBuffer<float>& input, int delay)
{
    // The input needs at least as many channels and samples as the output, since it is read at the
    // output's indices. With a delay of 52, output sample 52 is held against input sample 0, and
    // samples 0 to 51 against silence.
    auto largest = 0.0f;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto aligned = i >= delay ? input.getSample (ch, i - delay) : 0.0f;
            largest = juce::jmax (largest, std::abs (output.getSample (ch, i) - aligned));
        }
    return largest;
}

juce::MemoryBlock pluginState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    return hosting::pluginStateFromHostState (hostState);
}
} // namespace

TEST_F (BundleTest, AnnouncesItselfAsTheTapeMachine)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    const auto description = instance->getPluginDescription();
    EXPECT_EQ (description.name, "K530 ZRV Tape");
    EXPECT_EQ (description.manufacturerName, "Corvalis");
    EXPECT_EQ (description.version, "1.0.3");
    EXPECT_EQ (description.category, "Fx|Delay|Distortion|Dynamics|Mastering");
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE (instance->acceptsMidi());
}

TEST_F (BundleTest, ShowsTheThirtyFourParametersInOrder)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    const auto identifiers = hosting::parameterIdentifiers (*instance);
    const auto& parameters = instance->getParameters();
    // The loop below indexes by the expected count, so a different number of parameters has to end
    // the test here.
    ASSERT_EQ (parameters.size(), expectedParameterCount);

    for (int i = 0; i < expectedParameterCount; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.identifier);
        EXPECT_EQ (identifiers[i], expected.identifier);
        EXPECT_EQ (parameters[i]->getName (64), expected.name);
        // The text is made from the default value and not from the current one, so it does not
        // depend on what the instance has loaded.
        EXPECT_EQ (parameters[i]->getText (parameters[i]->getDefaultValue(), 64), expected.defaultText);
    }
}

TEST_F (BundleTest, ReportsTheModulationDelayAsLatency)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    // One instance goes through all the rates, so the latency has to follow each new preparation
    // and not stay at the first figure.
    for (const auto& expected : expectedLatencies)
    {
        hosting::prepare (*instance, expected.sampleRate, 512);
        EXPECT_EQ (instance->getLatencySamples(), expected.samples) << expected.sampleRate;
        instance->releaseResources();
    }
}

TEST_F (BundleTest, AStateRestoresIntoASecondInstance)
{
    auto first = load();
    auto second = load();
    ASSERT_TRUE (first != nullptr && second != nullptr);

    // Three values are set on the first instance before saving, so that a restore which did
    // nothing would not pass where they differ from the second instance's own.
    set (*first, "cv_k530_input_sldr", "4.5");
    set (*first, "cv_k530_tapemode_sldr", "THRU");
    set (*first, "cv_k530_decilp_sldr", "2.5 kHz");

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    second->setStateInformation (saved.getData(), (int) saved.getSize());

    // The values are compared without a tolerance: a trip through the saved state may not shift a
    // parameter even slightly.
    for (int i = 0; i < first->getParameters().size(); ++i)
        EXPECT_EQ (second->getParameters()[i]->getValue(), first->getParameters()[i]->getValue()) << i;

    EXPECT_EQ (hosting::findParameter (*second, "cv_k530_decilp_sldr")->getCurrentValueAsText(), "2.5 kHz");
    // Saving the restored instance again must give the same bytes as the first one, which also
    // covers state that is not a parameter.
    EXPECT_EQ (pluginState (*second), pluginState (*first));
}

TEST_F (BundleTest, NoiseComesOutCleanAtEveryRateAndBlockSize)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto blockSize : { 1, 64, 512, 4096 })
            for (const auto doublePrecision : { false, true })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (blockSize) +
                              (doublePrecision ? ", double" : ", float"));
                // A new instance for each combination keeps the sound or settings of one render
                // out of the next.
                auto instance = load (rate, blockSize);
                ASSERT_NE (instance, nullptr);

                // A quarter of a second: 11025 samples at 44.1 kHz, which is no multiple of 64,
                // 512 or 4096, so the length does not divide into whole blocks. The block size
                // doubles as the seed.
                auto audio = whiteNoise (2, (int) rate / 4, blockSize);
                juce::String error;
                ASSERT_TRUE (
                    hosting::renderOffline (*instance, audio, { rate, blockSize, doublePrecision }, error))
                    << error;

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < audio.getNumSamples(); ++i)
                        ASSERT_TRUE (isCleanSample (audio.getSample (ch, i))) << ch << ":" << i;
            }
}

TEST_F (BundleTest, BypassGivesTheInputDelayedByTheLatency)
{
    for (const auto& expected : expectedLatencies)
    {
        auto instance = load (expected.sampleRate, 256);
        ASSERT_NE (instance, nullptr);
        set (*instance, "cv_k530_bypass_btn", "ON");

        const auto input = whiteNoise (2, 4000, 9);
        // Rendering overwrites its buffer, so the untouched input is kept for the comparison.
        auto audio = input;
        juce::String error;
        ASSERT_TRUE (hosting::renderOffline (*instance, audio, { expected.sampleRate, 256, false }, error))
            << error;
        // Read after the render, which prepares the instance at this rate; the comparison below
        // relies on this figure.
        ASSERT_EQ (instance->getLatencySamples(), expected.samples);

        // Bypass must pass the samples through bit for bit. Neighbouring noise samples differ
        // widely, so an error of a single sample in the delay would be plain to see.
        EXPECT_EQ (largestDifferenceFromDelayedInput (audio, input, expected.samples), 0.0f)
            << expected.sampleRate << " Hz";
    }
}

// The host's UI thread is not the plug-in's message thread until an editor attaches it, so a
// switch it changes is told to the host later; re-activating at once must still report the
// delay the plug-in applies.
TEST_F (BundleTest, ReactivatingRightAfterASwitchChangeReportsTheDelayApplied)
{
    // Two switches are changed in both directions after an earlier activation. The last case
    // changes its switch on an instance that has not been prepared yet.
    const struct
    {
        const char* identifier;
        const char* before;
        const char* after;
        bool activatedBefore;
    } changes[] = {
        { "cv_k530_wfactv_btn", "ON", "OFF", true },    { "cv_k530_wfactv_btn", "OFF", "ON", true },
        { "cv_k530_flange_btn", "OFF", "ON", true },    { "cv_k530_flange_btn", "ON", "OFF", true },
        { "cv_k530_deciactv_btn", "OFF", "ON", false },
    };

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : changes)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + c.identifier + " " + c.before + " to " + c.after);
            auto instance = load (rate, 256);
            ASSERT_NE (instance, nullptr);
            // Bypass turns the output into a plain delayed copy, which makes the delay really
            // applied measurable.
            set (*instance, "cv_k530_bypass_btn", "ON");
            set (*instance, c.identifier, c.before);

            if (c.activatedBefore)
            {
                hosting::prepare (*instance, rate, 256);
                instance->releaseResources();
            }

            // Changed right before the render, with no message loop run in between, so the
            // preparation inside renderOffline has to pick up the new delay by itself.
            set (*instance, c.identifier, c.after);

            auto audio = whiteNoise (2, 2048, 13);
            const auto input = audio;
            hosting::RenderLatency latency;
            juce::String error;
            ASSERT_TRUE (hosting::renderOffline (*instance, audio, { rate, 256, false }, error, &latency))
                << error;

            // The output is shifted by the figure reported right after preparing, not by a fixed
            // number: what counts is that the report and the audio agree.
            EXPECT_EQ (largestDifferenceFromDelayedInput (audio, input, latency.afterPreparing), 0.0f)
                << "reported " << latency.afterPreparing;
            // A figure that was corrected only later, during the render, would differ here.
            EXPECT_EQ (latency.atEnd, latency.afterPreparing);
        }
}

TEST_F (BundleTest, RunsMono)
{
    auto instance = load (48000.0, 128);
    ASSERT_NE (instance, nullptr);
    set (*instance, "cv_k530_bypass_btn", "ON");

    // The single channel of this buffer is what asks for mono; the bus count is checked after the
    // render.
    const auto input = whiteNoise (1, 1000, 10);
    auto audio = input;
    juce::String error;
    ASSERT_TRUE (hosting::renderOffline (*instance, audio, { 48000.0, 128, false }, error)) << error;
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 1);
    // The latency at 48 kHz is 52 samples, so the first input sample comes out at index 52.
    EXPECT_EQ (audio.getSample (0, 52), input.getSample (0, 0));
}

TEST_F (BundleTest, ANewInstanceStartsFromTheDefaultPresetOfItsFolder)
{
    // The preset has to be in place before load(), because the instance picks it up while it is
    // being created.
    const auto preset = documents.get().getChildFile ("Corvalis/K530 ZRV Tape/Presets/Default.K530Preset");
    ASSERT_TRUE (preset.getParentDirectory().createDirectory());

    juce::MemoryBlock state;
    // The preset file holds the binary form JUCE gives to XML state, not plain XML text.
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML ("<K530><PARAM id=\"cv_k530_input_sldr\" value=\"7.5\"/>"
                         "<PARAM id=\"cv_k530_tapemodel_sldr\" value=\"1.0\"/></K530>"),
        state);
    ASSERT_TRUE (preset.replaceWithData (state.getData(), state.getSize()));

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (hosting::findParameter (*instance, "cv_k530_input_sldr")->getCurrentValueAsText(), "7.50");
    // The stored 1.0 shows as "900": a preset keeps the parameter's value, not its display text.
    EXPECT_EQ (hosting::findParameter (*instance, "cv_k530_tapemodel_sldr")->getCurrentValueAsText(), "900");
}

// A host inserts the plug-in while its preset folder holds odd files (a FIFO, a 2 GiB sparse
// file...): the instance comes up in time, reads none of them whole and leaves them as they were.
TEST_F (BundleTest, ANewInstanceInAFolderOfOddFilesComesUpInTime)
{
    const auto steps = [this] (BoundedSteps& bounded)
    {
        // The bundle's code stays loaded while an instance lives: what is measured is the instance.
        std::unique_ptr<juce::AudioPluginInstance> first, second;
        // Loaded before the odd files exist, so the cost of loading the bundle's code does not
        // count towards the measured step.
        bounded.prepare ("a first instance", [&] { first = load(); });

        // Made after the first instance and before the second, so the second is the one that meets
        // the odd files. The function builds a valid preset for a given name and input value,
        // written with one decimal place.
        const OddPresetFolder odd (documents.get().getChildFile ("Corvalis/K530 ZRV Tape/Presets"),
                                   [] (const juce::String& name, float input)
                                   {
                                       return stateBytes (
                                           "<K530><PARAM id=\"cv_k530_input_sldr\" value=\"" +
                                           juce::String (input, 1) +
                                           "\"/><EXTRA id=\"cv_k530_presetindex\" value=\"0\"/>"
                                           "<EXTRA id=\"cv_k530_presetname\" value=\"" +
                                           name + "\"/></K530>");
                                   });

        bounded.run ("a new instance", [&] { second = load(); });
        bounded.expect (second != nullptr, "no instance");
        if (second != nullptr)
            bounded.run ("its preparation", [&] { hosting::prepare (*second, 48000.0, 512); });

        // Each change found in the folder is reported as a failure of its own; an untouched folder
        // gives an empty loop.
        for (const auto& change : odd.changes())
            bounded.expect (false, change);
    };

    // The steps run in a fresh process, within five seconds and a limit of 100 x 1048576 =
    // 104857600.
    expectWithinBoundsInFreshProcess (steps, std::chrono::seconds (5), 100ll << 20);
}

TEST_F (BundleTest, ThruIsANullTestAgainstTheInputAlignedByTheLatency)
{
    for (const auto& expected : expectedLatencies)
    {
        auto instance = load (expected.sampleRate, 512);
        ASSERT_NE (instance, nullptr);
        set (*instance, "cv_k530_tapemode_sldr", "THRU");

        const auto input = whiteNoise (2, 20000, 12);
        auto audio = input;
        juce::String error;
        // Rendered in double precision. THRU may stray by less than 1e-6, about -120 dB of full
        // scale, where Bypass has to match exactly.
        ASSERT_TRUE (hosting::renderOffline (*instance, audio, { expected.sampleRate, 512, true }, error))
            << error;
        ASSERT_EQ (instance->getLatencySamples(), expected.samples);

        EXPECT_LT (largestDifferenceFromDelayedInput (audio, input, expected.samples), 1e-6f)
            << expected.sampleRate << " Hz";
    }
}

TEST_F (BundleTest, ThePlugInsBinaryCarriesThePicturesAndFonts)
{
    juce::MemoryBlock binary;
    ASSERT_TRUE (
        juce::File (K530_BUNDLE_BINARY_DIR).getChildFile ("K530 ZRV Tape.so").loadFileAsData (binary));

    // Counts matches that do not overlap, as the search goes on after the end of each one:
    // "OTTOTTO" holds "OTTO" once. The length must be above zero, or the search would not advance.
    const auto count = [&binary] (const char* bytes, size_t length)
    {
        const auto* begin = static_cast<const char*> (binary.getData());
        const auto* end = begin + binary.getSize();
        int found = 0;
        for (auto* at = std::search (begin, end, bytes, bytes + length); at != end;
             at = std::search (at + length, end, bytes, bytes + length))
            ++found;
        return found;
    };

    // The lengths leave out the closing zero of the literals. The counts are lower bounds, because
    // the same bytes may also occur elsewhere in the binary.
    EXPECT_GE (count ("\x89PNG\r\n\x1a\n", 8), 112);
    // The three Inter faces: OpenType data with CFF outlines begins with "OTTO".
    EXPECT_GE (count ("OTTO", 4), 3);
    EXPECT_GE (count ("KNB_main_png", 12), 1);
}
