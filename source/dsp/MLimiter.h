#pragma once

#include "dsp/MCompressor.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// The two-stage limiter: a gentle 4:1 stage starting at -1 dB, then a 1000:1 stage at the
// limiter's threshold with a near-instant attack. The make-up gain is kept here for owners
// that apply it; the stages themselves never do.
//
// Owners write thresholdDb and releaseMs and call update().
class MLimiter
{
public:
    MLimiter() { update(); }

    // Prepares both stages, stores the rate, applies the settings and jumps the make-up gain.
    void prepare (const juce::dsp::ProcessSpec& setup);
    // Configures both stages from the limiter's settings and retargets the make-up gain.
    void update();
    // Clears both stages' envelopes; the make-up gain jumps to its target and later ramps over
    // 1 ms.
    void reset();

    // Stage 1 and then stage 2 over the block, in place (no make-up gain).
    void process (const juce::dsp::ProcessContextReplacing<double>& context);

    //==============================================================================================
    MCompressor stage1, stage2;
    juce::SmoothedValue<double> outputGain { 1.0 };
    double sampleRate = 44100.0;
    double thresholdDb = 0.0;
    double releaseMs = 100.0;
};
