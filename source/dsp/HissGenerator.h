#pragma once

#include "dsp/stk/DSPContext.h"
#include "dsp/stk/Noise.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// Tape hiss: half-wave white noise through a fixed curve of shelves and peaks, added to
// channels 0 and 1 at a level of 0 (-50 dB) to 100 (+15 dB) times a level multiplier. The
// voicing adds a lift above 2 kHz. Each channel draws its own noise source.
//
// The settings are atomic and taken once per block, so they may come from any thread.
class HissGenerator
{
public:
    explicit HissGenerator (stk::DSPContext& context);

    // Not while processing: designs the curve for the rate and clears the filters.
    void prepare (const juce::dsp::ProcessSpec& setup);

    // 0 .. 100.
    void setLevel (double newLevel) noexcept { level.store (newLevel, std::memory_order_relaxed); }
    // The level multiplier; at 0 (as built) nothing is added.
    void setGain (double newGain) noexcept;
    void setVoicing (bool shouldLift) noexcept { voicing.store (shouldLift, std::memory_order_relaxed); }

    double getLevel() const noexcept { return level.load (std::memory_order_relaxed); }
    double getGain() const noexcept { return multiplier.load (std::memory_order_relaxed); }
    bool getVoicing() const noexcept { return voicing.load (std::memory_order_relaxed); }

    // Adds the hiss to channels 0 and 1 (a mono block: channel 0 only).
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    // Restarts both noise sources from a fixed sequence (0: from the clock).
    void setSeed (unsigned int seed);

    // The level gain for a level: 0 is -50 dB, 100 is +15 dB.
    static double levelGain (double level) noexcept;

private:
    // Transposed direct form II, as the framework's filter runs a second-order section.
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double s1 = 0.0, s2 = 0.0;

        void design (const std::array<double, 6>& c) noexcept;
        void clear() noexcept { s1 = s2 = 0.0; }

        double process (double x) noexcept
        {
            const auto y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };

    enum Section
    {
        highShelf = 0,
        lowShelf,
        lowPeak,
        highPeak,
        voicingShelf,
        numSections
    };

    struct Channel
    {
        explicit Channel (stk::DSPContext& context)
            : noise (context)
        {
        }

        stk::Noise noise;
        std::array<Biquad, numSections> filters;
    };

    template<bool lifted>
    void addTo (double* samples, int numSamples, Channel& channel, double gain) noexcept;

    juce::dsp::ProcessSpec setup { 44100.0, 512, 2 };
    std::array<Channel, 2> channels;

    std::atomic<double> level { 0.0 }, multiplier { 0.0 };
    std::atomic<bool> voicing { false };
};
