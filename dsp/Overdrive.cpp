// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Overdrive.h"

#include "dsp/FastMath.h"

namespace ZarnikCore
{

namespace
{
constexpr double bypassAmount = 0.1;
constexpr double inputScale = 0.686306;
// Beyond this |u| the curve equals its limit to the last bit; limiting u there keeps every
// exponent below finite, even when u itself would overflow.
constexpr double saturatedDrive = 1e4;

struct Curve
{
    __m128d driveScale; // inputScale * k
    __m128d limit;      // 0.12 - 0.0004 k
};

Curve curveFor(double amount)
{
    const double k = 0.85 * amount + 10.0;
    return {_mm_set1_pd(inputScale * k), _mm_set1_pd(0.12 - 0.0004 * k)};
}

// The curve is (e - h) e / (e^2 + 1) with e = exp(u), g = exp(-0.75 sqrt|u|) and
// h = exp(-(g + 1) u). Written that way it overflows for moderately large |u|. With
// e2 = exp(-2|u|) and he = h e = exp(-g u) (never above e^0.97) it is, for u >= 0,
// (1 - e2 he) / (1 + e2) (numerator and denominator divided by e^2), and for u < 0,
// (e2 - he) / (e2 + 1): the same denominator and no exponent above 1. Echo samples change sign
// at random, so the two numerators are chosen between by arithmetic rather than by a branch.
[[gnu::always_inline]] inline __m128d shaped(__m128d x, const Curve& curve)
{
    const __m128d u = _mm_min_pd(_mm_max_pd(curve.driveScale * x, _mm_set1_pd(-saturatedDrive)),
                                 _mm_set1_pd(saturatedDrive));
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d magnitude = _mm_andnot_pd(signBit, u);
    const __m128d g = FastMath::expPair(_mm_set1_pd(-0.75) * _mm_sqrt_pd(magnitude));
    const __m128d e2 = FastMath::expPair(_mm_set1_pd(-2.0) * magnitude);
    const __m128d he = FastMath::expPair(-g * u);
    // 1 for u >= +0, else 0, from the sign bit; e2 <= 1 makes the maxima pick 1 or e2.
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d positive = _mm_or_pd(_mm_and_pd(signBit, u), half) + half;
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d numerator = _mm_max_pd(e2, positive) - he * _mm_max_pd(e2, one - positive);
    return numerator / (one + e2) * curve.limit;
}
} // namespace

double overdriveSample(double x, double amount)
{
    return _mm_cvtsd_f64(overdrivePair(_mm_set1_pd(x), amount));
}

__m128d overdrivePair(__m128d x, double amount)
{
    return amount <= bypassAmount ? x : shaped(x, curveFor(amount));
}

void overdriveRun(double* left, double* right, int32_t frames, double amount)
{
    if (amount <= bypassAmount)
        return;
    const Curve curve = curveFor(amount);
    for (int32_t n = 0; n < frames; ++n)
    {
        const __m128d y = shaped(_mm_set_pd(right[n], left[n]), curve);
        _mm_storel_pd(&left[n], y);
        _mm_storeh_pd(&right[n], y);
    }
}

} // namespace ZarnikCore
