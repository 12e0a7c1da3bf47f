/*
 * Resets what a filter carries from one sample to the next, while its gain and coefficients stay
 * as they were.
 */
#include "Filter.h"

#include <algorithm>

namespace stk
{
Filter::Filter (DSPContext& owner)
    : DSPClient (owner)
{
}

Filter::~Filter() = default;

void Filter::clear()
{
    std::fill (inputs.getData(), inputs.getData() + inputs.size(), 0.0);
    std::fill (outputs.getData(), outputs.getData() + outputs.size(), 0.0);
    std::fill (lastFrame.getData(), lastFrame.getData() + lastFrame.size(), 0.0);
}
} // namespace stk
