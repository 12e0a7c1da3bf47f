/*
 * Filters blocks of doubles in place with one second-order section and designs its five
 * coefficients from a frequency, a bandwidth and a gain. The design side ends in
 * updateCoefficients(), which publishes through relaxed atomics; the block loops copy the
 * coefficients into locals before the first sample. Each channel carries two state values from
 * block to block. prepare() has to run before a design for a new sample rate, as the design reads
 * the radiansPerHz it sets.
 */
#include "BandEqFilter.h"

#include "TwoLanes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double tinyStateLimit = (double) 1.0e-8f;
constexpr double pi = 3.141592653589793;

// The design's ratios vanish, rather than blow up, when their divisor does.
double ratio (double numerator, double divisor) noexcept
{
    return divisor == 0.0 ? 0.0 : numerator / divisor;
}

// The stability triangle for z² + a1·z + a2: both poles lie inside the unit circle exactly when
// this holds. With a1 = -1.8, a2 = 0.85 passes (1.8 < 1.85) and a2 = 0.75 fails (1.8 > 1.75).
bool isStableBiquad (double a1, double a2) noexcept
{
    return std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
}
} // namespace

BandEqFilter::BandEqFilter()
    : state (2)
{
    resetState (0.0);
}

void BandEqFilter::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    // One channel at least, so a block is never filtered against missing state.
    state.resize (juce::jmax ((size_t) 1, (size_t) setup.numChannels));
    radiansPerHz = juce::MathConstants<double>::twoPi / sampleRate;
    // At 48 kHz the limits are about 1.95 Hz and 22588 Hz, the upper one short of Nyquist at
    // 24000. setFrequency() doesn't apply them.
    lowestFrequency = sampleRate / 24576.0;
    highestFrequency = sampleRate / 2.125;
    resetState (0.0);
    updateCoefficients();
}

void BandEqFilter::resetState (double value)
{
    for (auto& channel : state)
        channel.fill (value);
}

double BandEqFilter::processSample (int channel, double x) noexcept
{
    if (! juce::isPositiveAndBelow (channel, (int) state.size()))
        return x;

    auto& s = state[(size_t) channel];
    const auto y = b0.load (std::memory_order_relaxed) * x + s[0];
    // s[0] takes the old s[1], so it must be updated before s[1] is overwritten.
    s[0] = b1.load (std::memory_order_relaxed) * x + s[1] - a1.load (std::memory_order_relaxed) * y;
    s[1] = b2.load (std::memory_order_relaxed) * x - a2.load (std::memory_order_relaxed) * y;
    return y;
}

void BandEqFilter::process (const juce::dsp::ProcessContextReplacing<double>& context) noexcept
{
    if (context.isBypassed)
    {
        // With one shared block the input is already the output. The state is left alone, so
        // filtering resumes from the values it had before the bypass.
        if (context.usesSeparateInputAndOutputBlocks())
            context.getOutputBlock().copyFrom (context.getInputBlock());
        return;
    }

    const auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    const auto numChannels = juce::jmin (input.getNumChannels(), output.getNumChannels());
    const auto numSamples = (int) input.getNumSamples();

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        if (channel < state.size())
            processChannel (channel, input.getChannelPointer (channel), output.getChannelPointer (channel),
                            numSamples);
        else if (input.getChannelPointer (channel) != output.getChannelPointer (channel))
            std::copy_n (input.getChannelPointer (channel), numSamples, output.getChannelPointer (channel));
    }

    flushTinyState();
}

// Puts the left filter in one lane and the right in the other. Each call needs two different
// filters: both write their state back at the end, so one object passed twice would keep the right
// lane's state alone.
void BandEqFilter::processPair (BandEqFilter& left, double* leftSamples, BandEqFilter& right,
                                double* rightSamples, int numSamples) noexcept
{
    using twolanes::Lanes;

    const auto l = left.getCoefficients(), r = right.getCoefficients();
    const auto b0 = Lanes::of (l[0], r[0]), b1 = Lanes::of (l[1], r[1]), b2 = Lanes::of (l[2], r[2]);
    const auto a1 = Lanes::of (l[3], r[3]), a2 = Lanes::of (l[4], r[4]);
    auto& ls = left.state[0];
    auto& rs = right.state[0];
    auto s0 = Lanes::of (ls[0], rs[0]), s1 = Lanes::of (ls[1], rs[1]);

    // The operations in the order of processSample.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = twolanes::load (leftSamples, rightSamples, i);
        const auto y = b0 * x + s0;
        s0 = b1 * x + s1 - a1 * y;
        s1 = b2 * x - a2 * y;
        twolanes::store (y, leftSamples, rightSamples, i);
    }

    ls = { s0.left(), s1.left() };
    rs = { s0.right(), s1.right() };
    left.flushTinyState();
    right.flushTinyState();
}

// Each input sample is read before its output is written, so in and out may be the same memory.
void BandEqFilter::processChannel (size_t channel, const double* in, double* out, int numSamples) noexcept
{
    const auto c = getCoefficients();
    auto s0 = state[channel][0], s1 = state[channel][1];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = in[i];
        const auto y = c[0] * x + s0;
        s0 = c[1] * x + s1 - c[3] * y;
        s1 = c[2] * x - c[4] * y;
        out[i] = y;
    }

    state[channel] = { s0, s1 };
}

void BandEqFilter::flushTinyState() noexcept
{
    for (auto& channel : state)
        for (auto& value : channel)
            if (value >= -tinyStateLimit && value <= tinyStateLimit)
                value = 0.0;
}

// Each refusal returns ahead of the stores, so a rejected design leaves all five coefficients as
// they were.
void BandEqFilter::updateCoefficients() noexcept
{
    if (! std::isfinite (gain) || ! std::isfinite (bandwidth) || ! std::isfinite (frequency))
        return;

    constexpr auto G0 = 1.0;
    // A gain of 0, the initial value, is raised to 1e-5 here, which keeps the logarithm finite.
    const auto G = juce::jmax (gain, minimumGain);
    const auto b = juce::jmax (bandwidth, minimumBandwidth);

    // The peak gain in dB over root 2 gives the gain at the band edges.
    const auto GdB = juce::jmax (20.0 * std::log10 (G), -100.0);
    // A gain of 2 is 6.02 dB, so the edges lie at 4.26 dB, a linear GB of about 1.633.
    const auto GBdB = GdB / std::sqrt (2.0);
    const auto GB = GBdB > -100.0 ? std::pow (10.0, GBdB / 20.0) : 0.0;

    // Gain 1 gives GB = 1 as well. F would then be 0 and the design would lose its divisor, so a
    // plain pass-through is stored, whatever the frequency.
    if (G == GB)
    {
        storeIfChanged (b0, 1.0);
        storeIfChanged (b1, 0.0);
        storeIfChanged (b2, 0.0);
        storeIfChanged (a1, 0.0);
        storeIfChanged (a2, 0.0);
        return;
    }

    const auto w0 = frequency * radiansPerHz;
    const auto dw = w0 * b;

    // Written as a negation so that NaN is refused too.
    if (! (w0 > 0.0 && w0 < pi))
        return;

    const auto F = std::abs (G * G - GB * GB);
    const auto G00 = std::abs (G * G - G0 * G0);
    const auto F00 = std::abs (GB * GB - G0 * G0);

    // The analogue prototype's gain at Nyquist, which the digital bell is made to match.
    const auto distanceFromNyquist = (w0 * w0 - pi * pi) * (w0 * w0 - pi * pi);
    const auto bandTerm = ratio (F00 * pi * pi * dw * dw, F);
    // G1 squared is a weighted mean of G0 squared and G squared. It nears G0 for a narrow bell far
    // below Nyquist and nears G as w0 approaches pi.
    const auto G1 =
        std::sqrt (ratio (G0 * G0 * distanceFromNyquist + G * G * bandTerm, distanceFromNyquist + bandTerm));

    const auto G01 = std::abs (G * G - G0 * G1);
    const auto G11 = std::abs (G * G - G1 * G1);
    const auto F01 = std::abs (GB * GB - G0 * G1);
    const auto F11 = std::abs (GB * GB - G1 * G1);

    const auto tanHalfW0 = std::tan (w0 / 2.0);
    const auto W2 = std::sqrt (ratio (G11, G00)) * tanHalfW0 * tanHalfW0;
    const auto DW = (1.0 + std::sqrt (ratio (F00, F11)) * W2) * std::tan (dw / 2.0);

    const auto C = F11 * DW * DW - 2.0 * W2 * (F01 - std::sqrt (F00 * F11));
    const auto D = 2.0 * W2 * (G01 - std::sqrt (G00 * G11));
    const auto A = std::sqrt (ratio (C + D, F));
    const auto B = std::sqrt (ratio (G * G * C + GB * GB * D, F));

    // A and W2 are never negative, so a finite N is at least 1. The division scales a0 to 1; at DC
    // the terms then reduce to G0, and at Nyquist to G1.
    const auto N = 1.0 + W2 + A;
    const std::array<double, 5> design { (G1 + G0 * W2 + B) / N, -2.0 * (G1 - G0 * W2) / N,
                                         (G1 + G0 * W2 - B) / N, -2.0 * (1.0 - W2) / N, (1.0 + W2 - A) / N };

    // A negative value under one of the square roots arrives here as NaN and ends the design.
    for (auto value : design)
        if (! std::isfinite (value))
            return;

    if (! isStableBiquad (design[3], design[4]))
        return;

    storeIfChanged (b0, design[0]);
    storeIfChanged (b1, design[1]);
    storeIfChanged (b2, design[2]);
    storeIfChanged (a1, design[3]);
    storeIfChanged (a2, design[4]);
}

std::array<double, 5> BandEqFilter::getCoefficients() const noexcept
{
    return { b0.load (std::memory_order_relaxed), b1.load (std::memory_order_relaxed),
             b2.load (std::memory_order_relaxed), a1.load (std::memory_order_relaxed),
             a2.load (std::memory_order_relaxed) };
}

void BandEqFilter::storeIfChanged (std::atomic<double>& field, double value) noexcept
{
    if (field.load (std::memory_order_relaxed) != value)
        field.exchange (value, std::memory_order_relaxed);
}
