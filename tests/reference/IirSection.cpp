// The straightforward form of IirSection, kept to check the fast one against.

#include "dsp/IirSection.h"

#include <cmath>

namespace
{
// State values this small would only decay into denormals.
constexpr double tinyStateLimit = (double) 1.0e-8f;
} // namespace

// Expects the numerator values followed by as many denominator values: six values mean order 2,
// with a0 at index 3. The count must be even, at least 4 and within maximumOrder, since process
// always writes s[order - 1].
bool IirSection::assign (const double* values, size_t numValues) noexcept
{
    const auto newOrder = numValues / 2 - 1;
    const auto a0 = values[newOrder + 1];
    std::array<double, 2 * maximumOrder + 1> normalised{};

    for (size_t i = 0; i <= newOrder; ++i)
        normalised[i] = a0 == 0.0 ? 0.0 : values[i] / a0;

    for (size_t i = 1; i <= newOrder; ++i)
        normalised[newOrder + i] = a0 == 0.0 ? 0.0 : values[newOrder + 1 + i] / a0;

    // Nothing has been stored yet, so a set with a NaN or an infinity is refused and the section
    // keeps running on its old coefficients.
    for (size_t i = 0; i <= 2 * newOrder; ++i)
        if (!std::isfinite (normalised[i]))
            return false;

    coefficients = normalised;

    // With the order unchanged the state is kept, so new coefficients can take over in mid-signal.
    // A different order gives the state slots another meaning, so they are zeroed.
    if (newOrder != order)
    {
        order = newOrder;
        reset();
    }

    return true;
}

void IirSection::reset() noexcept
{
    state.fill (0.0);
}

void IirSection::process (double* samples, int numSamples) noexcept
{
    const auto* b = coefficients.data();
    // Offset so that a[1] is the first feedback value: for order 2 the array holds b0 b1 b2 a1 a2,
    // and a[1] is index 3. a0 has been divided out and is not stored.
    const auto* a = coefficients.data() + order;
    auto* s = state.data();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto y = b[0] * x + s[0];

        // Must run upwards, because each slot takes the old value of the next one before that is
        // overwritten.
        for (size_t k = 1; k < order; ++k)
            s[k - 1] = b[k] * x - a[k] * y + s[k];

        s[order - 1] = b[order] * x - a[order] * y;
        samples[i] = y;
    }

    flushTinyState();
}

void IirSection::flushTinyState() noexcept
{
    for (auto& value : state)
        if (value >= -tinyStateLimit && value <= tinyStateLimit)
            value = 0.0;
}
