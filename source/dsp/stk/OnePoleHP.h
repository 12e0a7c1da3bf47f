#pragma once

#include "DSPClient.h"

#include <atomic>

namespace stk
{
// One-pole high-pass in single precision: the state follows the input as a one-pole low-pass,
// and the output is what the state has not followed. The coefficient may be retuned from a
// control thread while audio runs.
class OnePoleHP : public DSPClient
{
public:
    explicit OnePoleHP (DSPContext& owner);

    // a = exp (-2 pi hz / the context's sample rate), stored in single precision.
    void setCutoff (double hz);
    void setCoefficient (float a) { coefficient.store (a, std::memory_order_relaxed); }
    float getCoefficient() const { return coefficient.load (std::memory_order_relaxed); }

    void setState (float s) { state = s; }
    float getState() const { return state; }

    // Returns x - s after the state step.
    float process (float x)
    {
        const auto a = getCoefficient();
        state = (float) ((1.0 - a) * x + a * state);
        return x - state;
    }

private:
    std::atomic<float> coefficient{1.0f};
    float state = 0.0f;
};
} // namespace stk
