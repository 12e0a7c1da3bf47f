#include "host/HostTestSupport.h"

using namespace k530test;

namespace
{
// The magnitude of one frequency in a signal (Goertzel), over whole periods from `start`.
double magnitudeAt (const juce::AudioBuffer<float>& audio, int channel, double frequency, double sampleRate,
                    int start)
{
    const auto length = audio.getNumSamples() - start;
    const auto w = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
    const auto coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto s0 = audio.getSample (channel, start + i) + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    return std::sqrt (s1 * s1 + s2 * s2 - coefficient * s1 * s2) * 2.0 / length;
}

struct Spectrum
{
    double fundamentalGainDb, harmonicsDb;
};

// Renders a 1 kHz tone at a level through the tape path and measures what came out, relative
// to what went in.
Spectrum throughTheTape (juce::AudioPluginInstance& instance, double levelDb)
{
    constexpr double rate = 48000.0;
    const auto amplitude = std::pow (10.0, levelDb / 20.0);
    juce::AudioBuffer<float> audio (2, (int) rate * 6);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (
                ch, i,
                (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate)));

    juce::String error;
    EXPECT_TRUE (hosting::renderOffline (instance, audio, { rate, 512, false }, error)) << error;

    // From the third second on, once the level tracker has settled; four seconds, so that the
    // engine's random jitter stays well below the harmonics of a quiet tone.
    const auto start = (int) rate * 2;
    const auto fundamental = magnitudeAt (audio, 0, 1000.0, rate, start);
    auto harmonics = 0.0;
    for (int h = 2; h <= 7; ++h)
        harmonics += std::pow (magnitudeAt (audio, 0, 1000.0 * h, rate, start), 2.0);

    return { juce::Decibels::gainToDecibels (fundamental / amplitude, -200.0),
             juce::Decibels::gainToDecibels (std::sqrt (harmonics) / fundamental, -200.0) };
}
} // namespace

TEST_F (BundleTest, LoudTapeColoursTheToneDifferentlyFromQuietTape)
{
    for (const auto* formula : { "456", "900" })
    {
        auto quietInstance = load (48000.0, 512);
        auto loudInstance = load (48000.0, 512);
        ASSERT_TRUE (quietInstance != nullptr && loudInstance != nullptr);
        set (*quietInstance, "cv_k530_tapemodel_sldr", formula);
        set (*loudInstance, "cv_k530_tapemodel_sldr", formula);

        const auto quiet = throughTheTape (*quietInstance, -40.0);
        const auto loud = throughTheTape (*loudInstance, -6.0);

        SCOPED_TRACE (juce::String ("formula ") + formula + ": quiet gain " +
                      juce::String (quiet.fundamentalGainDb, 2) + " dB, harmonics " +
                      juce::String (quiet.harmonicsDb, 1) + " dB; loud gain " +
                      juce::String (loud.fundamentalGainDb, 2) + " dB, harmonics " +
                      juce::String (loud.harmonicsDb, 1) + " dB");
        // The engine drives quiet 456 tape hardest (its quietest table), which narrows the gap.
        EXPECT_GT (loud.harmonicsDb, quiet.harmonicsDb + 4.0) << "a loud tone saturates more";
        EXPECT_GT (std::abs (loud.fundamentalGainDb - quiet.fundamentalGainDb), 0.1)
            << "the level-dependent tables shape the tone";
    }
}

TEST_F (BundleTest, TheEngineIsInTheTapePathAndAQuietToneStaysClean)
{
    struct Case
    {
        const char* formula;
        double levelDb, lowestHarmonicsDb, highestHarmonicsDb;
    };
    // Loud 900 tape saturates well above the -80 dB of a clean chain; a quiet tone stays under it.
    // Quiet 456 tape at 15 ips gives the engine its strongest drive: it lifts that tone's
    // harmonics to about -92 dB, where the chain without the engine leaves them near -104 dB.
    const Case cases[] = { { "900", -6.0, -70.0, -40.0 },
                           { "900", -40.0, -200.0, -80.0 },
                           { "456", -40.0, -98.0, -80.0 } };

    for (const auto& c : cases)
    {
        auto instance = load (48000.0, 512);
        ASSERT_TRUE (instance != nullptr);
        set (*instance, "cv_k530_tapemodel_sldr", c.formula);
        const auto result = throughTheTape (*instance, c.levelDb);
        SCOPED_TRACE (juce::String (c.formula) + " at " + juce::String (c.levelDb) + " dBFS: harmonics " +
                      juce::String (result.harmonicsDb, 1) + " dB");
        EXPECT_GT (result.harmonicsDb, c.lowestHarmonicsDb);
        EXPECT_LT (result.harmonicsDb, c.highestHarmonicsDb);
    }
}
