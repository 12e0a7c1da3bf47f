#pragma once

#include "Generator.h"

namespace stk
{
// A sine oscillator reading a shared 2048-step table with linear interpolation. It registers
// with its context so that a rate change keeps its frequency in Hz.
class SineWave : public Generator
{
public:
    explicit SineWave (DSPContext& owner);
    ~SineWave() override;

    SineWave (const SineWave&) = delete;
    SineWave& operator= (const SineWave&) = delete;

    void reset();
    // Table steps per sample.
    void setRate (double newRate) { rate = newRate; }
    double getRate() const { return rate; }
    // Hz at the context's sample rate.
    void setFrequency (double frequency);

    void sampleRateChanged (double newRate, double oldRate) override;

    double tick();
    StkFrames& tick (StkFrames& frames, unsigned int channel = 0) override;

    static constexpr unsigned int tableSize = 2048;

private:
    const double* const table;
    double time = 0.0;
    double rate = 1.0;
};
} // namespace stk
