/*
 * Renders the plug-in bundle offline and compares what comes out with figures worked out here: the
 * level and spectrum of its hiss, the sidebands wow and flutter give a tone, and the delay of the
 * tape path. A test sets its parameters on a freshly loaded instance, so no setting carries over
 * from one measurement to the next. It then renders silence, a tone or noise in place, and the
 * buffer that comes back goes through powerSpectrum or crossCorrelation. The small helpers reduce
 * those arrays to the few numbers the expectations look at.
 */
#include "host/HostTestSupport.h"

#include <array>
#include <complex>

using namespace k530test;

namespace
{
constexpr double rate = 44100.0;
constexpr int fftOrder = 17; // a tone's sidebands, in bins of a third of a hertz
constexpr int fftSize = 1 << fftOrder;
// Shorter segments for the hiss: bins are 2.7 Hz wide, but the seven seconds measured give 36
// overlapping segments, whose average smooths the randomness of the noise.
constexpr int hissOrder = 14;

// In-place radix-2 FFT.
void fft (std::vector<std::complex<double>>& x)
{
    // The size must be a power of two, as both the bit reversal and the doubling of lengths depend
    // on it. The result is not scaled by the size.
    const auto n = x.size();
    // Bit-reversal reordering: j counts along with i, but with its carry running from the top bit
    // down. For n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j exchanges each pair
    // once; without that test the second visit would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    // Butterflies join transforms of half the length into ones of the full length, from pairs up
    // to the whole array.
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto w = std::polar (1.0, -juce::MathConstants<double>::twoPi / (double) length);
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> wk (1.0);
            for (size_t k = 0; k < length / 2; ++k, wk *= w)
            {
                // Both values are copied before either is overwritten, since the results go back
                // into the same two places.
                const auto u = x[i + k], v = x[i + k + length / 2] * wk;
                x[i + k] = u + v;
                x[i + k + length / 2] = u - v;
            }
        }
    }
}

// Power per FFT bin of one channel from `start` on, averaged over half-overlapping segments
// of 2^order samples (Hann window).
std::vector<double> powerSpectrum (const juce::AudioBuffer<float>& audio, int channel, int order, int start)
{
    const auto size = 1 << order;
    // The input is real, so the upper half of the spectrum mirrors the lower; the bins from DC to
    // Nyquist, both included, are enough.
    std::vector<double> power ((size_t) size / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame ((size_t) size);
    auto segments = 0;

    // Only whole segments count, so at least one must fit after the start; with none, the division
    // below would be 0 / 0.
    for (auto first = start; first + size <= audio.getNumSamples(); first += size / 2, ++segments)
    {
        for (int i = 0; i < size; ++i)
            frame[(size_t) i] = audio.getSample (channel, first + i) *
                                (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / size));
        fft (frame);
        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += std::norm (frame[bin]);
    }

    for (auto& p : power)
        p /= segments;
    return power;
}

// The result is fractional; callers cast it to int, which rounds down. 1000 Hz falls at 2972.2 in
// the long FFT, so in bin 2972.
double binOf (double frequency, int size = fftSize)
{
    return frequency * size / rate;
}

double frequencyOf (int bin, int size = fftSize)
{
    return bin * rate / size;
}

// The magnitude in dB of a second-order section {b0, b1, b2, a0, a1, a2} at a frequency.
double sectionDb (const std::array<double, 6>& c, double frequency)
{
    // z stands for a delay of one sample, e^(-jw). The sections needn't be normalised to a0 = 1,
    // because only the ratio of the two polynomials counts.
    const auto z = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / rate);
    return 20.0 * std::log10 (std::abs ((c[0] + c[1] * z + c[2] * z * z) / (c[3] + c[4] * z + c[5] * z * z)));
}

// Shelves and peaks of the audio-EQ cookbook, with the shelf slope given as a Q.
std::array<double, 6> shelf (bool high, double frequency, double q, double gain)
{
    // The gain is a linear amplitude factor. A section reaches the square of a, which is why the
    // root is taken here: the low shelf has exactly this gain at DC, the high shelf has it at
    // Nyquist, and each is 1 at the opposite end.
    const auto a = std::sqrt (gain), w = juce::MathConstants<double>::twoPi * frequency / rate;
    const auto c = std::cos (w), beta = std::sin (w) * std::sqrt (a) / q, s = high ? -1.0 : 1.0;
    return { a * ((a + 1) - s * (a - 1) * c + beta), s * 2 * a * ((a - 1) - s * (a + 1) * c),
             a * ((a + 1) - s * (a - 1) * c - beta), (a + 1) + s * (a - 1) * c + beta,
             -s * 2 * ((a - 1) + s * (a + 1) * c),   (a + 1) + s * (a - 1) * c - beta };
}

std::array<double, 6> peak (double frequency, double q, double gain)
{
    // At the centre frequency the section's gain is (alpha * a) / (alpha / a), the square of a,
    // and so the gain asked for. At DC and Nyquist it is 1.
    const auto a = std::sqrt (gain), w = juce::MathConstants<double>::twoPi * frequency / rate;
    const auto alpha = std::sin (w) / (2 * q), c = std::cos (w);
    return { 1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a };
}

// The hiss curve at 44.1 kHz, in dB.
double hissCurveDb (double frequency)
{
    // Exponents of ten for amplitude, so one unit is 20 dB: 1.035 is a shelf of 20.7 dB and 0.1695
    // a peak of 3.39 dB. The sections run in series, so their dB values add.
    const auto p = [] (float e) { return (double) std::pow (10.0f, e); };
    return sectionDb (shelf (true, 22000.0, 0.45, p (1.035f)), frequency) +
           sectionDb (shelf (false, 19.546, 0.400005, p (0.317f)), frequency) +
           sectionDb (peak (160.53, (double) 0.2121f, p (1.0625f)), frequency) +
           sectionDb (peak (5756.9, (double) 0.707f, p (0.1695f)), frequency);
}

// Both figures are relative to the power near the tone, so neither the level nor the FFT's scaling
// matters.
struct Sidebands
{
    double fraction; // of the power within 150 Hz of the tone that lies more than 3 Hz from it
    double widthHz;  // RMS distance of that power from the tone
};

Sidebands sidebandsOf (const std::vector<double>& power, double tone)
{
    double total = 0.0, outside = 0.0, moment = 0.0;
    // The tone must lie more than 150 Hz above DC and below Nyquist, or the bins would run off the
    // array. The Hann window spreads a steady tone over about two bins each side, 0.7 Hz in the
    // long FFT, so an unmodulated tone stays well inside the 3 Hz limit.
    for (auto bin = (int) binOf (tone - 150.0); bin <= (int) binOf (tone + 150.0); ++bin)
    {
        const auto offset = frequencyOf (bin) - tone;
        const auto p = power[(size_t) bin];
        total += p;
        outside += std::abs (offset) > 3.0 ? p : 0.0;
        moment += p * offset * offset;
    }
    return { outside / total, std::sqrt (moment / total) };
}

juce::AudioBuffer<float> tone (double frequency, double seconds, float amplitude)
{
    juce::AudioBuffer<float> audio (2, (int) (rate * seconds));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (
                ch, i,
                amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));
    return audio;
}

// Uniform white noise within ±0.25, the same for the same seed. The channels differ, as the second
// continues the generator's sequence.
juce::AudioBuffer<float> noise (double seconds, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> audio (2, (int) (rate * seconds));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
    return audio;
}

// The cross-correlation of output with input at lags 0 .. maximumLag, channel 0, from `start`.
std::vector<double> crossCorrelation (const juce::AudioBuffer<float>& input,
                                      const juce::AudioBuffer<float>& output, int maximumLag, int start)
{
    std::vector<double> r ((size_t) maximumLag + 1, 0.0);
    // White input correlates with itself only at lag 0, so each path through the plug-in shows as
    // a peak at its own delay. The start must be at least maximumLag, or i - lag would become
    // negative. The sums are not normalised; compare them only with each other.
    for (int lag = 0; lag <= maximumLag; ++lag)
        for (int i = start; i < output.getNumSamples(); ++i)
            r[(size_t) lag] += (double) output.getSample (0, i) * input.getSample (0, i - lag);
    return r;
}

// Both ends are included. The magnitude is taken so that a path with inverted polarity counts too.
double largestMagnitude (const std::vector<double>& r, int from, int to)
{
    auto largest = 0.0;
    for (int lag = from; lag <= to; ++lag)
        largest = juce::jmax (largest, std::abs (r[(size_t) lag]));
    return largest;
}
} // namespace

TEST_F (BundleTest, FullHissInSilenceIsTheShapedHalfWaveNoise)
{
    auto instance = load (rate, 512);
    ASSERT_NE (instance, nullptr);
    set (*instance, "cv_k530_hiss_sldr", "100");

    juce::AudioBuffer<float> audio (2, (int) rate * 8);
    audio.clear();
    juce::String error;
    ASSERT_TRUE (hosting::renderOffline (*instance, audio, { rate, 512, false }, error)) << error;

    // Half-wave noise at -66.6 dB has the mean a / 4; the curve lifts DC by 10^0.317, level 100
    // adds 15 dB, and the 456 output gain at 15 ips and the trim, 10^0.225 and 10^-0.015, follow.
    const auto expectedMean =
        std::pow (10.0, -66.6 / 20.0) / 4.0 * std::pow (10.0, 0.317 + 0.75 + 0.225 - 0.015);
    const auto start = (int) rate;
    for (int ch = 0; ch < 2; ++ch)
    {
        double sum = 0.0, squares = 0.0;
        const auto n = audio.getNumSamples() - start;
        for (int i = start; i < audio.getNumSamples(); ++i)
        {
            sum += audio.getSample (ch, i);
            squares += (double) audio.getSample (ch, i) * audio.getSample (ch, i);
        }
        const auto mean = sum / n;
        EXPECT_NEAR (mean, expectedMean, expectedMean * 0.05) << ch;
        // Uniform half-wave noise of peak a has a standard deviation of about 0.32 a, 1.3 times
        // its mean, before the curve shapes it; a mere DC offset would have almost none.
        EXPECT_GT (std::sqrt (squares / n - mean * mean), 0.5 * expectedMean) << "noise, not a constant";
    }

    // Half-wave noise is white apart from its mean, so the spectrum has the curve's shape: the
    // power in bands around a few frequencies against the curve's over the same bins.
    const auto size = 1 << hissOrder;
    const auto power = powerSpectrum (audio, 0, hissOrder, start);
    const auto bandDb = [&] (double frequency, bool curve)
    {
        // The band reaches 15 % to either side. At 100 Hz that is bins 31 to 42, clear of the
        // mean's leakage around DC; at 19 kHz it ends at 21850 Hz, still below Nyquist.
        const auto first = (int) binOf (frequency * 0.85, size), last = (int) binOf (frequency * 1.15, size);
        double sum = 0.0;
        for (int bin = first; bin <= last; ++bin)
            sum +=
                curve ? std::pow (10.0, hissCurveDb (frequencyOf (bin, size)) / 10.0) : power[(size_t) bin];
        return 10.0 * std::log10 (sum / (last - first + 1));
    };
    // The measured power has an arbitrary scale, so both curves are aligned at 1 kHz and only the
    // shape is compared.
    const auto offset = bandDb (1000.0, false) - bandDb (1000.0, true);
    for (const auto frequency : { 100.0, 160.0, 400.0, 3000.0, 5757.0, 12000.0, 19000.0 })
        EXPECT_NEAR (bandDb (frequency, false) - offset, bandDb (frequency, true), 1.0) << frequency << " Hz";
}

TEST_F (BundleTest, FastWowAndFlutterSpreadAToneIntoSidebands)
{
    // The order matters: the results are read back by index below.
    const struct
    {
        const char* modulation;
        const char* amount;
    } settings[] = { { "ON", "100" }, { "ON", "0" }, { "OFF", "100" } };
    std::vector<Sidebands> measured;

    for (const auto& s : settings)
    {
        auto instance = load (rate, 512);
        ASSERT_NE (instance, nullptr);
        set (*instance, "cv_k530_wfactv_btn", s.modulation);
        set (*instance, "cv_k530_modmode_sldr", "Fast");
        set (*instance, "cv_k530_wowperc_sldr", s.amount);
        set (*instance, "cv_k530_flutterperc_sldr", s.amount);

        auto audio = tone (1000.0, 4.0, 0.1f);
        juce::String error;
        ASSERT_TRUE (hosting::renderOffline (*instance, audio, { rate, 512, false }, error)) << error;
        // Starting fftSize samples before the end leaves room for exactly one segment and skips
        // the first second or so of the render.
        measured.push_back (
            sidebandsOf (powerSpectrum (audio, 0, fftOrder, audio.getNumSamples() - fftSize), 1000.0));
    }

    const auto& full = measured[0];
    const auto& least = measured[1];
    const auto& off = measured[2];
    SCOPED_TRACE ("sideband fractions " + juce::String (full.fraction, 4) + ", " +
                  juce::String (least.fraction, 4) + ", " + juce::String (off.fraction, 6) + "; widths " +
                  juce::String (full.widthHz, 2) + ", " + juce::String (least.widthHz, 2) + ", " +
                  juce::String (off.widthHz, 2) + " Hz");
    EXPECT_GT (full.fraction, 0.5);
    EXPECT_LT (least.fraction, 0.05);
    EXPECT_GT (full.widthHz, 5.0 * least.widthHz);
    EXPECT_LT (off.fraction, 1e-4);
    EXPECT_LT (off.widthHz, least.widthHz);
}

TEST_F (BundleTest, TheTapePathArrivesAtTheReportedLatency)
{
    for (const auto* flange : { "ON", "OFF" })
    {
        auto instance = load (rate, 512);
        ASSERT_NE (instance, nullptr);
        set (*instance, "cv_k530_flange_btn", flange);
        // With both amounts at 0 the delay hardly moves, so its correlation peak stays narrow.
        set (*instance, "cv_k530_modmode_sldr", "Fast");
        set (*instance, "cv_k530_wowperc_sldr", "0");
        set (*instance, "cv_k530_flutterperc_sldr", "0");

        // The render overwrites its buffer, so the input is kept apart for the correlation.
        const auto input = noise (2.0, 3);
        auto audio = input;
        juce::String error;
        ASSERT_TRUE (hosting::renderOffline (*instance, audio, { rate, 512, false }, error)) << error;

        const auto latency = instance->getLatencySamples();
        EXPECT_EQ (latency, juce::String (flange) == "ON" ? 0 : 48) << flange;

        // The strongest path arrives at the latency (the direct one with the flange, the
        // delayed one without it, swinging a little around its 48.5 samples).
        const auto r = crossCorrelation (input, audio, 120, (int) rate);
        const auto strongest = largestMagnitude (r, 0, 120);
        // Both maxima come from the same array, so exact equality is right: it holds when the
        // overall peak lies inside the window, lags 46 to 52 for a latency of 48.
        EXPECT_EQ (largestMagnitude (r, juce::jmax (0, latency - 2), latency + 4), strongest) << flange;
        if (latency == 0)
            EXPECT_GT (largestMagnitude (r, 44, 53), 0.15 * strongest) << "the flange's delayed copy";
        else
            EXPECT_LT (largestMagnitude (r, 0, 4), 0.05 * strongest) << "no direct path";
    }
}
