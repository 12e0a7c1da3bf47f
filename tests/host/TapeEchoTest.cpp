/*
 * Renders an impulse or plain silence offline through a loaded plug-in and judges the delay by
 * peak levels in windows placed where echoes are due. Settings go in between load and the render,
 * so the render starts with them in place. impulseThrough supplies the signal and returns channel
 * 0, and peakIn measures it at sample positions counted from impulseAt. The closing test reads
 * stderr instead of the audio, for warnings raised while an offset is taken up.
 */
#include "host/HostTestSupport.h"

#include <string>
#include <vector>

using namespace k530test;

namespace
{
constexpr double rate = 48000.0;
// 0.1 s in at this rate, which leaves room for the window that begins 100 samples earlier.
constexpr int impulseAt = 4800;

// An impulse in silence through the bundle; returns channel 0 of what came back.
std::vector<float> impulseThrough (juce::AudioPluginInstance& instance)
{
    // 120000 samples, so 2.4 s remain after the impulse for the echoes to die away.
    juce::AudioBuffer<float> audio (2, (int) (rate * 2.5));
    audio.clear();
    audio.setSample (0, impulseAt, 1.0f);
    audio.setSample (1, impulseAt, 1.0f);

    juce::String error;
    EXPECT_TRUE (hosting::renderOffline (instance, audio, { rate, 512, false }, error)) << error;
    return { audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples() };
}

// Largest absolute sample in [from, to), cut to the buffer's bounds; an empty range gives 0.
float peakIn (const std::vector<float>& audio, int from, int to)
{
    auto peak = 0.0f;
    for (int i = juce::jmax (0, from); i < juce::jmin ((int) audio.size(), to); ++i)
        peak = juce::jmax (peak, std::abs (audio[(size_t) i]));
    return peak;
}
} // namespace

TEST_F (BundleTest, WithTheDelayOnAnImpulseComesBackAsADecayingTrainOfEchoes)
{
    const struct
    {
        const char* speed;
        double interval;
    } cases[] = { { "15 Ips", 0.125 }, { "30 Ips", 0.0625 } };

    for (const auto& c : cases)
    {
        auto instance = load (rate, 512);
        ASSERT_NE (instance, nullptr);
        set (*instance, "cv_k530_deciactv_btn", "On");
        set (*instance, "cv_k530_decifb_sldr", "50");
        set (*instance, "cv_k530_decirate_sldr", c.speed);

        const auto out = impulseThrough (*instance);
        // 6000 samples at 15 Ips, 3000 at 30 Ips.
        const auto step = (int) (c.interval * rate);
        const auto direct = peakIn (out, impulseAt - 100, impulseAt + 200);
        ASSERT_GT (direct, 0.05f) << c.speed;

        // Each echo in a window around its time; between echoes, next to nothing.
        std::vector<float> echoes;
        // Stopping one step short of the end keeps the gap after echo k inside the buffer. With a
        // step of 6000, k runs to 18, with 3000 to 37, so the four echoes read below exist.
        for (int k = 1; impulseAt + k * step < (int) out.size() - step; ++k)
        {
            const auto centre = impulseAt + k * step;
            echoes.push_back (peakIn (out, centre - 480, centre + 480));
            // The gap stays 960 samples away from both echoes, which leaves 1080 samples to
            // measure at 30 Ips. The added 1e-5 lets the check hold once the echoes themselves
            // have faded to zero.
            EXPECT_LT (peakIn (out, centre + 960, centre + step - 960), echoes.back() * 0.1f + 1.0e-5f)
                << c.speed << ": between echoes " << k << " and " << k + 1;
        }

        SCOPED_TRACE (juce::String (c.speed) + ": direct " + juce::String (direct) + ", echoes " +
                      juce::String (echoes[0]) + ", " + juce::String (echoes[1]) + ", " +
                      juce::String (echoes[2]));
        EXPECT_GT (echoes[0], direct * 0.01f) << "a first echo";
        for (size_t k = 1; k < 4; ++k)
            EXPECT_LT (echoes[k], echoes[k - 1]) << "echo " << k + 1 << " quieter than the one before";
        EXPECT_LT (peakIn (out, (int) out.size() - (int) (0.3 * rate), (int) out.size()), 1.0e-5f)
            << "decayed to silence";
    }
}

TEST_F (BundleTest, WithTheDelayOffAnImpulseComesBackOnce)
{
    auto instance = load (rate, 512);
    ASSERT_NE (instance, nullptr);
    // Feedback and rate alone must not start the delay: its switch stays as it was loaded.
    set (*instance, "cv_k530_decifb_sldr", "50");
    set (*instance, "cv_k530_decirate_sldr", "15 Ips");

    const auto out = impulseThrough (*instance);
    const auto direct = peakIn (out, impulseAt - 100, impulseAt + 200);
    ASSERT_GT (direct, 0.05f);
    // The window opens 2400 samples after the impulse, ahead of the 6000 at which a 15 Ips echo
    // would arrive. The limit is 60 dB below the direct sound.
    EXPECT_LT (peakIn (out, impulseAt + 2400, (int) out.size()), direct * 1.0e-3f) << "no echo";
}

// A session loaded with the delay on: the unit's first settings must not glide in from what it
// was built with, or silence comes back as a thump at the echo time and its repeats.
TEST_F (BundleTest, WithTheDelayOnFromTheStartSilenceStaysSilent)
{
    for (const auto* feedback : { "0", "50" })
    {
        auto instance = load (rate, 512);
        ASSERT_NE (instance, nullptr);
        set (*instance, "cv_k530_deciactv_btn", "On");
        set (*instance, "cv_k530_decifb_sldr", feedback);

        juce::AudioBuffer<float> audio (2, (int) (2.0 * rate));
        audio.clear();
        juce::String error;
        ASSERT_TRUE (hosting::renderOffline (*instance, audio, { rate, 512, false }, error)) << error;

        const auto peak = juce::jmax (audio.getMagnitude (0, 0, audio.getNumSamples()),
                                      audio.getMagnitude (1, 0, audio.getNumSamples()));
        EXPECT_LT (peak, 1.0e-6f) // -120 dBFS
            << "feedback " << feedback << ": " << juce::Decibels::gainToDecibels (peak, -400.0f) << " dBFS";
    }
}

TEST_F (BundleTest, AnOffsetSetBeforeTheFirstPreparationRaisesNoWarning)
{
    for (const auto* offset : { "8.6", "10" })
    {
        // Capturing spans load, render and destruction: the inner scope ends the instance before
        // the text is fetched.
        testing::internal::CaptureStderr();
        {
            auto instance = load (rate, 512);
            ASSERT_NE (instance, nullptr);
            set (*instance, "cv_k530_deciactv_btn", "On");
            set (*instance, "cv_k530_decioffset_sldr", offset);

            juce::AudioBuffer<float> audio (2, 4096);
            audio.clear();
            juce::String error;
            EXPECT_TRUE (hosting::renderOffline (*instance, audio, { rate, 512, false }, error)) << error;
        }
        // Whatever was parked on the way is printed when the instance goes.
        const auto printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ (printed.find ("DelayL"), std::string::npos) << "offset " << offset << ": " << printed;
    }
}
