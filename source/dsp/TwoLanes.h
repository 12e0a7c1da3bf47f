#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Two channels of a filter side by side, one per lane of a register where the processor has
// one, each lane with its own values. Every operation is the plain double operation per lane, so
// a loop over lanes gives what the same loop gives on each channel alone.
namespace twolanes
{
#if defined(__SSE2__)
struct Lanes
{
    __m128d value;

    static Lanes of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    double left() const noexcept { return _mm_cvtsd_f64 (value); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (value, value)); }

    friend Lanes operator+ (Lanes a, Lanes b) noexcept { return { _mm_add_pd (a.value, b.value) }; }
    friend Lanes operator- (Lanes a, Lanes b) noexcept { return { _mm_sub_pd (a.value, b.value) }; }
    friend Lanes operator* (Lanes a, Lanes b) noexcept { return { _mm_mul_pd (a.value, b.value) }; }
};

inline Lanes load (const double* left, const double* right, int i) noexcept
{
    return { _mm_unpacklo_pd (_mm_load_sd (left + i), _mm_load_sd (right + i)) };
}

inline void store (Lanes y, double* left, double* right, int i) noexcept
{
    _mm_storel_pd (left + i, y.value);
    _mm_storeh_pd (right + i, y.value);
}
#else
struct Lanes
{
    double l, r;

    static Lanes of (double left, double right) noexcept { return { left, right }; }
    double left() const noexcept { return l; }
    double right() const noexcept { return r; }

    friend Lanes operator+ (Lanes a, Lanes b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend Lanes operator- (Lanes a, Lanes b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend Lanes operator* (Lanes a, Lanes b) noexcept { return { a.l * b.l, a.r * b.r }; }
};

inline Lanes load (const double* left, const double* right, int i) noexcept
{
    return { left[i], right[i] };
}

inline void store (Lanes y, double* left, double* right, int i) noexcept
{
    left[i] = y.l;
    right[i] = y.r;
}
#endif
} // namespace twolanes
