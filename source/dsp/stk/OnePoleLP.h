#pragma once

#include "DSPClient.h"

#include <atomic>

namespace stk
{
// One-pole low-pass smoother, s = (1 - a) x + a s, run inline by its owner. The coefficient may
// be retuned from a control thread while audio runs.
class OnePoleLP : public DSPClient
{
public:
    explicit OnePoleLP (DSPContext& owner);

    // a = exp (-2 pi hz / the context's sample rate).
    void setCutoff (double hz);
    void setCoefficient (double a) { coefficient.store (a, std::memory_order_relaxed); }
    double getCoefficient() const { return coefficient.load (std::memory_order_relaxed); }

    void setState (double s) { state = s; }
    double getState() const { return state; }

    // Returns the new state (the low-passed input).
    double process (double x)
    {
        const auto a = getCoefficient();
        state = (1.0 - a) * x + a * state;
        return state;
    }

private:
    std::atomic<double> coefficient{1.0};
    double state = 0.0;
};
} // namespace stk
