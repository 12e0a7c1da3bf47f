/*
 * Maps a cutoff to the feedback weight: 0 Hz gives 1, which freezes the state; higher cutoffs give
 * less.
 */
#include "OnePoleLP.h"

#include <cmath>

namespace stk
{
namespace
{
constexpr double twoPi = 2.0 * 3.141592653589793;
}

OnePoleLP::OnePoleLP (DSPContext& owner)
    : DSPClient (owner)
{
}

void OnePoleLP::setCutoff (double hz)
{
    setCoefficient (std::exp (-twoPi * hz / getContext().getSampleRate()));
}
} // namespace stk
