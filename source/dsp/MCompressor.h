#pragma once

#include "dsp/MBallisticsFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

// A uniform fraction in [0, maxPercent / 100), drawn from the caller's generator in steps of
// 1/10000 of maxPercent.
double randomPercent (double maxPercent, juce::Random& random);

// A feed-forward compressor with a configurable ballistics reference frequency, adaptive
// ballistics, a soft knee, an expander mode, a floor on the gain reduction and a random
// re-timing of attack and release at level crossings.
//
// Two entries: processSample() with a separate detector input and the full law, and process()
// over a block with the plain compressor law (no knee, mode, floor or re-timing), which the
// limiter stages use.
//
// Owners write the settings below and call update() (or the ballistics' updateCoefficients()
// for a new reference frequency).
class MCompressor
{
public:
    static constexpr int compress = 0;
    static constexpr int expand = 1;

    // A ratio between 0 and 1 raises the gain instead (above the threshold, or below it when
    // expanding), without end as the level grows: the raise stops at +100 dB, as far up as the
    // reduction's decibels reach down, and short of overflowing the sample.
    static constexpr float maxRaiseDb = 100.0f;
    static constexpr double maxRaise = 1.0e5;

    MCompressor();

    //==============================================================================================
    // Rates, pass-through smoothers, one cleared envelope per channel, then update().
    void prepare (const juce::dsp::ProcessSpec& setup);
    // Derives the linear threshold and ratio and puts the base times into the ballistics.
    void update();
    // Clears every channel's envelope.
    void reset();

    //==============================================================================================
    // One sample of channel `channel`, keyed by `detector`; `floored` tells whether the floor
    // on the reduction set the gain. Channels that were not prepared pass unchanged.
    double processSample (int channel, double detector, double sample, bool& floored);
    // processSample over a block of one channel, each sample's gain (getLastGain() after it)
    // into `gains`.
    void processSamples (int channel, const double* detector, double* samples, float* gains, int numSamples);
    // The plain law over a block, each sample its own key.
    void process (const juce::dsp::ProcessContextReplacing<double>& context);
    // first.process and then second.process over the block, with the same results.
    static void processInSeries (MCompressor& first, MCompressor& second,
                                 const juce::dsp::ProcessContextReplacing<double>& context);

    //==============================================================================================
    // The linear gain of the last sample processed.
    float getLastGain() const { return lastGain; }
    double getEnvelope (int channel) const;
    int getNumChannels() const { return (int) envelope.size(); }

    // The re-timing draws only from this generator.
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }

    //==============================================================================================
    MBallisticsFilter ballistics { 100.0f, MBallisticsFilter::peakLevel };
    double sampleRate = 44100.0;
    double thresholdDb = 0.0;
    double ratio = 1.0; // at or below 0 (or NaN): no compression
    double attackMs = 1.0, releaseMs = 100.0;
    double kneeDb = 0.0;
    double maxReductionDb = 50.0;
    int mode = compress;
    bool attackRetime = false, releaseRetime = false;

private:
    double envelopeStep (int channel, double detector);
    // processSample after the envelope's step.
    double processLevel (double level, double sample, bool& floored);
    // The block entry's law on one channel: each sample times its level's gain.
    void applyPlainLaw (const double* level, double* samples, int n, double plainExponent);

    // Where a ratio below 1 raises the gain, these take the place of processLevel and of the
    // plain law's fast forms, out of their way: nothing sets such a ratio in normal use.
    bool raises() const { return ratioInverse > 1.0; }
    static double boundedRaise (double gain, double sample);
    [[gnu::cold]] double processRaisingLevel (double level, double sample, bool& floored);
    [[gnu::cold]] void processRaisingSamples (int channel, const double* detector, double* samples,
                                              float* gains, int numSamples);
    [[gnu::cold]] void applyRaisingPlainLaw (const double* level, double* samples, int n,
                                             double plainExponent);

    // The law's exponent: negative above the threshold when compressing, positive below it
    // when expanding.
    float exponent() const;
    double computeGain (double level, double levelDb) const;
    double kneeGain (double level) const;
    void retime (double levelDb, float gainDb);
    // The law's gain applied to the sample, floored; `retimes` false where the re-timing would
    // change nothing.
    double applyGain (double gain, double sample, bool& floored, bool retimes, double levelDb = 0.0);

    int crossing = 0;
    float lastGain = 1.0f;
    std::vector<double> envelope;
    double threshold = 1.0, thresholdInverse = 1.0, ratioInverse = 1.0;
    double lastLevelDb = -999.0;
    juce::Random random;
};
