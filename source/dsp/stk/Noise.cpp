#include "Noise.h"

#include <atomic>
#include <ctime>

namespace stk
{
Noise::Noise (DSPContext& owner)
    : Generator (owner)
{
    setSeed (0);
}

void Noise::setSeed (unsigned int seed)
{
    if (seed != 0)
    {
        state = seed;
        return;
    }

    // Objects seeded in the same second still start apart.
    static std::atomic<std::uint32_t> seedsGiven { 0 };
    state = (std::uint32_t) std::time (nullptr) + 0x9e3779b9u * ++seedsGiven;
}

int Noise::nextRandom()
{
    // The linear congruential generator of the C standard's example, 15 bits out.
    state = state * 1103515245u + 12345u;
    return (int) ((state >> 16) & 0x7fffu);
}

double Noise::tick()
{
    lastFrame[0] = 2.0 * nextRandom() / 32768.0 - 1.0;
    return lastFrame[0];
}

StkFrames& Noise::tick (StkFrames& frames, unsigned int channel)
{
    return fillChannel (frames, channel, [this] { return tick(); });
}
} // namespace stk
