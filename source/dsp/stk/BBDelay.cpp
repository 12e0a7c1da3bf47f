/*
 * Runs one echo channel a sample at a time. tick compresses the scaled input plus the last tick's
 * feedback, filters and saturates it, sends it through a delay line of moving length, then filters
 * and expands the result. The expanded signal feeds the next tick and, after the DC blocker, is
 * mixed with the dry input. Delay lengths use the sampleRate field but the LFO uses the context's
 * rate, so the two must agree.
 */
#include "BBDelay.h"

namespace stk
{
namespace
{
// Designed at 44.1 kHz and used unchanged at every rate.
const std::vector<double> preFilterB { 2.808162654240159e-05, 0.0032426018495955006, 0.012293584052552252,
                                       0.01781338547909389,   0.011916614276706006,  0.0035167456678036435,
                                       0.0003410959923962533, 6.65645917792087e-06 };
const std::vector<double> preFilterA { 1.0,
                                       0.2700248547651125,
                                       -2.3521012158481653,
                                       -0.4762425278249445,
                                       1.8582518032024018,
                                       0.3078982162978644,
                                       -0.4814563958537805,
                                       -0.07721597509005941 };
const std::vector<double> postFilter1B { 0.0005151601331843709, 0.030418215224448347, 0.06752981661722374,
                                         0.04770540623300939,   0.01033396947561468,  1.106873510238544e-05 };
const std::vector<double> postFilter1A { 1.0,
                                         -0.6330030906668338,
                                         -1.1645664309142019,
                                         0.7652950860778727,
                                         0.3377612775125676,
                                         -0.14897208486870764 };
const std::vector<double> postFilter2B { 0.014402961508220614, 0.1237417037352146, 0.013226140504812323 };
const std::vector<double> postFilter2A { 1.0, -1.756724927511374, 0.9080592120760752 };

// The envelope followers' 8.2 ms, worked out once for 44.1 kHz.
std::vector<double> envelopeB()
{
    const auto period = (double) (float) (1.0 / 44100.0);
    return { period / (period + 0.0082), 0.0 };
}

std::vector<double> envelopeA()
{
    // With b0 about 0.00276, a1 is about -0.99724; b0 / (1 + a1) is then 1, so a steady level
    // passes unscaled.
    return { 1.0, envelopeB()[0] - 1.0 };
}

// tick multiplies by this and finally divides by it, so both places must use the same widened
// float to restore the dry level.
const double singlePointThree = (double) 0.3f;
} // namespace

// 793801 is 18 s at 44.1 kHz, 793800 samples, plus one, the maximum that initialise also sets.
BBDelay::BBDelay (DSPContext& owner)
    : context (owner)
    , line (owner, 10000.0, 793801)
    , lfo (owner)
    , dcBlocker (owner)
    , delayGlide (owner)
{
    initialise();
}

void BBDelay::initialise()
{
    x0 = out = shaped = delayed = expanded = feedbackSample = 0.0;
    compressed = 1.0;
    level = 1.0;
    depth = 0.0;
    lfoRate = 1.0;
    lfo.reset();
    lfo.setRate (2048.0 / context.getSampleRate());
    mix = 0.5;
    feedback = 0.2;
    maxDelaySamples = std::floor (18.0 * sampleRate);
    line.clear();
    line.setMaximumDelay ((unsigned long) maxDelaySamples + 1);
    line.setTargetDelay (maxDelaySamples);
    line.setDelay (maxDelaySamples);
    delayTime = 18.0;
    loadCoefficients();
    dcBlocker.setCutoff (50.0);
    delayGlide.setCutoff (2.0);
}

std::pair<std::vector<double>, std::vector<double>> BBDelay::coefficientSet (int index)
{
    switch (index)
    {
        case 0:
            return { preFilterB, preFilterA };
        case 1:
            return { postFilter1B, postFilter1A };
        case 2:
            return { postFilter2B, postFilter2A };
        default:
            return { envelopeB(), envelopeA() };
    }
}

// The pairs hold 8, 6, 3 and 2 values each, matching the template sizes of the FixedIir members.
void BBDelay::loadCoefficients()
{
    preFilter.setCoefficients (preFilterB, preFilterA);
    postFilter1.setCoefficients (postFilter1B, postFilter1A);
    postFilter2.setCoefficients (postFilter2B, postFilter2A);
    compressorEnvelope.setCoefficients (envelopeB(), envelopeA());
    expanderEnvelope.setCoefficients (envelopeB(), envelopeA());
}

void BBDelay::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;
    maxDelaySamples = std::floor ((double) maxDelaySeconds * sampleRate);
    line.setMaximumDelay ((unsigned long) maxDelaySamples + 1);
    lfo.setRate (lfoRate * 2048.0 / context.getSampleRate());
    dcBlocker.setCutoff (50.0);
    delayGlide.setCutoff (2.0);

    for (auto* smoother : { &depthSmoother, &levelSmoother, &feedbackSmoother, &delaySmoother })
    {
        smoother->prepare (setup);
        smoother->setSmoothingTime ((double) smoothingTime);
    }

    levelSmoother.setCurrentValue (level);
    feedbackSmoother.setCurrentValue (feedback);
    // The glide starts where the time stands, not at 0: no sweep through every length.
    jumpToDelayTime (delayTime);
}

void BBDelay::clear()
{
    line.clear();
    preFilter.clear();
    postFilter1.clear();
    postFilter2.clear();
    compressorEnvelope.clear();
    expanderEnvelope.clear();

    x0 = out = shaped = delayed = expanded = feedbackSample = 0.0;
    // At 1, not 0, so the first envelope is about 0.0028 and the first divisor about 0.0128.
    compressed = 1.0;
    lfo.reset();
    dcBlocker.setState (0.0f);
    depthSmoother.setCurrentValue (depth);
    levelSmoother.setCurrentValue (level);
    feedbackSmoother.setCurrentValue (feedback);
    jumpToDelayTime (delayTime);
}

// Both gliding stages must move, or tick would still sweep from the old length. The requested time
// is stored unlimited; only the glide's start is clamped, so 30 s starts it at 18.
void BBDelay::jumpToDelayTime (double seconds)
{
    delayTime = seconds;
    delaySmoother.setCurrentValue (seconds);
    currentDelaySeconds = juce::jlimit ((double) minDelaySeconds, (double) maxDelaySeconds, seconds);
    delayGlide.setState (currentDelaySeconds);
}

void BBDelay::jumpToFeedback (double x)
{
    setFeedback (x);
    // Takes the stored field, not x, because setFeedback quarters it: 0.8 becomes 0.2.
    feedbackSmoother.setCurrentValue (feedback);
}

void BBDelay::jumpToLevel (double l)
{
    level = l;
    levelSmoother.setCurrentValue (l);
}

void BBDelay::setLfoRate (double hz)
{
    lfoRate = hz;
    // At 44.1 kHz, 1 Hz gives 0.0464 per tick, which adds up to 2048 in one second.
    lfo.setRate (hz * 2048.0 / context.getSampleRate());
}

void BBDelay::setSmootherTolerance (double tolerance)
{
    for (auto* smoother : { &depthSmoother, &levelSmoother, &feedbackSmoother, &delaySmoother })
        smoother->setTolerance (tolerance);
}

double BBDelay::tick (double x)
{
    const auto minSeconds = (double) minDelaySeconds, maxSeconds = (double) maxDelaySeconds;
    currentDelaySeconds = juce::jlimit (minSeconds, maxSeconds, delaySmoother.getNextValue (delayTime));

    x0 = x * singlePointThree;

    // Compander: the envelope of the previous output divides the new input.
    const auto envelope = compressorEnvelope.tick (std::abs (compressed));
    // The divisor is 0.0101 when the envelope is silent, which avoids a division by zero and
    // limits the gain to about 99.
    compressed = (0.5 * x0 + feedbackSample) / (std::max (envelope, 0.0001) + 0.01);
    shaped = preFilter.tick (compressed);

    const auto lfoValue = lfo.tick();
    const auto glided = delayGlide.process (currentDelaySeconds);

    const auto l = (float) levelSmoother.getNextValue (level);
    const auto s = (float) shaped;
    // Level crossfades from the plain sample at 0 to the saturated one at 1. The saturator turns 0
    // into 0.125, an offset the wet path's DC blocker has to remove.
    shaped = (double) (saturate (s) * l + (1.0f - l) * s);

    const auto lineDelay = (float) (juce::jlimit (minSeconds, maxSeconds, glided) * sampleRate);
    // The swing is proportional to the delay: 44100 samples at depth 0.1 and an LFO value of 1
    // become 44100 * 1.07 = 47187.
    auto delaySamples =
        (float) (depthSmoother.getNextValue (depth) * (double) lineDelay * lfoValue * (double) 0.7f +
                 (double) lineDelay);
    // At the longest delay an upward swing is cut off here, keeping the length within the line's
    // maximum.
    delaySamples = std::max (1.0f, std::min ((float) maxDelaySamples, delaySamples));
    line.setTargetDelay ((double) delaySamples);

    delayed = line.tick (shaped);

    expanded = postFilter2.tick (postFilter1.tick (delayed));
    // Multiplying by its own envelope roughly squares the level, undoing the compressor's square
    // root: filters and saturator aside, a steady 0.04 is compressed to about 0.195 and expanded
    // to 0.038.
    expanded = expanded * expanderEnvelope.tick (std::abs (expanded));

    const auto wet = (double) dcBlocker.process ((float) expanded);
    // Setting the feedback to 1 stores 0.25, so 0.625 of the expanded signal returns, taken before
    // the DC blocker.
    feedbackSample = feedbackSmoother.getNextValue (feedback) * 2.5 * expanded;

    out = (1.0 - mix) * x0 + mix * wet;
    return out / singlePointThree;
}
} // namespace stk
