#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

// Logarithms and powers for per-sample loops, with a relative error below 1e-14. The C
// library's cannot be vectorised without -ffast-math, and with trapping maths g++ vectorises no
// loop that compares doubles, so the two-lane forms are written with SSE2, which every x86-64
// has. Both forms do the same arithmetic, so a sample gets the same result in either.
namespace fastmath
{
// Horner steps after the leading coefficient: 2 atanh series in s^2 for log2, Taylor series for
// e^f in exp2. Both forms of each run the same steps in the same order.
inline constexpr double log2Leading = 1.0 / 19.0;
inline constexpr double log2Series[] = { 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0, 1.0 / 11.0, 1.0 / 9.0,
                                         1.0 / 7.0,  1.0 / 5.0,  1.0 / 3.0,  1.0 };
inline constexpr double exp2Leading = 1.0 / 6227020800.0;
inline constexpr double exp2Series[] = { 1.0 / 479001600.0,
                                         1.0 / 39916800.0,
                                         1.0 / 3628800.0,
                                         1.0 / 362880.0,
                                         1.0 / 40320.0,
                                         1.0 / 5040.0,
                                         1.0 / 720.0,
                                         1.0 / 120.0,
                                         1.0 / 24.0,
                                         1.0 / 6.0,
                                         0.5,
                                         1.0,
                                         1.0 };

inline std::uint64_t bitsOf (double x) noexcept
{
    std::uint64_t u;
    std::memcpy (&u, &x, sizeof (u));
    return u;
}

inline double fromBits (std::uint64_t u) noexcept
{
    double x;
    std::memcpy (&x, &u, sizeof (x));
    return x;
}

// Base-2 logarithm of a positive, finite x. Subnormals read as about -1023, far below any floor.
inline double log2 (double x) noexcept
{
    constexpr std::uint64_t mantissaMask = 0x000fffffffffffffull;
    constexpr std::uint64_t exponentOfOne = 0x3ff0000000000000ull;
    // 2^52 in the exponent field turns an integer in the low bits into a double by subtraction.
    constexpr std::uint64_t magicBits = 0x4330000000000000ull;
    constexpr double magic = 4503599627370496.0;
    constexpr double sqrtTwo = 1.4142135623730951;
    constexpr double log2e = 1.4426950408889634;

    const auto bits = bitsOf (x);
    auto m = fromBits ((bits & mantissaMask) | exponentOfOne); // [1, 2)
    auto e = fromBits (magicBits | (bits >> 52)) - (magic + 1023.0);

    // Centre the mantissa on 1 so the series below converges fast: m in [sqrt 0.5, sqrt 2).
    const auto high = m > sqrtTwo;
    m = high ? m * 0.5 : m;
    e = high ? e + 1.0 : e;

    // ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.1716; the series stops below 1e-16.
    const auto s = (m - 1.0) / (m + 1.0);
    const auto z = s * s;
    auto p = log2Leading;
    for (const auto c : log2Series)
        p = p * z + c;
    return e + (2.0 * log2e) * (s * p);
}

// 2^x for x in [-1022, 1023]; the caller keeps x in range.
inline double exp2 (double x) noexcept
{
    constexpr double magic = 6755399441055744.0; // 1.5 x 2^52: adding it rounds to an integer
    constexpr double ln2 = 0.6931471805599453;

    // x = n + f with n an integer and |f| <= 0.5.
    const auto shifted = x + magic;
    const auto n = shifted - magic;
    const auto f = (x - n) * ln2;

    // e^f by its Taylor series; |f| <= 0.35, so 14 terms stay below 1e-16.
    auto p = exp2Leading;
    for (const auto c : exp2Series)
        p = p * f + c;

    // The low bits of `shifted` hold n; moved into the exponent field they scale p by 2^n.
    const auto scale = fromBits ((bitsOf (shifted) + 1023ull) << 52);
    return p * scale;
}

// Sine for |x| <= sinLimit, the caller keeps x in range; the error stays below 1e-11, so rounded
// to float it is the correctly rounded sine but for the rarest cases. x = k pi + r, |r| <= pi/2,
// with pi in two parts whose first times k is exact; the odd Taylor series of sin r follows.
inline constexpr double sinLimit = 65536.0;
inline constexpr double sinInversePi = 0.31830988618379067154;
inline constexpr double sinPiHigh = 3.14159265346825122834; // 33 bits
inline constexpr double sinPiLow = 1.215420101301238449864e-10;
// The series in z = r^2, lowest power first, summed in pairs (Estrin's scheme) so that fewer
// steps wait on each other than in Horner's.
inline constexpr double sinSeries[] = { 1.0,
                                        -1.0 / 6.0,
                                        1.0 / 120.0,
                                        -1.0 / 5040.0,
                                        1.0 / 362880.0,
                                        -1.0 / 39916800.0,
                                        1.0 / 6227020800.0,
                                        -1.0 / 1307674368000.0 };

inline double sin (double x) noexcept
{
    constexpr double magic = 6755399441055744.0;
    const auto shifted = x * sinInversePi + magic;
    const auto k = shifted - magic;
    const auto r = (x - k * sinPiHigh) - k * sinPiLow;

    const auto z = r * r;
    const auto z2 = z * z;
    const auto z4 = z2 * z2;
    const auto& c = sinSeries;
    const auto low = (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z);
    const auto high = (c[4] + c[5] * z) + z2 * (c[6] + c[7] * z);
    const auto p = low + z4 * high;

    // An odd k turns the sign over.
    return fromBits (bitsOf (r * p) ^ (bitsOf (shifted) << 63));
}

#if defined(__SSE2__)
// Two lanes of log2 (double), step for step as above.
inline __m128d log2 (__m128d x) noexcept
{
    const auto bits = _mm_castpd_si128 (x);
    const auto mantissa = _mm_and_si128 (bits, _mm_set1_epi64x (0x000fffffffffffffll));
    auto m = _mm_castsi128_pd (_mm_or_si128 (mantissa, _mm_set1_epi64x (0x3ff0000000000000ll)));
    const auto exponentField = _mm_srli_epi64 (bits, 52);
    auto e =
        _mm_sub_pd (_mm_castsi128_pd (_mm_or_si128 (exponentField, _mm_set1_epi64x (0x4330000000000000ll))),
                    _mm_set1_pd (4503599627370496.0 + 1023.0));

    const auto high = _mm_cmpgt_pd (m, _mm_set1_pd (1.4142135623730951));
    m = _mm_or_pd (_mm_and_pd (high, _mm_mul_pd (m, _mm_set1_pd (0.5))), _mm_andnot_pd (high, m));
    e = _mm_or_pd (_mm_and_pd (high, _mm_add_pd (e, _mm_set1_pd (1.0))), _mm_andnot_pd (high, e));

    const auto one = _mm_set1_pd (1.0);
    const auto s = _mm_div_pd (_mm_sub_pd (m, one), _mm_add_pd (m, one));
    const auto z = _mm_mul_pd (s, s);
    auto p = _mm_set1_pd (log2Leading);
    for (const auto c : log2Series)
        p = _mm_add_pd (_mm_mul_pd (p, z), _mm_set1_pd (c));
    return _mm_add_pd (e, _mm_mul_pd (_mm_set1_pd (2.0 * 1.4426950408889634), _mm_mul_pd (s, p)));
}

// Two lanes of exp2 (double), step for step as above.
inline __m128d exp2 (__m128d x) noexcept
{
    const auto magic = _mm_set1_pd (6755399441055744.0);
    const auto shifted = _mm_add_pd (x, magic);
    const auto n = _mm_sub_pd (shifted, magic);
    const auto f = _mm_mul_pd (_mm_sub_pd (x, n), _mm_set1_pd (0.6931471805599453));

    auto p = _mm_set1_pd (exp2Leading);
    for (const auto c : exp2Series)
        p = _mm_add_pd (_mm_mul_pd (p, f), _mm_set1_pd (c));

    const auto scale =
        _mm_slli_epi64 (_mm_add_epi64 (_mm_castpd_si128 (shifted), _mm_set1_epi64x (1023)), 52);
    return _mm_mul_pd (p, _mm_castsi128_pd (scale));
}

// Two lanes of sin (double), step for step as above.
inline __m128d sin (__m128d x) noexcept
{
    const auto magic = _mm_set1_pd (6755399441055744.0);
    const auto shifted = _mm_add_pd (_mm_mul_pd (x, _mm_set1_pd (sinInversePi)), magic);
    const auto k = _mm_sub_pd (shifted, magic);
    const auto r = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (k, _mm_set1_pd (sinPiHigh))),
                               _mm_mul_pd (k, _mm_set1_pd (sinPiLow)));

    const auto z = _mm_mul_pd (r, r);
    const auto z2 = _mm_mul_pd (z, z);
    const auto z4 = _mm_mul_pd (z2, z2);
    const auto pair = [z] (double a, double b)
    { return _mm_add_pd (_mm_set1_pd (a), _mm_mul_pd (_mm_set1_pd (b), z)); };
    const auto& c = sinSeries;
    const auto low = _mm_add_pd (pair (c[0], c[1]), _mm_mul_pd (z2, pair (c[2], c[3])));
    const auto high = _mm_add_pd (pair (c[4], c[5]), _mm_mul_pd (z2, pair (c[6], c[7])));
    const auto p = _mm_add_pd (low, _mm_mul_pd (z4, high));

    const auto sign = _mm_slli_epi64 (_mm_castpd_si128 (shifted), 63);
    return _mm_xor_pd (_mm_mul_pd (r, p), _mm_castsi128_pd (sign));
}

// Lane by lane: a where the mask is set, b elsewhere.
inline __m128d select (__m128d mask, __m128d a, __m128d b) noexcept
{
    return _mm_or_pd (_mm_and_pd (mask, a), _mm_andnot_pd (mask, b));
}

inline __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}
#endif

// juce::Random's nextFloat step for step on a seed its owner holds in a local, so that a loop of
// draws costs no call: the same sequence, and the seed then handed back with setSeed.
inline float nextRandomFloat (std::int64_t& seed) noexcept
{
    seed = (std::int64_t) ((((std::uint64_t) seed) * 0x5deece66dULL + 11) & 0xffffffffffffULL);
    const auto result = static_cast<float> (static_cast<std::uint32_t> ((int) (seed >> 16))) /
                        (static_cast<float> (std::numeric_limits<std::uint32_t>::max()) + 1.0f);
    return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
}

// The seed after `count` draws of nextRandomFloat, without drawing: the generator's step is
// seed -> a seed + 11 modulo 2^48, and `count` steps compose into one such step.
inline void skipRandom (std::int64_t& seed, int count) noexcept
{
    if (count < 1)
        return;

    std::uint64_t multiplier = 1, increment = 0;
    std::uint64_t stepMultiplier = 0x5deece66dULL, stepIncrement = 11;
    for (auto n = (unsigned) count; n != 0; n >>= 1)
    {
        if ((n & 1) != 0)
        {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement *= stepMultiplier + 1;
        stepMultiplier *= stepMultiplier;
    }

    seed = (std::int64_t) ((((std::uint64_t) seed) * multiplier + increment) & 0xffffffffffffULL);
}

#if defined(__SSE2__)
// Four lanes of log2 and exp2 (double) where the processor has AVX2, step for step as the
// forms above and without fused steps, so a value gets the same result in any of them.
__attribute__ ((target ("avx2"), always_inline)) inline __m256d select (__m256d mask, __m256d a,
                                                                        __m256d b) noexcept
{
    return _mm256_or_pd (_mm256_and_pd (mask, a), _mm256_andnot_pd (mask, b));
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256d log2 (__m256d x) noexcept
{
    const auto one = _mm256_set1_pd (1.0);
    const auto bits = _mm256_castpd_si256 (x);
    const auto mantissa = _mm256_and_si256 (bits, _mm256_set1_epi64x (0x000fffffffffffffll));
    auto m = _mm256_castsi256_pd (_mm256_or_si256 (mantissa, _mm256_set1_epi64x (0x3ff0000000000000ll)));
    const auto exponentField = _mm256_srli_epi64 (bits, 52);
    auto e = _mm256_sub_pd (
        _mm256_castsi256_pd (_mm256_or_si256 (exponentField, _mm256_set1_epi64x (0x4330000000000000ll))),
        _mm256_set1_pd (4503599627370496.0 + 1023.0));

    const auto high = _mm256_cmp_pd (m, _mm256_set1_pd (1.4142135623730951), _CMP_GT_OS);
    m = select (high, _mm256_mul_pd (m, _mm256_set1_pd (0.5)), m);
    e = select (high, _mm256_add_pd (e, one), e);

    const auto s = _mm256_div_pd (_mm256_sub_pd (m, one), _mm256_add_pd (m, one));
    const auto z = _mm256_mul_pd (s, s);
    auto p = _mm256_set1_pd (log2Leading);
    for (const auto c : log2Series)
        p = _mm256_add_pd (_mm256_mul_pd (p, z), _mm256_set1_pd (c));
    return _mm256_add_pd (e, _mm256_mul_pd (_mm256_set1_pd (2.0 * 1.4426950408889634), _mm256_mul_pd (s, p)));
}

__attribute__ ((target ("avx2"), always_inline)) inline __m256d exp2 (__m256d x) noexcept
{
    const auto magic = _mm256_set1_pd (6755399441055744.0);
    const auto shifted = _mm256_add_pd (x, magic);
    const auto n = _mm256_sub_pd (shifted, magic);
    const auto f = _mm256_mul_pd (_mm256_sub_pd (x, n), _mm256_set1_pd (0.6931471805599453));

    auto p = _mm256_set1_pd (exp2Leading);
    for (const auto c : exp2Series)
        p = _mm256_add_pd (_mm256_mul_pd (p, f), _mm256_set1_pd (c));

    const auto scale =
        _mm256_slli_epi64 (_mm256_add_epi64 (_mm256_castpd_si256 (shifted), _mm256_set1_epi64x (1023)), 52);
    return _mm256_mul_pd (p, _mm256_castsi256_pd (scale));
}
#endif
} // namespace fastmath

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// Moves the values not at or below `boundary` (NaN among them) to the front of `values`, in
// order, and returns how many there are; what lies beyond them is left undefined.
namespace fastmath
{
inline int keepAbove (double* values, int length, double boundary) noexcept
{
    auto count = 0;
    for (int i = 0; i < length; ++i)
    {
        const auto y = values[i];
        values[count] = y;
        count += ! (y <= boundary);
    }
    return count;
}

#if defined(__SSE2__)
namespace detail
{
// For each pattern of kept lanes (bit k: lane k kept), the 32-bit lane indices that move the
// kept doubles to the front, in order.
struct KeepTable
{
    alignas (32) int indices[16][8];

    constexpr KeepTable()
        : indices {}
    {
        for (int mask = 0; mask < 16; ++mask)
        {
            auto next = 0;
            for (int lane = 0; lane < 4; ++lane)
                if ((mask & (1 << lane)) != 0)
                {
                    indices[mask][2 * next] = 2 * lane;
                    indices[mask][2 * next + 1] = 2 * lane + 1;
                    ++next;
                }
            for (; next < 4; ++next)
            {
                indices[mask][2 * next] = 0;
                indices[mask][2 * next + 1] = 1;
            }
        }
    }
};

inline constexpr KeepTable keepTable;
} // namespace detail

// keepAbove four values at a time, for processors with AVX2.
__attribute__ ((target ("avx2"))) inline int keepAboveInFours (double* values, int length,
                                                               double boundary) noexcept
{
    const auto limit = _mm256_set1_pd (boundary);
    auto count = 0, i = 0;

    // A store of four at count <= i overwrites only values already loaded.
    for (; i + 4 <= length; i += 4)
    {
        const auto y = _mm256_loadu_pd (values + i);
        const auto mask = _mm256_movemask_pd (_mm256_cmp_pd (y, limit, _CMP_NLE_UQ));
        const auto order = _mm256_load_si256 ((const __m256i*) detail::keepTable.indices[mask]);
        _mm256_storeu_pd (values + count,
                          _mm256_castsi256_pd (_mm256_permutevar8x32_epi32 (_mm256_castpd_si256 (y), order)));
        count += __builtin_popcount ((unsigned) mask);
    }

    for (; i < length; ++i)
    {
        const auto y = values[i];
        values[count] = y;
        count += ! (y <= boundary);
    }

    return count;
}
#endif
} // namespace fastmath

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

namespace fastmath
{
// Four lanes of sin (double) where the processor has AVX2, step for step as the two-lane form.
__attribute__ ((target ("avx2"))) inline __m256d sin (__m256d x) noexcept
{
    const auto magic = _mm256_set1_pd (6755399441055744.0);
    const auto shifted = _mm256_add_pd (_mm256_mul_pd (x, _mm256_set1_pd (sinInversePi)), magic);
    const auto k = _mm256_sub_pd (shifted, magic);
    const auto r = _mm256_sub_pd (_mm256_sub_pd (x, _mm256_mul_pd (k, _mm256_set1_pd (sinPiHigh))),
                                  _mm256_mul_pd (k, _mm256_set1_pd (sinPiLow)));

    const auto z = _mm256_mul_pd (r, r);
    const auto z2 = _mm256_mul_pd (z, z);
    const auto z4 = _mm256_mul_pd (z2, z2);
    const auto pair = [z](double a, double b) __attribute__ ((target ("avx2")))
    {
        return _mm256_add_pd (_mm256_set1_pd (a), _mm256_mul_pd (_mm256_set1_pd (b), z));
    };
    const auto& c = sinSeries;
    const auto low = _mm256_add_pd (pair (c[0], c[1]), _mm256_mul_pd (z2, pair (c[2], c[3])));
    const auto high = _mm256_add_pd (pair (c[4], c[5]), _mm256_mul_pd (z2, pair (c[6], c[7])));
    const auto p = _mm256_add_pd (low, _mm256_mul_pd (z4, high));

    const auto sign = _mm256_slli_epi64 (_mm256_castpd_si256 (shifted), 63);
    return _mm256_xor_pd (_mm256_mul_pd (r, p), _mm256_castsi256_pd (sign));
}
} // namespace fastmath
#endif
