/*
 * Steps a phase, counted in table entries, through one shared sine period and interpolates between
 * neighbours. setFrequency() turns Hz into a step for the current sample rate, and the context's
 * alert rescales that step later.
 */
#include "SineWave.h"

#include <cmath>

namespace stk
{
namespace
{
// Built once, on first use, safely from any thread; lives until the process ends.
const StkFrames& sineTable()
{
    static const StkFrames table = []
    {
        StkFrames t;
        // The extra last entry repeats the start of the period, so tick() can read index + 1 at
        // 2047 without wrapping.
        t.resize (SineWave::tableSize + 1, 0.0);
        const auto step = 1.0 / SineWave::tableSize;
        for (unsigned int i = 0; i <= SineWave::tableSize; ++i)
            t[i] = std::sin (i * 6.28318530717958 * step);
        return t;
    }();

    return table;
}
} // namespace

SineWave::SineWave (DSPContext& owner)
    : Generator (owner)
    , table (sineTable().getData())
{
    getContext().addSampleRateAlert (this);
}

SineWave::~SineWave()
{
    // The context holds a plain pointer, which must leave its list before this object goes.
    getContext().removeSampleRateAlert (this);
}

void SineWave::reset()
{
    time = 0.0;
    lastFrame[0] = 0.0;
}

void SineWave::setFrequency (double frequency)
{
    // 440 Hz at 44100 Hz is about 20.43 entries per sample.
    rate = frequency * tableSize / getContext().getSampleRate();
}

void SineWave::sampleRateChanged (double newRate, double oldRate)
{
    // Going from 44100 to 88200 halves the step, which keeps the pitch.
    if (! getContext().isIgnoringSampleRateChange())
        rate = oldRate * rate / newRate;
}

double SineWave::tick()
{
    const auto size = (double) tableSize;

    // A rate of many table lengths, or a non-finite one, must not stall or index outside.
    if (! std::isfinite (time))
        time = 0.0;
    else if (time < -size || time >= 2.0 * size)
        time = std::fmod (time, size);

    // After the check above, one pass is enough. A tiny negative time can round up to exactly
    // size, which the second loop takes back to 0.
    while (time < 0.0)
        time += size;
    while (time >= size)
        time -= size;

    const auto index = (unsigned int) time;
    const auto alpha = time - index;
    const auto out = table[index] + alpha * (table[index + 1] - table[index]);

    time += rate;
    lastFrame[0] = out;
    return out;
}

StkFrames& SineWave::tick (StkFrames& frames, unsigned int channel)
{
    // Leaves lastOut() at 0 when the channel does not exist and nothing is generated.
    lastFrame[0] = 0.0;

    return fillChannel (frames, channel, [this] { return tick(); });
}
} // namespace stk
