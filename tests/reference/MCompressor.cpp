// The straightforward form of the compressor, kept to check the fast one against.

#include "dsp/MCompressor.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Returns a fraction, not a percentage, in 10000 equal steps from 0 up to just below the maximum:
// a maximum of 10 with a draw of 5000 gives 0.05.
double randomPercent (double maxPercent, juce::Random& random)
{
    const auto r = (double) random.nextInt (10000);
    return maxPercent * (r / 10000.0) / 100.0;
}

namespace
{
// Reduction in dB of a linear gain, single precision, floored at -100 dB.
float gainToDb (double gain)
{
    return gain > 0.0 ? std::max (20.0f * std::log10 ((float) gain), -100.0f) : -100.0f;
}

// The compression law above a zero threshold: every audible level lies infinitely far above it,
// so a compressing exponent closes the gain fully and any other leaves it alone.
double gainAboveZeroThreshold (double exponent)
{
    return exponent < 0.0 ? 0.0 : 1.0;
}
} // namespace

//==================================================================================================
MCompressor::MCompressor()
{
    update();
}

double MCompressor::boundedRaise (double gain, double sample)
{
    // Less than maxRaise only for a sample within 100 dB of the top of the range.
    const auto magnitude = std::abs (sample);
    // Dividing the largest double by the magnitude gives the greatest gain whose product is still
    // finite: about 1.8 for a sample of 1e308. Magnitudes up to 1 skip the division, which would
    // itself overflow for very small ones.
    const auto most =
        magnitude > 1.0 ? std::min (maxRaise, std::numeric_limits<double>::max() / magnitude) : maxRaise;
    return std::min (gain, most);
}

void MCompressor::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    ballistics.prepare (setup.sampleRate);
    // The size set here decides which channels are processed; processSample returns the samples of
    // other channels unchanged.
    envelope.assign ((size_t) setup.numChannels, 0.0);
    update();
}

// Must run after a change of threshold, ratio or times, as the processing reads the derived
// values. A threshold of -20 dB gives 0.1 with an inverse of 10, and a ratio of 4 gives 0.25. A
// threshold of -200 dB or less counts as zero, and a ratio of zero or less acts as 1.
void MCompressor::update()
{
    threshold = thresholdDb <= -200.0 ? 0.0 : std::pow (10.0, thresholdDb / 20.0);
    thresholdInverse = threshold > 0.0 ? 1.0 / threshold : 0.0;
    ratioInverse = ratio > 0.0 ? 1.0 / ratio : 1.0;
    ballistics.setAttackTime (attackMs);
    ballistics.setReleaseTime (releaseMs);
}

void MCompressor::reset()
{
    std::fill (envelope.begin(), envelope.end(), 0.0);
}

double MCompressor::getEnvelope (int channel) const
{
    return juce::isPositiveAndBelow (channel, (int) envelope.size()) ? envelope[(size_t) channel] : 0.0;
}

//==================================================================================================
double MCompressor::envelopeStep (int channel, double detector)
{
    const auto rms = ballistics.levelType == MBallisticsFilter::rmsLevel;
    const auto in = rms ? detector * detector : std::abs (detector);
    auto& env = envelope[(size_t) channel];
    const auto coef = in > env ? ballistics.attackCoef : ballistics.releaseCoef;
    // Moves towards the input by the part that coef leaves: from 0 towards 1 with 0.9 the envelope
    // reads 0.1, then 0.19. A coefficient of 0 follows at once.
    env = (env - in) * coef + in;
    return rms ? std::sqrt (env) : env;
}

// A ratio of 4 gives -0.75 when compressing and 0.75 when expanding. Compression applies it above
// the threshold, expansion below it.
float MCompressor::exponent() const
{
    return mode == expand ? (float) (1.0 - ratioInverse) : (float) (ratioInverse - 1.0);
}

// The exponent is fixed across the knee. Threshold -20 with a 10 dB knee runs from -25 to -15 and
// gives half of e. Threshold -2 would end at 3, is cut to 0, and gives 5/7 of e. computeGain makes
// sure xe lies above xs, or the division would fail.
double MCompressor::kneeGain (double level) const
{
    const auto e = exponent();
    const auto xs = (float) (thresholdDb - kneeDb / 2.0);
    const auto xe = std::min (0.0f, (float) (thresholdDb + kneeDb / 2.0));

    // The line through (xs, 0) and (xe, e), read at the threshold.
    const auto k = e * ((float) thresholdDb - xs) / (xe - xs);

    if (mode == expand)
    {
        // Expansion measures from the upper end of the knee and reduces below it; compression
        // measures from the lower end and reduces above it.
        const auto ke = std::pow (10.0f, xe / 20.0f);
        return level >= (double) ke ? 1.0 : std::pow (level / (double) ke, (double) k);
    }

    const auto ks = std::pow (10.0f, xs / 20.0f);
    return (double) ks > level ? 1.0 : std::pow (level / (double) ks, (double) k);
}

double MCompressor::computeGain (double level, double levelDb) const
{
    // Silence is never compressed; this also keeps 0/0 out of a zero or underflowed threshold.
    if (mode != expand && level <= 0.0)
        return 1.0;

    const auto halfKnee = kneeDb / 2.0;
    const auto inKnee =
        ratio > 1.0 && kneeDb > 0.0 && thresholdDb - halfKnee < levelDb && levelDb < thresholdDb + halfKnee;

    // A knee squeezed to nothing by its 0 dB end has no slope to offer; the hard law takes over.
    const auto kneeHasWidth =
        std::min (0.0f, (float) (thresholdDb + halfKnee)) > (float) (thresholdDb - halfKnee);

    if (inKnee && kneeHasWidth)
        return kneeGain (level);

    const auto e = exponent();

    // Below the threshold the quotient is under 1 and the exponent positive for ratios above 1, so
    // the gain falls: at ratio 2, a level 20 dB under the threshold is reduced by 10 dB.
    if (mode == expand)
        return level >= threshold ? 1.0 : std::pow (level * thresholdInverse, (double) e);

    if (threshold > level)
        return 1.0;

    // With a threshold of 0.1 and a ratio of 4, a level of 0.4 gives 4^-0.75, about 0.354 or -9
    // dB.
    return threshold > 0.0 ? std::pow (level * thresholdInverse, (double) e) : gainAboveZeroThreshold (e);
}

// Varies the times as the level turns. The crossing flag makes rises and falls alternate, so a
// continued rise draws only once. The flag and the last level are shared by the channels.
void MCompressor::retime (double levelDb, float gainDb)
{
    // Runs from 1 at no reduction to 0 at 20 dB or more; -5 dB gives 0.75. The release is
    // shortened by less than 10 percent at r = 1 and the attack by less than 1 percent, so deep
    // reduction varies the times least.
    const auto r = juce::jlimit (0.0f, 1.0f, (std::max (-20.0f, gainDb) + 20.0f) / 20.0f);
    // Rounding to whole decibels keeps movements within one step from counting as a turn.
    const auto lr = std::round (levelDb);

    if (lr > lastLevelDb && crossing == 0 && levelDb > -60.0)
    {
        crossing = 1;
        if (releaseRetime && ! ballistics.autoRelease)
            ballistics.setReleaseTime ((1.0f - (float) randomPercent (r * 9.99 + 0.01, random)) * releaseMs);
    }
    else if (lastLevelDb > lr && crossing == 1 && levelDb > -60.0)
    {
        crossing = 0;
        if (attackRetime && ! ballistics.autoAttack)
            ballistics.setAttackTime ((1.0f - (float) randomPercent (r * 0.99 + 0.01, random)) * attackMs);
    }

    lastLevelDb = lr;
}

double MCompressor::processSample (int channel, double detector, double sample, bool& floored)
{
    floored = false;

    if (! juce::isPositiveAndBelow (channel, (int) envelope.size()))
        return sample;

    const auto level = envelopeStep (channel, detector);
    const auto levelDb = level > 0.0 ? std::max (20.0 * std::log10 (level), -100.0) : -100.0;

    auto gain = computeGain (level, levelDb);
    // Has to be noted now, because gain is rebuilt from the decibel value below. A raise can come
    // from compressing with a ratio under 1.
    const auto raises = gain > 1.0;
    const auto gainDb = std::min (gainToDb (gain), maxRaiseDb);

    retime (levelDb, gainDb);

    // Reduction beyond the limit is held at the limit and reported through floored: with a limit
    // of 20 dB the gain becomes 0.1.
    if (gainDb < -maxReductionDb)
    {
        gain = std::pow (10.0, -maxReductionDb / 20.0);
        floored = true;
    }
    else
    {
        // A reading of -100 dB stands for a closed gain, so it becomes a true 0 instead of
        // 0.00001.
        gain = gainDb <= -100.0f ? 0.0 : (double) std::pow (10.0f, gainDb / 20.0f);
    }

    if (raises)
        gain = boundedRaise (gain, sample);

    lastGain = (float) gain;
    return gain * sample;
}

void MCompressor::processSamples (int channel, const double* detector, double* samples, float* gains,
                                  int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        bool floored = false;
        samples[i] = processSample (channel, detector[i], samples[i], floored);
        // lastGain is overwritten by each call, so it has to be picked up before the next sample.
        gains[i] = lastGain;
    }
}

// The plain path: a hard knee, compression whatever the mode, and no retiming or reduction limit.
// The block is its own detector signal. The exponent stays in double here, while exponent() rounds
// it to float.
void MCompressor::process (const juce::dsp::ProcessContextReplacing<double>& context)
{
    // In place, so a bypassed block already holds its input.
    if (context.isBypassed)
        return;

    auto& output = context.getOutputBlock();

    const auto numSamples = (int) output.getNumSamples();
    const auto numChannels = juce::jmin ((int) output.getNumChannels(), (int) envelope.size());
    const auto plainExponent = ratioInverse - 1.0;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = output.getChannelPointer ((size_t) ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto level = envelopeStep (ch, samples[i]);

            auto gain = 1.0;
            // Testing for a positive level leaves silence at unity even when the threshold is
            // zero.
            if (level > 0.0 && level >= threshold)
                gain = threshold > 0.0 ? std::pow (level * thresholdInverse, plainExponent)
                                       : gainAboveZeroThreshold (plainExponent);
            if (gain > 1.0)
                gain = boundedRaise (gain, samples[i]);

            lastGain = (float) gain;
            samples[i] *= gain;
        }
    }
}

// The whole block passes the first compressor before the second sees it, so the second one's
// envelope follows the already compressed signal.
void MCompressor::processInSeries (MCompressor& first, MCompressor& second,
                                   const juce::dsp::ProcessContextReplacing<double>& context)
{
    first.process (context);
    second.process (context);
}
