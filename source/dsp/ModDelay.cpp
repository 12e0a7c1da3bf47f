/*
 * Turns a sine sweep into per-sample delay times and runs up to two channels through delay lines
 * that follow them. Each block takes the targets that update published, then goes through in
 * chunks no longer than the prepared size. A chunk saves the dry input, writes the LFO's phases
 * into a scratch buffer, converts them in place to milliseconds, runs the lines, applies the wet
 * gain and mixes the dry signal back. The lines and the gain overwrite the block, so the dry copy
 * has to come first and the mix last.
 */
#include "ModDelay.h"

#include "dsp/FastMath.h"

ModDelay::ModDelay()
{
    lfo.initialise ([] (double x) { return std::sin (x); });
    setWetProportion (mix.load());
    update();
}

void ModDelay::update() noexcept
{
    // Bypass is expressed purely as targets: the sweep stops, the depth and the wet share go to
    // zero and the wet gain to one. The audio path keeps running, so the ramps carry the change.
    // The stores are relaxed and independent, so a block that overlaps an update may pick up some
    // new targets and some old ones.
    const auto off = bypassed.load (std::memory_order_relaxed);
    frequencyTarget.store (off ? 0.0 : rate.load (std::memory_order_relaxed), std::memory_order_relaxed);
    depthTarget.store (off ? 0.0 : depth.load (std::memory_order_relaxed), std::memory_order_relaxed);
    mixTarget.store (off ? 0.0 : juce::jlimit (0.0, 1.0, mix.load (std::memory_order_relaxed)),
                     std::memory_order_relaxed);
    gainTarget.store (off ? 1.0 : gain.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void ModDelay::prepareFor (const juce::dsp::ProcessSpec& newSetup, double maximumDelaySeconds)
{
    setup = newSetup;
    // This size is also the step of the loop in process, which would never advance with a step of
    // zero.
    setup.maximumBlockSize = juce::jmax (1u, setup.maximumBlockSize);

    for (auto& line : lines)
        line.prepare (setup, maximumDelaySeconds);

    // Two channels whatever the layout: a mono block mixes its one channel.
    dryBuffer.setSize (2, (int) setup.maximumBlockSize);
    resetMixer();
    lfo.prepare (setup);
    // Set before resetLfo, which takes the length of the frequency ramp from it.
    lfoSampleRate = setup.sampleRate;
    resetLfo();
    lfoBuffer.setSize (1, (int) setup.maximumBlockSize);
}

void ModDelay::setSmoothing (float amount) noexcept
{
    for (auto& line : lines)
        line.setSmoothing (amount);
}

void ModDelay::reset()
{
    // The targets come first because resetting a SmoothedValue makes it jump to its current
    // target: the mixer and LFO resets below then land on the latest settings.
    takeTargets();

    for (auto& line : lines)
    {
        line.clear();
        // Setting the delay only moves the target; the snap after it stops the line from gliding
        // in from its old delay.
        line.setDelayMs ((float) baseDelayMs.load());
        line.snapToTarget();
    }

    lfo.reset();
    resetLfo();
    resetMixer();

    depthRamp.reset ((int) std::floor (setup.sampleRate * 0.05));
    depthRamp.setCurrentAndTargetValue (depthTarget.load());
    gainRamp.reset ((int) std::floor (setup.sampleRate * 0.1));
    gainRamp.setCurrentAndTargetValue (gainTarget.load());
}

void ModDelay::resetLfo() noexcept
{
    lfoPhase = 0.0;
    if (lfoSampleRate > 0.0)
        lfoFrequency.reset (lfoSampleRate, 0.05);
}

// The mixer is juce::dsp::DryWetMixer's linear rule with no latency, in one pass: the wet
// scaled, the dry scaled and the two added, each rounded as there.
void ModDelay::setWetProportion (double wet) noexcept
{
    // The two shares add up to one: a wet proportion of 0.25 leaves 0.75 of the dry signal.
    const auto proportion = juce::jlimit (0.0, 1.0, wet);
    dryVolume.setTargetValue (1.0 - proportion);
    wetVolume.setTargetValue (proportion);
}

void ModDelay::resetMixer() noexcept
{
    dryVolume.reset (setup.sampleRate, 0.05);
    wetVolume.reset (setup.sampleRate, 0.05);
}

void ModDelay::mixWithDry (juce::dsp::AudioBlock<double> block) noexcept
{
    const auto n = (int) block.getNumSamples();
    const auto channels = juce::jmin ((int) block.getNumChannels(), dryBuffer.getNumChannels());

    // With both ramps settled the gains are constants, so each channel can be done in its own
    // loop. While either one moves, both ramps must step once per sample and serve both channels,
    // hence the interleaved loop further down.
    if (! dryVolume.isSmoothing() && ! wetVolume.isSmoothing())
    {
        const auto w = wetVolume.getTargetValue(), dv = dryVolume.getTargetValue();
        for (int c = 0; c < channels; ++c)
        {
            auto* out = block.getChannelPointer ((size_t) c);
            const auto* dry = dryBuffer.getReadPointer (c);
            for (int i = 0; i < n; ++i)
                out[i] = out[i] * w + dry[i] * dv;
        }
        return;
    }

    auto* out0 = block.getChannelPointer (0);
    auto* out1 = channels > 1 ? block.getChannelPointer (1) : nullptr;
    const auto* dry0 = dryBuffer.getReadPointer (0);
    // Valid for a mono block too, since the dry buffer is always allocated with two channels; it
    // is read only when out1 exists.
    const auto* dry1 = dryBuffer.getReadPointer (1);
    for (int i = 0; i < n; ++i)
    {
        const auto w = wetVolume.getNextValue(), dv = dryVolume.getNextValue();
        out0[i] = out0[i] * w + dry0[i] * dv;
        if (out1 != nullptr)
            out1[i] = out1[i] * w + dry1[i] * dv;
    }
}

void ModDelay::takeTargets() noexcept
{
    const auto frequency = frequencyTarget.load (std::memory_order_relaxed);
    // The oscillator only keeps the frequency for getLfoFrequency; the sweep itself is stepped
    // from lfoFrequency and lfoPhase.
    lfo.setFrequency (frequency);
    lfoFrequency.setTargetValue (frequency);
    depthRamp.setTargetValue (depthTarget.load (std::memory_order_relaxed));
    gainRamp.setTargetValue (gainTarget.load (std::memory_order_relaxed));

    const auto wet = mixTarget.load (std::memory_order_relaxed);
    // An unchanged mix leaves the mixer's ramps alone. The initial appliedMix of 1 matches the
    // default mix that the constructor has already applied.
    if (wet != appliedMix)
    {
        appliedMix = wet;
        setWetProportion (wet);
    }
}

void ModDelay::process (juce::AudioBuffer<double>& buffer) noexcept
{
    takeTargets();

    // Channels beyond the second are left out of the block, so they stay as they came.
    const auto numChannels = juce::jmin (2, buffer.getNumChannels());
    if (numChannels == 0)
        return;

    // Longer blocks than prepared go through in pieces the mixer and the LFO have room for.
    juce::dsp::AudioBlock<double> whole (buffer.getArrayOfWritePointers(), (size_t) numChannels,
                                         (size_t) buffer.getNumSamples());
    const auto chunk = (size_t) setup.maximumBlockSize;

    for (size_t start = 0; start < whole.getNumSamples(); start += chunk)
        processChunk (whole.getSubBlock (start, juce::jmin (chunk, whole.getNumSamples() - start)));
}

namespace
{
// Our sine is within 1e-11 of the library's, and the delay time is rounded to float: where the
// two could round apart, the library's sine decides, so the delay times are exactly the library's.
struct DelayRounding
{
    double depth, base, margin;

    double operator() (double x, double sine) const noexcept
    {
        // With base 7, depth 0.5 and a sine of 0.5 the swing is 1.75 and the result 8.75 ms. The
        // slack brackets the error of the fast sine: if both ends round to the same float, the
        // exact sine would too, and only otherwise is std::sin paid for.
        auto swung = base * (sine * depth);
        const auto slack = margin + std::abs (swung) * 1.0e-15;
        if ((float) (swung - slack) != (float) (swung + slack))
            swung = base * (std::sin (x) * depth);
        // Two roundings on purpose: the swing becomes a float first, and the sum with the base is
        // rounded again. Merging them could change the last bit of the delay.
        return (double) (float) ((double) (float) swung + base);
    }
};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The explicit init is there because static initialisers may run before the runtime has detected
// the processor's features.
const bool hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2"));

// Four at a time; a lane whose rounding is in doubt goes through the scalar rule.
__attribute__ ((target ("avx2"))) int phasesToDelaysAvx2 (double* phases, int n,
                                                          const DelayRounding& rounding) noexcept
{
    const auto depth = _mm256_set1_pd (rounding.depth), base = _mm256_set1_pd (rounding.base);
    const auto margin = _mm256_set1_pd (rounding.margin), tiny = _mm256_set1_pd (1.0e-15);
    // All bits but the sign, so the AND below yields the absolute value.
    const auto magnitude = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffll));

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const auto x = _mm256_loadu_pd (phases + i);
        const auto sine = fastmath::sin (x);
        const auto swung = _mm256_mul_pd (base, _mm256_mul_pd (sine, depth));
        const auto slack = _mm256_add_pd (margin, _mm256_mul_pd (_mm256_and_pd (swung, magnitude), tiny));
        const auto below = _mm256_cvtpd_ps (_mm256_sub_pd (swung, slack));
        const auto above = _mm256_cvtpd_ps (_mm256_add_pd (swung, slack));

        // One doubtful lane sends the whole group through the scalar rule, which calls std::sin
        // only for the lanes that need it. The phases are still intact here, as nothing has been
        // stored over them yet.
        if (_mm_movemask_ps (_mm_cmpneq_ps (below, above)) != 0)
        {
            double sines[4];
            _mm256_storeu_pd (sines, sine);
            for (int k = 0; k < 4; ++k)
                phases[i + k] = rounding (phases[i + k], sines[k]);
            continue;
        }

        const auto rounded = _mm256_cvtps_pd (_mm256_cvtpd_ps (swung));
        _mm256_storeu_pd (phases + i, _mm256_cvtps_pd (_mm256_cvtpd_ps (_mm256_add_pd (rounded, base))));
    }
    // A multiple of four; the caller finishes the remaining samples from this index.
    return i;
}
#endif
} // namespace

void ModDelay::phasesToDelays (double* phases, int n, double depth, double baseMs, bool allowWide) noexcept
{
    // Ten times the sine's 1e-11 error bound, scaled to the swing: base 7 and depth 0.5 give a
    // margin of 3.5e-10 ms.
    const DelayRounding rounding { depth, baseMs, std::abs (baseMs * depth) * 1.0e-10 };
    int i = 0;

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (allowWide && hasAvx2)
        i = phasesToDelaysAvx2 (phases, n, rounding);
#else
    juce::ignoreUnused (allowWide);
#endif

    // Takes over where the wide loop stopped; a last odd sample goes through the scalar sine
    // below.
    for (; i + 2 <= n; i += 2)
    {
        double sines[2];
        _mm_storeu_pd (sines, fastmath::sin (_mm_loadu_pd (phases + i)));
        phases[i] = rounding (phases[i], sines[0]);
        phases[i + 1] = rounding (phases[i + 1], sines[1]);
    }
    for (; i < n; ++i)
        phases[i] = rounding (phases[i], fastmath::sin (phases[i]));
}

void ModDelay::processChunk (juce::dsp::AudioBlock<double> block) noexcept
{
    const auto n = (int) block.getNumSamples();

    // The depth moves once per chunk: skipping first means the whole chunk uses the value the ramp
    // reaches at its end.
    depthRamp.skip (n);
    for (size_t c = 0; c < block.getNumChannels(); ++c)
        dryBuffer.copyFrom ((int) c, 0, block.getChannelPointer (c), n);

    // The LFO's phases first (each waits on the one before), then the sines two at a time.
    auto* swing = lfoBuffer.getWritePointer (0);
    constexpr auto pi = juce::MathConstants<double>::pi, twoPi = juce::MathConstants<double>::twoPi;
    const auto baseIncrement = twoPi / lfoSampleRate;
    auto phase = lfoPhase;
    const auto advance = [&phase, twoPi] (double increment)
    {
        // Returns the phase from before the step, less pi, so the first sample after a reset gets
        // -pi, where the sine is practically zero. Wrapping keeps the stored phase below two pi,
        // so it does not lose precision over a long run.
        const auto last = phase;
        auto next = last + increment;
        while (next >= twoPi)
            next -= twoPi;
        phase = next;
        return last - pi;
    };

    if (lfoFrequency.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
            swing[i] = advance (baseIncrement * lfoFrequency.getNextValue());
    }
    else
    {
        // A settled ramp returns its target, so one increment serves the whole chunk.
        const auto increment = baseIncrement * lfoFrequency.getNextValue();
        for (int i = 0; i < n; ++i)
            swing[i] = advance (increment);
    }
    lfoPhase = phase;

    // The delay time per sample, the same for both lines.
    phasesToDelays (swing, n, (double) (float) depthRamp.getCurrentValue(),
                    baseDelayMs.load (std::memory_order_relaxed));

    // Both branches step the lines in the same way; the pair form needs two channels.
    if (block.getNumChannels() == 2)
    {
        ModDelayLine::processPair (lines[0], block.getChannelPointer (0), lines[1],
                                   block.getChannelPointer (1), swing, n);
    }
    else
    {
        for (size_t c = 0; c < block.getNumChannels(); ++c)
        {
            auto& line = lines[c];
            auto* samples = block.getChannelPointer (c);
            for (int i = 0; i < n; ++i)
            {
                line.setDelayMs ((float) swing[i]);
                line.processSample (samples[i]);
            }
        }
    }

    // Like the depth, the gain is one value per chunk. It is applied before the mix, so the dry
    // signal is not scaled.
    gainRamp.skip (n);
    const auto g = gainRamp.getCurrentValue();
    if (g != 1.0)
        block.multiplyBy (g);

    mixWithDry (block);
}
