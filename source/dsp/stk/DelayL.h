#pragma once

#include "Filter.h"
#include "dsp/MSmoother.h"

#include <cstdint>

namespace stk
{
// A delay line read with linear interpolation between two samples. When modulated, each tick
// first glides the delay a step toward its target, so a length change sweeps instead of jumping.
class DelayL : public Filter
{
public:
    // Reports a FUNCTION_ARGUMENT error (which throws) for a negative delay, a zero maximum or
    // a delay beyond the maximum.
    DelayL (DSPContext& owner, double delay, unsigned long maxDelay);

    // Out-of-range delays warn and are clamped to 0 .. maximum.
    void setDelay (double newDelay);
    double getDelay() const { return delay; }

    // Grows the memory (cleared) when n does not fit; a smaller n changes nothing.
    void setMaximumDelay (unsigned long n);
    unsigned long getMaximumDelay() const { return (unsigned long) inputs.size() - 1; }

    // Glided toward while modulated, taken at once otherwise.
    void setTargetDelay (double newTarget);
    double getTargetDelay() const { return targetDelay; }

    // The glide takes one thousandth of the way per sample at 44.1 kHz.
    void prepareSmoother (const juce::dsp::ProcessSpec& setup);
    MSmoother& getSmoother() { return smoother; }

    bool modulated = false;

    // Zeroes the memory; the read and write positions are kept.
    void clear() override;

    double tick (double input)
    {
        if (modulated)
            setDelay (smoother.getNextValue (targetDelay));

        const auto size = (uint32_t) inputs.size();
        auto* memory = inputs.getData();

        memory[inPoint] = input * gain;
        if (++inPoint == size)
            inPoint = 0;

        const auto next = outPoint + 1 < size ? outPoint + 1 : 0;
        const auto out = memory[outPoint] * omAlpha + memory[next] * alpha;

        lastFrame[0] = out;
        if (++outPoint == size)
            outPoint = 0;
        return out;
    }

    StkFrames& tick (StkFrames& frames, unsigned int channel = 0) override;

private:
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    double delay = 0.0;
    double alpha = 0.0, omAlpha = 1.0;
    MSmoother smoother;
    double targetDelay = 0.0;
};
} // namespace stk
