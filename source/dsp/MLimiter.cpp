/*
 * Runs two compressors in series and keeps a smoothed make-up gain beside them. Preparing updates
 * before it resets, because the reset makes the gain jump to whatever target the update has set.
 */
#include "MLimiter.h"

#include <cmath>

void MLimiter::prepare (const juce::dsp::ProcessSpec& setup)
{
    stage1.prepare (setup);
    stage2.prepare (setup);
    sampleRate = setup.sampleRate;
    update();
    reset();
}

void MLimiter::update()
{
    stage1.thresholdDb = -1.0;
    stage1.ratio = 4.0;
    stage1.attackMs = 2.0;
    stage1.releaseMs = 200.0;
    stage1.update();

    stage2.thresholdDb = thresholdDb;
    stage2.ratio = 1000.0;
    stage2.attackMs = 0.001;
    stage2.releaseMs = releaseMs;
    stage2.update();

    // 10^(10 x 0.75 / 40): the make-up of a 4:1 stage over 10 dB, on top of the threshold's own.
    const auto thresholdMakeUp =
        -thresholdDb <= -100.0 ? 0.0f : std::pow (10.0f, (float) -thresholdDb * 0.05f);
    // At a threshold of -6 dB this is about 1.540 x 1.995 = 3.07; a threshold of 100 dB or more
    // gives zero.
    outputGain.setTargetValue ((double) std::pow (10.0f, 0.1875f) * (double) thresholdMakeUp);
}

void MLimiter::reset()
{
    stage1.reset();
    stage2.reset();
    outputGain.reset ((int) std::floor (sampleRate * 0.001));
}

void MLimiter::process (const juce::dsp::ProcessContextReplacing<double>& context)
{
    MCompressor::processInSeries (stage1, stage2, context);
}
