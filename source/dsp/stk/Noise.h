#pragma once

#include "Generator.h"

#include <cstdint>

namespace stk
{
// White noise from a 15-bit generator of its own: every value is 2 r / 32768 - 1 with r in
// [0, 32767], so the output lies on a grid in [-1, 1 - 2/32768]. Each object has its own
// sequence, so two channels of noise are never the same.
class Noise : public Generator
{
public:
    explicit Noise (DSPContext& owner);

    // 0 seeds from the clock (distinct for every object); anything else gives a fixed sequence.
    void setSeed (unsigned int seed = 0);

    double tick();
    StkFrames& tick (StkFrames& frames, unsigned int channel = 0) override;

private:
    int nextRandom();

    std::uint32_t state = 1;
};
} // namespace stk
