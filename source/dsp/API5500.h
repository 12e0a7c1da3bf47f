#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>
#include <vector>

// A topology-preserving state-variable filter with six output modes, the lo-fi equaliser's
// section. k is the output gain, which may glide linearly to each new value over 11025 samples:
//   0: k lp    1: k hp    2: x + k lp / resonance    3: x + k hp / resonance    4: k bp
//   5 (and any other): x + k bp / resonance for k >= 0, x + k bp / (3 resonance) for k < 0.
//
// The owner sets mode, cutoff and resonance and then calls updateCoefficients, setGain or
// prepare. Those may come from any thread: the audio thread redesigns at its next block.
template<typename SampleType>
class API5500
{
public:
    explicit API5500 (const juce::String& filterName)
        : name (filterName)
    {
        gainRamp.reset (gainRampSteps);
        design();
    }

    // Not while processing: sizes and clears the states and redesigns for the rate.
    void prepare (const juce::dsp::ProcessSpec& setup)
    {
        sampleRate = setup.sampleRate;
        s1.assign (setup.numChannels, SampleType (0));
        s2.assign (setup.numChannels, SampleType (0));
        stepsPerSample = juce::jmax (1, (int) std::floor (sampleRate * 0.00001));
        redesignRequested.store (false);
        design();
        if (gainRequested.exchange (false))
            takeGain();
    }

    void setGain (double newGain) noexcept
    {
        targetGain.store (newGain, std::memory_order_relaxed);
        gainRequested.store (true, std::memory_order_release);
        updateCoefficients();
    }

    void setGainRampOn (bool shouldRamp) noexcept
    {
        useGainRamp.store (shouldRamp, std::memory_order_relaxed);
    }

    void updateCoefficients() noexcept { redesignRequested.store (true, std::memory_order_release); }

    // Every channel the filter was prepared for, in place; tiny states are flushed afterwards.
    void process (juce::AudioBuffer<SampleType>& buffer) noexcept
    {
        if (redesignRequested.exchange (false, std::memory_order_acquire))
            design();
        if (gainRequested.exchange (false, std::memory_order_acquire))
            takeGain();

        const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) s1.size());
        const auto numSamples = buffer.getNumSamples();
        const auto ramping = useGainRamp.load (std::memory_order_relaxed);
        auto rampAfterBlock = gainRamp;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Every channel hears the same gain at the same sample.
            auto ramp = gainRamp;
            auto* samples = buffer.getWritePointer (ch);
            auto& a = s1[(size_t) ch];
            auto& b = s2[(size_t) ch];

            for (int i = 0; i < numSamples; ++i)
            {
                ramp.skip (stepsPerSample);
                const auto x = samples[i];
                const auto hp = (x - (g + R2) * a - b) * h;
                const auto bp = g * hp + a;
                a = g * hp + bp;
                const auto lp = g * bp + b;
                b = g * bp + lp;

                const auto k = ramping ? ramp.getCurrentValue() : currentGain;
                samples[i] = output (x, lp, bp, hp, k);
            }

            rampAfterBlock = ramp;
        }

        if (numChannels == 0)
            rampAfterBlock.skip (stepsPerSample * numSamples);
        gainRamp = rampAfterBlock;

        flushTinyStates();
    }

    //==============================================================================================
    double getGainInUse() const noexcept
    {
        return useGainRamp.load (std::memory_order_relaxed) ? gainRamp.getCurrentValue() : currentGain;
    }
    SampleType getState (int which, int channel) const noexcept
    {
        return (which == 0 ? s1 : s2)[(size_t) channel];
    }

    const juce::String name;
    std::atomic<int> mode { 5 };
    std::atomic<double> cutoff { 1000.0 };
    // Also divides the shelf and peak outputs.
    std::atomic<double> resonance { 0.5 };

private:
    SampleType output (SampleType x, SampleType lp, SampleType bp, SampleType hp, double k) const noexcept
    {
        switch (activeMode)
        {
            case 0:
                return k * lp;
            case 1:
                return k * hp;
            case 2:
                return x + k * lp * R2;
            case 3:
                return x + k * hp * R2;
            case 4:
                return k * bp;
            default:
                return x + k * bp * (k >= 0.0 ? R2 : R2third);
        }
    }

    // Audio thread, or while nothing processes. A cut-off outside (0, Nyquist) or a resonance
    // at or below 0 keeps the previous design.
    void design() noexcept
    {
        activeMode = mode.load (std::memory_order_relaxed);
        const auto q = resonance.load (std::memory_order_relaxed);
        const auto fc = cutoff.load (std::memory_order_relaxed);
        if (! (q > 0.0 && fc > 0.0 && fc < 0.5 * sampleRate))
            return;

        g = std::tan (juce::MathConstants<double>::pi * fc / sampleRate);
        R2 = 1.0 / q;
        R2third = R2 / 3.0;
        h = 1.0 / (1.0 + R2 * g + g * g);
    }

    void takeGain() noexcept
    {
        currentGain = targetGain.load (std::memory_order_relaxed);
        gainRamp.setTargetValue (currentGain);
    }

    void flushTinyStates() noexcept
    {
        // The threshold is the single-precision 1e-8.
        constexpr auto tiny = (SampleType) 1.0e-8f;
        for (auto* states : { &s1, &s2 })
            for (auto& s : *states)
                if (std::abs (s) <= tiny)
                    s = SampleType (0);
    }

    static constexpr int gainRampSteps = 11025; // a quarter second at 44.1 kHz, whatever the rate

    std::vector<SampleType> s1, s2;
    double sampleRate = 44100.0;
    double g = 0.0, R2 = 2.0, R2third = 2.0 / 3.0, h = 1.0;
    int activeMode = 5;
    int stepsPerSample = 1;

    std::atomic<double> targetGain { 1.0 };
    std::atomic<bool> useGainRamp { false }, redesignRequested { false }, gainRequested { false };
    double currentGain = 1.0;
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> gainRamp { 0.0 };
};
