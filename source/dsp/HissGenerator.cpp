/*
 * Clips noise to its positive half, colours it with a chain of second-order filters and mixes the
 * result into the caller's buffer. prepare has to come before the first process call, since a
 * filter that was never designed passes the noise through unchanged. The controls are relaxed
 * atomics that process reads once at the top of a block, so one gain and one voicing hold for the
 * whole block, on both channels.
 */
#include "HissGenerator.h"

namespace
{
using Designs = juce::dsp::IIR::ArrayCoefficients<double>;

double powerOfTen (float exponent)
{
    // The power is taken in single precision and only then widened, so the gains carry float
    // rounding; a double pow would shift the curve slightly.
    return (double) std::pow (10.0f, exponent);
}

// The noise is scaled far below full scale and only its positive half passes.
const double noiseScale = (double) std::pow (10.0f, -66.6f / 20.0f);
const double noiseCeiling = (double) std::pow (10.0f, -30.0f / 20.0f);
} // namespace

HissGenerator::HissGenerator (stk::DSPContext& context)
    : channels { Channel (context), Channel (context) }
{
}

void HissGenerator::Biquad::design (const std::array<double, 6>& c) noexcept
{
    // The six values come as b0, b1, b2, a0, a1, a2. Dividing by a0 lets process leave it out. The
    // state is not touched here.
    const auto a0 = c[3];
    b0 = c[0] / a0;
    b1 = c[1] / a0;
    b2 = c[2] / a0;
    a1 = c[4] / a0;
    a2 = c[5] / a0;
}

void HissGenerator::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;
    const auto rate = setup.sampleRate;

    // The top shelf sits just below 22 kHz; at low rates that is at or past the Nyquist
    // frequency, where its design turns unstable.
    auto topShelf = 22000.0;
    // At 44100 Hz the limit is 22050, so 22000 stays; at 32000 Hz the shelf moves to 14400.
    if (topShelf >= 0.5 * rate)
        topShelf = 0.45 * rate;

    for (auto& channel : channels)
    {
        auto& f = channel.filters;
        f[highShelf].design (Designs::makeHighShelf (rate, topShelf, 0.45, powerOfTen (1.035f)));
        f[lowShelf].design (Designs::makeLowShelf (rate, 19.546, 0.400005, powerOfTen (0.317f)));
        f[lowPeak].design (Designs::makePeakFilter (rate, 160.53, (double) 0.2121f, powerOfTen (1.0625f)));
        f[highPeak].design (Designs::makePeakFilter (rate, 5756.9, (double) 0.707f, powerOfTen (0.1695f)));
        // Designed whether or not the voicing is on, so that switching it during playback needs no
        // design work.
        f[voicingShelf].design (Designs::makeHighShelf (rate, 2000.0, (double) 0.707f, powerOfTen (0.15f)));

        for (auto& filter : f)
            filter.clear();
    }
}

void HissGenerator::setGain (double newGain) noexcept
{
    if (multiplier.load (std::memory_order_relaxed) != newGain)
        multiplier.store (newGain, std::memory_order_relaxed);
}

void HissGenerator::setSeed (unsigned int seed)
{
    channels[0].noise.setSeed (seed);
    // The second channel gets a seed of its own, or both would hiss alike: seed 1 gives it
    // 2654435762. The product wraps modulo 2^32. Zero stays zero, to keep its meaning of seeding
    // from the clock.
    channels[1].noise.setSeed (seed == 0 ? 0 : seed * 2654435761u + 1u);
}

double HissGenerator::levelGain (double newLevel) noexcept
{
    const auto db = newLevel * 65.0 / 100.0 - 50.0;
    // Level 50 gives -17.5 dB, a gain of about 0.133.
    return db > -100.0 ? std::pow (10.0, db / 20.0) : 0.0;
}

void HissGenerator::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto gain =
        multiplier.load (std::memory_order_relaxed) * levelGain (level.load (std::memory_order_relaxed));
    // Level 0 still hisses at -50 dB, so within 0 to 100 only a zero multiplier ends here. The
    // noise sources and filters then stand still and later resume where they stopped.
    if (gain == 0.0)
        return;

    const auto lifted = voicing.load (std::memory_order_relaxed);
    const auto numChannels = juce::jmin (2, buffer.getNumChannels());

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        if (lifted)
            addTo<true> (samples, buffer.getNumSamples(), channels[(size_t) c], gain);
        else
            addTo<false> (samples, buffer.getNumSamples(), channels[(size_t) c], gain);
    }
}

template<bool lifted>
void HissGenerator::addTo (double* samples, int numSamples, Channel& channel, double gain) noexcept
{
    auto& f = channel.filters;

    for (int i = 0; i < numSamples; ++i)
    {
        // Negative draws become 0, which leaves the noise with a positive mean that the filters
        // also see.
        auto x = juce::jlimit (0.0, noiseCeiling, channel.noise.tick() * noiseScale);
        x = f[highShelf].process (x);
        x = f[lowShelf].process (x);
        x = f[lowPeak].process (x);
        x = f[highPeak].process (x);
        if constexpr (lifted)
            x = f[voicingShelf].process (x);
        // The gain comes after the filters, so a change of level does not disturb their state.
        samples[i] += gain * x;
    }
}
