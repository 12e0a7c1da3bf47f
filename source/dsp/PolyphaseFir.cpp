/*
 * Low-pass filters a signal at the high rate and keeps one output for every group of ratio inputs.
 * The design step builds a windowed sinc, pads it to whole groups of taps and sizes the sample
 * store. Processing deals the input out into one row per phase, so that neighbouring outputs read
 * neighbouring memory and can be computed together in registers. Each row starts with the history
 * left by the previous chunk, so the result does not depend on how the input is split into calls.
 */
#include "PolyphaseFir.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

void PolyphaseFir::design (double newLowRate, double cutoff, std::size_t newRatio, int order)
{
    constexpr double twoPi = 6.283185307179586;

    ratio = std::max<std::size_t> (1, newRatio);
    lowRate = newLowRate;
    highRate = (double) ratio * newLowRate;

    const auto n = (std::size_t) std::max (0, order);
    // Always odd, so the sinc has a tap exactly at its centre: order 6 or 5 gives 7 taps.
    const auto m = n + (n & 1) + 1;
    // A whole L when M already is a multiple of L: the taps always start with zeros.
    const auto pad = ratio - (m % ratio);
    // Now divisible by the ratio, which process relies on when it splits the taps by phase. With 7
    // taps and a ratio of 4 the pad is 1 and the total 8; with 9 taps and a ratio of 3 it is 3 and
    // 12.
    numTaps = pad + m;

    // Halfway between the cutoff and half the low rate, as a fraction of the high rate: 48 kHz, a
    // 20 kHz cutoff and a ratio of 2 give 22000 / 96000, about 0.229.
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
        // The centre tap takes the limit of sin (a x) / x, which is a, to avoid dividing zero by
        // zero. The constant factor missing here is absorbed by the scaling below.
        const auto sinc = offset == 0.0 ? twoPi * fc : std::sin (twoPi * fc * offset) / offset;
        coefficients[pad + k] = window * sinc;
        sum += coefficients[pad + k];
    }

    // Makes the taps add up to one, so a constant input keeps its level to within float precision.
    const auto scale = (double) (float) (1.0 / sum);
    for (std::size_t k = 0; k < m; ++k)
        coefficients[pad + k] *= scale;

    // Room for the taps per phase less one of history, followed by one chunk of new samples.
    rowLength = numTaps / ratio - 1 + chunk;
    rows.assign (ratio * rowLength, 0.0);
}

void PolyphaseFir::reset() noexcept
{
    std::fill (rows.begin(), rows.end(), 0.0);
}

namespace
{
// Output i sums, tap by tap from the first, h[q L + p] times sample i + q of row p: the oldest
// sample of its window meets the first tap. Every form below keeps that order for each output.
inline double outputAt (const double* h, const double* rows, std::size_t rowLength, std::size_t ratio,
                        std::size_t phaseTaps, std::size_t i)
{
    // The last tap meets the newest sample, at position i + phaseTaps - 1 of the last row.
    auto y = 0.0;
    for (std::size_t q = 0; q < phaseTaps; ++q)
        for (std::size_t p = 0; p < ratio; ++p)
            y += h[q * ratio + p] * rows[p * rowLength + i + q];
    return y;
}

#if defined(__SSE2__)
// Two neighbouring outputs in the lanes of a register.
inline void outputPairAt (const double* h, const double* rows, std::size_t rowLength, std::size_t ratio,
                          std::size_t phaseTaps, std::size_t i, double* out)
{
    auto y = _mm_setzero_pd();
    for (std::size_t q = 0; q < phaseTaps; ++q)
        for (std::size_t p = 0; p < ratio; ++p)
            y = _mm_add_pd (
                y, _mm_mul_pd (_mm_set1_pd (h[q * ratio + p]), _mm_loadu_pd (rows + p * rowLength + i + q)));
    _mm_storeu_pd (out, y);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define K530_FIR_AVX2 1
// Sixteen neighbouring outputs, four to a register, the four sums' chains overlapping.
__attribute__ ((target ("avx2"))) std::size_t outputsAvx2 (const double* h, const double* rows,
                                                           std::size_t rowLength, std::size_t ratio,
                                                           std::size_t phaseTaps, std::size_t n, double* out)
{
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
    {
        __m256d y[4] = { _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd() };
        for (std::size_t q = 0; q < phaseTaps; ++q)
            for (std::size_t p = 0; p < ratio; ++p)
            {
                const auto tap = _mm256_set1_pd (h[q * ratio + p]);
                // The address moves by one sample per q, so it is generally not aligned and needs
                // unaligned loads.
                const auto* x = rows + p * rowLength + i + q;
                for (int g = 0; g < 4; ++g)
                    y[g] = _mm256_add_pd (y[g], _mm256_mul_pd (tap, _mm256_loadu_pd (x + 4 * g)));
            }
        for (int g = 0; g < 4; ++g)
            _mm256_storeu_pd (out + i + 4 * g, y[g]);
    }
    return i;
}

const bool hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports ("avx2"));
#endif
} // namespace

void PolyphaseFir::process (const double* in, double* out, std::size_t count) noexcept
{
    // Before a design there are no taps, and the output is left untouched.
    if (numTaps == 0)
        return;

    const auto* h = coefficients.data();
    auto* r = rows.data();
    const auto phaseTaps = numTaps / ratio;
    const auto history = phaseTaps - 1;

    for (std::size_t start = 0; start < count; start += chunk)
    {
        // The input must hold count x ratio samples. A chunk's input is read in full before its
        // outputs are written, and outputs never get ahead of the input consumed, so out may be
        // the same array as in.
        const auto n = std::min (chunk, count - start);
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t p = 0; p < ratio; ++p)
                r[p * rowLength + history + k] = *in++;

        auto* y = out + start;
        // The index carries on through the forms below: for 23 outputs the wide form does 16, the
        // pairs do 6 and the scalar form the last one.
        std::size_t i = 0;
#if defined(K530_FIR_AVX2)
        if (hasAvx2)
            i = outputsAvx2 (h, r, rowLength, ratio, phaseTaps, n, y);
#endif
#if defined(__SSE2__)
        for (; i + 2 <= n; i += 2)
            outputPairAt (h, r, rowLength, ratio, phaseTaps, i, y + i);
#endif
        for (; i < n; ++i)
            y[i] = outputAt (h, r, rowLength, ratio, phaseTaps, i);

        // The newest samples of each phase lead its row for the next chunk.
        for (std::size_t p = 0; p < ratio; ++p)
            std::copy (r + p * rowLength + n, r + p * rowLength + n + history, r + p * rowLength);
    }
}
