/*
 * Computes the coefficient in double and rounds it once; a rate change needs a new setCutoff()
 * call.
 */
#include "OnePoleHP.h"

#include <cmath>

namespace stk
{
namespace
{
constexpr double twoPi = 2.0 * 3.141592653589793;
}

OnePoleHP::OnePoleHP (DSPContext& owner)
    : DSPClient (owner)
{
}

void OnePoleHP::setCutoff (double hz)
{
    setCoefficient ((float) std::exp (-twoPi * hz / getContext().getSampleRate()));
}
} // namespace stk
