#include "PolyphaseFir.h"

#include <algorithm>
#include <cmath>

void PolyphaseFir::design (double newLowRate, double cutoff, std::size_t newRatio, int order)
{
    constexpr double twoPi = 6.283185307179586;

    ratio = std::max<std::size_t> (1, newRatio);
    lowRate = newLowRate;
    highRate = (double) ratio * newLowRate;

    const auto n = (std::size_t) std::max (0, order);
    const auto m = n + (n & 1) + 1;
    // A whole L when M already is a multiple of L: the taps always start with zeros.
    const auto pad = ratio - (m % ratio);
    numTaps = pad + m;

    const auto fc = (newLowRate * 0.5 + cutoff) * 0.5 / ((double) ratio * newLowRate);
    const auto centre = (double) (m - 1) / 2.0;
    const auto span = (double) (m - 1);

    coefficients.assign (numTaps, 0.0);
    auto sum = 0.0;

    for (std::size_t k = 0; k < m; ++k)
    {
        const auto kd = (double) k;
        const auto window = 0.4265907136715391 - 0.4965606190885641 * std::cos (twoPi * kd / span) +
                            0.07684866723989682 * std::cos (2.0 * twoPi * kd / span);
        const auto offset = kd - centre;
        const auto sinc = offset == 0.0 ? twoPi * fc : std::sin (twoPi * fc * offset) / offset;
        coefficients[pad + k] = window * sinc;
        sum += coefficients[pad + k];
    }

    const auto scale = (double) (float) (1.0 / sum);
    for (std::size_t k = 0; k < m; ++k)
        coefficients[pad + k] *= scale;

    ring.assign (2 * numTaps, 0.0);
    writeIndex = 0;
}

void PolyphaseFir::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0);
    writeIndex = 0;
}

void PolyphaseFir::process (const double* in, double* out, std::size_t count) noexcept
{
    if (numTaps == 0)
        return;

    const auto* h = coefficients.data();
    auto* r = ring.data();
    const auto taps = numTaps;
    auto w = writeIndex;

    for (std::size_t i = 0; i < count; ++i)
    {
        for (std::size_t j = 0; j < ratio; ++j)
        {
            const auto x = *in++;
            r[w] = x;
            r[w + taps] = x;
            if (++w == taps)
                w = 0;
        }

        // The oldest sample, at the write index, meets the first tap.
        const auto* oldest = r + w;
        auto y = 0.0;
        for (std::size_t j = 0; j < taps; ++j)
            y += h[j] * oldest[j];
        out[i] = y;
    }

    writeIndex = w;
}
