#pragma once

#include "DelayL.h"
#include "FixedIir.h"
#include "OnePoleHP.h"
#include "OnePoleLP.h"
#include "SineWave.h"
#include "dsp/MSmoother.h"

namespace stk
{
// One channel of a bucket-brigade echo: a compander around a band-limited, LFO-modulated delay
// with a soft saturator, reconstruction filters, a DC blocker and a feedback path.
//
// Settings are plain fields of the thread that ticks: an owner taking them from other threads
// hands them over between blocks.
class BBDelay
{
public:
    explicit BBDelay (DSPContext& owner);
    virtual ~BBDelay() = default;

    // Back to the construction state; the memory keeps its size.
    void initialise();
    // The context's rate must already be the new one. Echo memory and filter states are kept,
    // unless a higher rate needs a longer memory, which starts silent.
    void prepare (const juce::dsp::ProcessSpec& setup);
    // Silence in every state: memory, filters, compander, feedback; smoothers on their targets.
    void clear();

    double tick (double x);

    void setDelayTime (double seconds) { delayTime = seconds; }
    // Takes a delay time without gliding to it.
    void jumpToDelayTime (double seconds);
    float getDelayTime() const { return (float) delayTime; }
    double getCurrentDelaySeconds() const { return currentDelaySeconds; }
    void setMix (double m) { mix = m; }
    double getMix() const { return mix; }
    // Stored as a quarter of x.
    void setFeedback (double x) { feedback = 0.25 * x; }
    double getFeedback() const { return feedback; }
    void setLevel (double l) { level = l; }
    double getLevel() const { return level; }
    // Take a feedback or level without gliding to it.
    void jumpToFeedback (double x);
    void jumpToLevel (double l);
    // Where the level and feedback smoothers stand.
    double getCurrentLevel() const { return levelSmoother.getCurrentValue(); }
    double getCurrentFeedback() const { return feedbackSmoother.getCurrentValue(); }
    void setLfoRate (double hz);
    double getLfoRate() const { return lfoRate; }
    void setDepth (double d) { depth = juce::jmin (d, 1.0); }
    double getDepth() const { return depth; }
    void setSmootherTolerance (double tolerance);

    // The fixed filters, b then a: 0 the pre-filter, 1 and 2 the post filters, 3 the envelopes.
    static std::pair<std::vector<double>, std::vector<double>> coefficientSet (int index);

    double getMaxDelaySamples() const { return maxDelaySamples; }
    const DelayL& getLine() const { return line; }

    // The saturator's curve at full level, in single precision.
    static float saturate (float s)
    {
        constexpr float k1 = 0.125f, k2 = 1.0f / 18.0f;
        if (s > 1.0f)
            return 1.0f - k1 - k2;
        if (s < -1.0f)
            return -1.0f - k1 + k2;
        return s - k1 * s * s - k2 * s * s * s + k1;
    }

    static constexpr float minDelaySeconds = 0.001f;
    static constexpr float maxDelaySeconds = 18.0f;

private:
    void loadCoefficients();

    DSPContext& context;
    double sampleRate = 44100.0;
    double delayTime = 18.0;
    double mix = 0.5;
    double feedback = 0.2;
    double maxDelaySamples = std::floor (18.0 * 44100.0);
    DelayL line;
    double currentDelaySeconds = 18.0;
    FixedIir<8, 8> preFilter;
    FixedIir<6, 6> postFilter1;
    FixedIir<3, 3> postFilter2;
    FixedIir<2, 2> compressorEnvelope, expanderEnvelope;
    double x0 = 0.0;
    double compressed = 1.0;
    double shaped = 0.0;
    double delayed = 0.0, expanded = 0.0;
    double feedbackSample = 0.0;
    double out = 0.0;
    double level = 1.0;
    SineWave lfo;
    double lfoRate = 1.0;
    double depth = 0.0;
    OnePoleHP dcBlocker;
    OnePoleLP delayGlide;
    MSmoother depthSmoother, levelSmoother, feedbackSmoother, delaySmoother;
    float smoothingTime = 0.0001f;
};
} // namespace stk
