#include "MCompressor.h"

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// A detector level in dB, floored at -100 dB: 20 log10 x as a multiple of log2 x, which runs
// without a library call.
double decibelsOfLevel (double level)
{
    constexpr double dbPerOctave = 6.020599913279624;
    return ! (level > 0.0) ? -100.0
           : level == std::numeric_limits<double>::infinity()
               ? level
               : std::max (dbPerOctave * fastmath::log2 (level), -100.0);
}

// The compression law above a zero threshold: every audible level lies infinitely far above it,
// so a compressing exponent closes the gain fully and any other leaves it alone.
double gainAboveZeroThreshold (double exponent)
{
    return exponent < 0.0 ? 0.0 : 1.0;
}

// The levels whose decibels round to n, for n from lowestRoundedDb up: entry n - lowestRoundedDb
// and the next one bound them, each drawn in by a billionth so that a level between them rounds
// to n however its logarithm is approximated. Filled before any audio runs.
constexpr int lowestRoundedDb = -99, highestRoundedDb = 40;
struct RoundedDbBounds
{
    double low[highestRoundedDb - lowestRoundedDb + 1], high[highestRoundedDb - lowestRoundedDb + 1];
};

const RoundedDbBounds roundedDbBounds = []
{
    RoundedDbBounds bounds {};
    for (int n = lowestRoundedDb; n <= highestRoundedDb; ++n)
    {
        bounds.low[n - lowestRoundedDb] = std::pow (10.0, (n - 0.5) / 20.0) * (1.0 + 1.0e-9);
        bounds.high[n - lowestRoundedDb] = std::pow (10.0, (n + 0.5) / 20.0) * (1.0 - 1.0e-9);
    }
    return bounds;
}();
#if defined(__SSE2__)
// The plain law's two-lane loop below on four lanes, where the processor has AVX2: every lane does
// the same arithmetic, so a sample gets the same gain either way. Returns how many it took.
__attribute__ ((target ("avx2"))) int plainLawInFours (const double* level, double* samples, int n,
                                                       double threshold, double thresholdInverse,
                                                       double exponent)
{
    const auto t = _mm256_set1_pd (threshold), inverse = _mm256_set1_pd (thresholdInverse),
               exponentV = _mm256_set1_pd (exponent), one = _mm256_set1_pd (1.0);
    auto i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const auto l = _mm256_loadu_pd (level + i);
        const auto acts = _mm256_and_pd (_mm256_cmp_pd (l, _mm256_setzero_pd(), _CMP_GT_OS),
                                         _mm256_cmp_pd (l, t, _CMP_GE_OS));
        if (_mm256_movemask_pd (acts) == 0)
            continue;

        auto power = _mm256_mul_pd (exponentV, fastmath::log2 (_mm256_mul_pd (l, inverse)));
        power = _mm256_min_pd (_mm256_max_pd (power, _mm256_set1_pd (-1022.0)), _mm256_set1_pd (1023.0));
        const auto gain = fastmath::select (acts, fastmath::exp2 (power), one);
        _mm256_storeu_pd (samples + i, _mm256_mul_pd (_mm256_loadu_pd (samples + i), gain));
    }
    return i;
}

// Asked once as the library loads, before any block.
const bool hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2"));
#endif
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
    const auto most =
        magnitude > 1.0 ? std::min (maxRaise, std::numeric_limits<double>::max() / magnitude) : maxRaise;
    return std::min (gain, most);
}

void MCompressor::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    ballistics.prepare (setup.sampleRate);
    envelope.assign ((size_t) setup.numChannels, 0.0);
    update();
}

void MCompressor::update()
{
    threshold = thresholdDb <= -200.0 ? 0.0 : std::pow (10.0, thresholdDb / 20.0);
    thresholdInverse = threshold > 0.0 ? 1.0 / threshold : 0.0;
    // A ratio at or below 0 has no compression law (0 would make the slope infinite): unity.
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
    env = (env - in) * coef + in;
    return rms ? std::sqrt (env) : env;
}

float MCompressor::exponent() const
{
    return mode == expand ? (float) (1.0 - ratioInverse) : (float) (ratioInverse - 1.0);
}

double MCompressor::kneeGain (double level) const
{
    const auto e = exponent();
    const auto xs = (float) (thresholdDb - kneeDb / 2.0);
    const auto xe = std::min (0.0f, (float) (thresholdDb + kneeDb / 2.0));

    // The line through (xs, 0) and (xe, e), read at the threshold.
    const auto k = e * ((float) thresholdDb - xs) / (xe - xs);

    if (mode == expand)
    {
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

    if (mode == expand)
        return level >= threshold ? 1.0 : std::pow (level * thresholdInverse, (double) e);

    if (threshold > level)
        return 1.0;

    return threshold > 0.0 ? std::pow (level * thresholdInverse, (double) e) : gainAboveZeroThreshold (e);
}

void MCompressor::retime (double levelDb, float gainDb)
{
    const auto r = juce::jlimit (0.0f, 1.0f, (std::max (-20.0f, gainDb) + 20.0f) / 20.0f);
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
    return raises() ? processRaisingLevel (level, sample, floored) : processLevel (level, sample, floored);
}

double MCompressor::processLevel (double level, double sample, bool& floored)
{
    // Mostly the level's decibels round to the last ones: the re-timing then has nothing to do,
    // and where all those decibels lie on one side of the knee, the law needs only one of them.
    if (lastLevelDb >= lowestRoundedDb && lastLevelDb <= highestRoundedDb)
    {
        const auto halfKnee = kneeDb / 2.0;
        const auto kneeApart = ! (ratio > 1.0 && kneeDb > 0.0) ||
                               lastLevelDb + 0.5 < thresholdDb - halfKnee ||
                               lastLevelDb - 0.5 > thresholdDb + halfKnee;
        const auto n = (int) lastLevelDb - lowestRoundedDb;
        if (kneeApart && level >= roundedDbBounds.low[n] && level <= roundedDbBounds.high[n])
            return applyGain (computeGain (level, lastLevelDb), sample, floored, false);
    }

    const auto levelDb = decibelsOfLevel (level);
    return applyGain (computeGain (level, levelDb), sample, floored, true, levelDb);
}

double MCompressor::processRaisingLevel (double level, double sample, bool& floored)
{
    // processLevel's full step, with the raise bounded. No knee acts below a ratio of 1.
    const auto db = decibelsOfLevel (level);
    auto gain = computeGain (level, db);
    const auto gainDb = std::min (gainToDb (gain), maxRaiseDb);

    retime (db, gainDb);

    const auto lawRaises = gain > 1.0;
    if (gainDb < -maxReductionDb)
    {
        gain = std::pow (10.0, -maxReductionDb / 20.0);
        floored = true;
    }
    else
    {
        gain = gainDb <= -100.0f ? 0.0 : (double) std::pow (10.0f, gainDb / 20.0f);
    }

    if (lawRaises)
        gain = boundedRaise (gain, sample);

    lastGain = (float) gain;
    return gain * sample;
}

void MCompressor::processRaisingSamples (int channel, const double* detector, double* samples, float* gains,
                                         int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        bool floored = false;
        samples[i] = processRaisingLevel (envelopeStep (channel, detector[i]), samples[i], floored);
        gains[i] = lastGain;
    }
}

void MCompressor::processSamples (int channel, const double* detector, double* samples, float* gains,
                                  int numSamples)
{
    if (! juce::isPositiveAndBelow (channel, (int) envelope.size()))
    {
        std::fill (gains, gains + numSamples, lastGain);
        return;
    }

    if (raises())
    {
        processRaisingSamples (channel, detector, samples, gains, numSamples);
        return;
    }

    // processSample with what stays put held in locals. Mostly the level's decibels round to the
    // last ones, no knee lies near them and the level is below the threshold: the gain is then
    // exactly 1, found by comparisons alone. Anything else takes the full step, after which the
    // rounded decibels and the ballistics' coefficients are read again.
    const auto rms = ballistics.levelType == MBallisticsFilter::rmsLevel;
    const auto halfKnee = kneeDb / 2.0;
    const auto hasKnee = ratio > 1.0 && kneeDb > 0.0;
    const auto unityPasses = ! (0.0f < -maxReductionDb);
    const auto expanding = mode == expand;
    const auto t = threshold;

    auto attack = ballistics.attackCoef, release = ballistics.releaseCoef;
    auto low = 0.0, high = -1.0;
    const auto readRoundedDb = [&]
    {
        attack = ballistics.attackCoef;
        release = ballistics.releaseCoef;
        low = 0.0;
        high = -1.0;
        if (lastLevelDb >= lowestRoundedDb && lastLevelDb <= highestRoundedDb && unityPasses &&
            (! hasKnee || lastLevelDb + 0.5 < thresholdDb - halfKnee ||
             lastLevelDb - 0.5 > thresholdDb + halfKnee))
        {
            const auto n = (int) lastLevelDb - lowestRoundedDb;
            low = roundedDbBounds.low[n];
            high = roundedDbBounds.high[n];
        }
    };
    readRoundedDb();

    auto env = envelope[(size_t) channel];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto d = detector[i];
        const auto in = rms ? d * d : std::abs (d);
        const auto coef = in > env ? attack : release;
        env = (env - in) * coef + in;
        const auto level = rms ? std::sqrt (env) : env;

        const auto unity = expanding ? level >= t : (level <= 0.0 || t > level);
        if (unity && level >= low && level <= high)
        {
            lastGain = 1.0f;
            gains[i] = 1.0f;
            continue;
        }

        bool floored = false;
        samples[i] = processLevel (level, samples[i], floored);
        gains[i] = lastGain;
        readRoundedDb();
    }

    envelope[(size_t) channel] = env;
}

double MCompressor::applyGain (double gain, double sample, bool& floored, bool retimes, double levelDb)
{
    // Mostly the level is below the threshold: a gain of exactly 1 is 0 dB, and 0 dB is a gain of
    // exactly 1 again, without the logarithm and the power.
    if (gain == 1.0 && ! (0.0f < -maxReductionDb))
    {
        if (retimes)
            retime (levelDb, 0.0f);
        lastGain = 1.0f;
        return sample;
    }

    const auto gainDb = gainToDb (gain);

    if (retimes)
        retime (levelDb, gainDb);

    if (gainDb < -maxReductionDb)
    {
        gain = std::pow (10.0, -maxReductionDb / 20.0);
        floored = true;
    }
    else
    {
        gain = gainDb <= -100.0f ? 0.0 : (double) std::pow (10.0f, gainDb / 20.0f);
    }

    lastGain = (float) gain;
    return gain * sample;
}

// The envelopes of up to two channels advance side by side, so that neither waits on the other's
// chain of dependent steps; the gains are then taken two lanes at a time, as powers of two of
// the exponent times the logarithm.
void MCompressor::process (const juce::dsp::ProcessContextReplacing<double>& context)
{
    // In place, so a bypassed block already holds its input.
    if (context.isBypassed)
        return;

    auto& output = context.getOutputBlock();
    const auto numSamples = (int) output.getNumSamples();
    const auto numChannels = juce::jmin ((int) output.getNumChannels(), (int) envelope.size());
    const auto plainExponent = ratioInverse - 1.0;
    const auto rms = ballistics.levelType == MBallisticsFilter::rmsLevel;
    const auto attack = ballistics.attackCoef, release = ballistics.releaseCoef;

    constexpr int chunk = 256;
    double level[2][chunk];

    for (int firstChannel = 0; firstChannel < numChannels; firstChannel += 2)
    {
        const auto pair = juce::jmin (2, numChannels - firstChannel);
        double* samples[2] = { output.getChannelPointer ((size_t) firstChannel),
                               output.getChannelPointer ((size_t) (firstChannel + pair - 1)) };
        double env[2] = { envelope[(size_t) firstChannel], envelope[(size_t) (firstChannel + pair - 1)] };

        for (int start = 0; start < numSamples; start += chunk)
        {
            const auto length = juce::jmin (chunk, numSamples - start);

            for (int i = 0; i < length; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    const auto x = samples[c][start + i];
                    const auto in = rms ? x * x : std::abs (x);
                    const auto coef = in > env[c] ? attack : release;
                    env[c] = (env[c] - in) * coef + in;
                    level[c][i] = env[c];
                }

            for (int c = 0; c < pair; ++c)
            {
                if (rms)
                    for (int i = 0; i < length; ++i)
                        level[c][i] = std::sqrt (level[c][i]);

                applyPlainLaw (level[c], samples[c] + start, length, plainExponent);
            }
        }

        for (int c = 0; c < pair; ++c)
            envelope[(size_t) (firstChannel + c)] = env[c];
    }
}

namespace
{
constexpr int seriesPiece = 64;

struct SeriesStage
{
    double attack, release;
    double env[2];
    double level[2][seriesPiece];
};

#if defined(__SSE2__)
// One envelope step of process() on a channel pair, its two envelopes in one register.
template<bool rms>
inline __m128d envelopePair (__m128d env, __m128d x, __m128d attack, __m128d release) noexcept
{
    const auto in =
        rms ? _mm_mul_pd (x, x) : _mm_and_pd (x, _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffll)));
    const auto coef = fastmath::select (_mm_cmpgt_pd (in, env), attack, release);
    return _mm_add_pd (_mm_mul_pd (_mm_sub_pd (env, in), coef), in);
}

// Piece p of the first stage's envelopes beside piece p - 1 of the second's.
template<bool rmsA, bool rmsB>
void seriesEnvelopes (SeriesStage& a, SeriesStage& b, double* const* samples, int startA, int lengthA,
                      int startB, int lengthB)
{
    auto envA = _mm_loadu_pd (a.env), envB = _mm_loadu_pd (b.env);
    const auto attackA = _mm_set1_pd (a.attack), releaseA = _mm_set1_pd (a.release);
    const auto attackB = _mm_set1_pd (b.attack), releaseB = _mm_set1_pd (b.release);
    const double *xa0 = samples[0] + startA, *xa1 = samples[1] + startA;
    const double *xb0 = samples[0] + startB, *xb1 = samples[1] + startB;
    const auto both = std::min (lengthA, lengthB);
    const auto pairOf = [] (const double* x0, const double* x1, int i)
    { return _mm_loadh_pd (_mm_load_sd (x0 + i), x1 + i); };

    auto i = 0;
    for (; i < both; ++i)
    {
        envA = envelopePair<rmsA> (envA, pairOf (xa0, xa1, i), attackA, releaseA);
        envB = envelopePair<rmsB> (envB, pairOf (xb0, xb1, i), attackB, releaseB);
        _mm_storel_pd (a.level[0] + i, envA);
        _mm_storeh_pd (a.level[1] + i, envA);
        _mm_storel_pd (b.level[0] + i, envB);
        _mm_storeh_pd (b.level[1] + i, envB);
    }
    for (int j = i; j < lengthA; ++j)
    {
        envA = envelopePair<rmsA> (envA, pairOf (xa0, xa1, j), attackA, releaseA);
        _mm_storel_pd (a.level[0] + j, envA);
        _mm_storeh_pd (a.level[1] + j, envA);
    }
    for (int j = i; j < lengthB; ++j)
    {
        envB = envelopePair<rmsB> (envB, pairOf (xb0, xb1, j), attackB, releaseB);
        _mm_storel_pd (b.level[0] + j, envB);
        _mm_storeh_pd (b.level[1] + j, envB);
    }

    _mm_storeu_pd (a.env, envA);
    _mm_storeu_pd (b.env, envB);
}
#else
// One envelope step of process() on one lane.
template<bool rms>
inline double envelopeStep (double env, double x, double attack, double release) noexcept
{
    const auto in = rms ? x * x : std::abs (x);
    const auto coef = in > env ? attack : release;
    return (env - in) * coef + in;
}

template<bool rmsA, bool rmsB>
void seriesEnvelopes (SeriesStage& a, SeriesStage& b, double* const* samples, int startA, int lengthA,
                      int startB, int lengthB)
{
    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < lengthA; ++i)
            a.level[c][i] = a.env[c] =
                envelopeStep<rmsA> (a.env[c], samples[c][startA + i], a.attack, a.release);
        for (int i = 0; i < lengthB; ++i)
            b.level[c][i] = b.env[c] =
                envelopeStep<rmsB> (b.env[c], samples[c][startB + i], b.attack, b.release);
    }
}
#endif
} // namespace

// Each stage's envelopes step as in process(), but the second stage runs one piece behind the
// first, so that four chains of dependent steps are in flight instead of two; a piece meets the
// first stage's gains before the second stage reads it.
void MCompressor::processInSeries (MCompressor& first, MCompressor& second,
                                   const juce::dsp::ProcessContextReplacing<double>& context)
{
    if (context.isBypassed)
        return;

    auto& output = context.getOutputBlock();
    const auto numSamples = (int) output.getNumSamples();
    const auto numChannels = juce::jmin ((int) output.getNumChannels(), (int) first.envelope.size());

    if (numSamples < 1 || first.envelope.size() != second.envelope.size())
    {
        first.process (context);
        second.process (context);
        return;
    }

    MCompressor* const compressors[2] = { &first, &second };
    SeriesStage stages[2];
    bool rms[2];
    for (int s = 0; s < 2; ++s)
    {
        stages[s].attack = compressors[s]->ballistics.attackCoef;
        stages[s].release = compressors[s]->ballistics.releaseCoef;
        rms[s] = compressors[s]->ballistics.levelType == MBallisticsFilter::rmsLevel;
    }

    const auto envelopes = rms[0] ? (rms[1] ? &seriesEnvelopes<true, true> : &seriesEnvelopes<true, false>)
                                  : (rms[1] ? &seriesEnvelopes<false, true> : &seriesEnvelopes<false, false>);
    const auto lengthOf = [numSamples] (int p)
    { return juce::jmin (seriesPiece, numSamples - p * seriesPiece); };
    const auto numPieces = (numSamples + seriesPiece - 1) / seriesPiece;

    for (int firstChannel = 0; firstChannel < numChannels; firstChannel += 2)
    {
        const auto pair = juce::jmin (2, numChannels - firstChannel);
        double* samples[2] = { output.getChannelPointer ((size_t) firstChannel),
                               output.getChannelPointer ((size_t) (firstChannel + pair - 1)) };
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 2; ++c)
                stages[s].env[c] =
                    compressors[s]->envelope[(size_t) (firstChannel + juce::jmin (c, pair - 1))];

        const auto applyLaw = [&] (int s, int start, int length)
        {
            for (int c = 0; c < pair; ++c)
            {
                auto* levels = stages[s].level[c];
                if (rms[s])
                    for (int i = 0; i < length; ++i)
                        levels[i] = std::sqrt (levels[i]);

                auto& compressor = *compressors[s];
                compressor.applyPlainLaw (levels, samples[c] + start, length, compressor.ratioInverse - 1.0);
            }
        };

        for (int p = 0; p <= numPieces; ++p)
        {
            const auto lengthA = p < numPieces ? lengthOf (p) : 0;
            const auto lengthB = p > 0 ? lengthOf (p - 1) : 0;
            const auto startA = p * seriesPiece, startB = (p - 1) * seriesPiece;
            envelopes (stages[0], stages[1], samples, startA, lengthA, startB, lengthB);

            if (lengthA > 0)
                applyLaw (0, startA, lengthA);
            if (lengthB > 0)
                applyLaw (1, startB, lengthB);
        }

        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < pair; ++c)
                compressors[s]->envelope[(size_t) (firstChannel + c)] = stages[s].env[c];
    }
}

void MCompressor::applyPlainLaw (const double* level, double* samples, int n, double plainExponent)
{
    if (n < 1)
        return;

    if (plainExponent > 0.0)
    {
        applyRaisingPlainLaw (level, samples, n, plainExponent);
        return;
    }

    if (! (threshold > 0.0))
    {
        const auto closed = gainAboveZeroThreshold (plainExponent);
        for (int i = 0; i < n; ++i)
            samples[i] *= level[i] > 0.0 ? closed : 1.0;
        lastGain = (float) (level[n - 1] > 0.0 ? closed : 1.0);
        return;
    }

    // Below 2^-1022 the power is too small to matter, and it is kept from overflowing above.
    constexpr double lowest = -1022.0, highest = 1023.0;
    const auto gainOf = [&] (double l)
    {
        if (! (l > 0.0 && l >= threshold))
            return 1.0;

        const auto power =
            juce::jlimit (lowest, highest, plainExponent * fastmath::log2 (l * thresholdInverse));
        return fastmath::exp2 (power);
    };

    auto i = 0;
#if defined(__SSE2__)
    if (hasAvx2)
        i = plainLawInFours (level, samples, n, threshold, thresholdInverse, plainExponent);

    const auto t = _mm_set1_pd (threshold), inverse = _mm_set1_pd (thresholdInverse),
               exponentV = _mm_set1_pd (plainExponent), one = _mm_set1_pd (1.0);
    for (; i + 2 <= n; i += 2)
    {
        const auto l = _mm_loadu_pd (level + i);
        const auto acts = _mm_and_pd (_mm_cmpgt_pd (l, _mm_setzero_pd()), _mm_cmpge_pd (l, t));
        // Mostly the level stays below the threshold, and a gain of 1 changes nothing.
        if (_mm_movemask_pd (acts) == 0)
            continue;

        auto power = _mm_mul_pd (exponentV, fastmath::log2 (_mm_mul_pd (l, inverse)));
        power = _mm_min_pd (_mm_max_pd (power, _mm_set1_pd (lowest)), _mm_set1_pd (highest));
        const auto gain = fastmath::select (acts, fastmath::exp2 (power), one);
        _mm_storeu_pd (samples + i, _mm_mul_pd (_mm_loadu_pd (samples + i), gain));
    }
#endif

    for (; i < n; ++i)
        samples[i] *= gainOf (level[i]);

    lastGain = (float) gainOf (level[n - 1]);
}

void MCompressor::applyRaisingPlainLaw (const double* level, double* samples, int n, double plainExponent)
{
    // The scalar form of the plain law, then the raise bounded.
    auto gain = 1.0;
    for (int i = 0; i < n; ++i)
    {
        const auto l = level[i];
        gain = 1.0;
        if (l > 0.0 && l >= threshold)
            gain = threshold > 0.0
                       ? fastmath::exp2 (juce::jlimit (-1022.0, 1023.0,
                                                       plainExponent * fastmath::log2 (l * thresholdInverse)))
                       : gainAboveZeroThreshold (plainExponent);
        gain = boundedRaise (gain, samples[i]);
        samples[i] *= gain;
    }
    lastGain = (float) gain;
}
