// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emmintrin.h>

namespace ZarnikCore
{

// Elementary functions for the per-sample paths, as accurate as the C library's (a few ulp)
// but inlined, branch-free and working on a left/right pair in one SSE2 register. Plain SSE2
// arithmetic (no fused multiply-add) keeps the results identical on every x86-64 processor.
class FastMath
{
public:
    // exp(x) for both lanes: to within 2 ulp for x in -708..709; 0 below -708 (where the true
    // value is below the smallest normal number); the value at 709 above.
    static __m128d expPair(__m128d x)
    {
        const __m128d lowest = _mm_set1_pd(-708.0);
        const __m128d clamped = _mm_min_pd(_mm_max_pd(x, lowest), _mm_set1_pd(709.0));
        // x = n ln 2 + r with |r| <= ln 2 / 2; ln 2 in two parts keeps n * ln2High exact.
        const __m128i whole = _mm_cvtpd_epi32(clamped * _mm_set1_pd(log2e));
        const __m128d n = _mm_cvtepi32_pd(whole);
        const __m128d r = (clamped - n * _mm_set1_pd(ln2High)) - n * _mm_set1_pd(ln2Low);
        // exp(r) = 1 + 2 r P(r^2) / (Q(r^2) - r P(r^2)), a Pade form good to 1 ulp.
        const __m128d rr = r * r;
        const __m128d p = r * ((_mm_set1_pd(p0) * rr + _mm_set1_pd(p1)) * rr + _mm_set1_pd(p2));
        const __m128d q = ((_mm_set1_pd(q0) * rr + _mm_set1_pd(q1)) * rr + _mm_set1_pd(q2)) * rr +
                          _mm_set1_pd(q3);
        const __m128d expR = _mm_set1_pd(1.0) + _mm_set1_pd(2.0) * p / (q - p);
        // 2^n built in the exponent field: n + 1023 stays within 1..2046.
        const __m128i biased = _mm_add_epi32(whole, _mm_set1_epi32(1023));
        const __m128i wide = _mm_unpacklo_epi32(biased, _mm_setzero_si128());
        const __m128d twoToN = _mm_castsi128_pd(_mm_slli_epi64(wide, 52));
        return _mm_and_pd(expR * twoToN, _mm_cmpge_pd(x, lowest));
    }

    static double exp(double x) { return _mm_cvtsd_f64(expPair(_mm_set1_pd(x))); }

    // tan(x) for |x| <= pi / 4 in both lanes: x + x^3 P(x^2) / Q(x^2), a minimax form
    // accurate to a few ulp.
    static __m128d tanPairWithinEighthTurn(__m128d x)
    {
        const TangentTerms terms = tangentTerms(x);
        return x + x * (terms.z * terms.p / terms.q);
    }

    static double tanWithinEighthTurn(double x)
    {
        return _mm_cvtsd_f64(tanPairWithinEighthTurn(_mm_set1_pd(x)));
    }

    // The same tangent as numerator / denominator, x (Q + x^2 P) / Q, for callers that fold
    // the division into one of their own.
    struct RatioPair
    {
        __m128d numerator;
        __m128d denominator;
    };
    static RatioPair tanRatioPairWithinEighthTurn(__m128d x)
    {
        const TangentTerms terms = tangentTerms(x);
        return {x * (terms.q + terms.z * terms.p), terms.q};
    }
    struct Ratio
    {
        double numerator;
        double denominator;
    };
    static Ratio tanRatioWithinEighthTurn(double x)
    {
        const RatioPair ratio = tanRatioPairWithinEighthTurn(_mm_set1_pd(x));
        return {_mm_cvtsd_f64(ratio.numerator), _mm_cvtsd_f64(ratio.denominator)};
    }

private:
    struct TangentTerms
    {
        __m128d z; // x^2
        __m128d p;
        __m128d q;
    };
    static TangentTerms tangentTerms(__m128d x)
    {
        const __m128d z = x * x;
        const __m128d p =
            (_mm_set1_pd(-1.30936939181383777646e4) * z + _mm_set1_pd(1.15351664838587416140e6)) *
                z -
            _mm_set1_pd(1.79565251976484877988e7);
        const __m128d q = (((z + _mm_set1_pd(1.36812963470692954678e4)) * z -
                            _mm_set1_pd(1.32089234440210967447e6)) *
                               z +
                           _mm_set1_pd(2.50083801823357915839e7)) *
                              z -
                          _mm_set1_pd(5.38695755929454629881e7);
        return {z, p, q};
    }

    static constexpr double log2e = 1.4426950408889634073599;
    static constexpr double ln2High = 6.93145751953125e-1;
    static constexpr double ln2Low = 1.42860682030941723212e-6;
    static constexpr double p0 = 1.26177193074810590878e-4;
    static constexpr double p1 = 3.02994407707441961300e-2;
    static constexpr double p2 = 9.99999999999999999910e-1;
    static constexpr double q0 = 3.00198505138664455042e-6;
    static constexpr double q1 = 2.52448340349684104192e-3;
    static constexpr double q2 = 2.27265548208155028766e-1;
    static constexpr double q3 = 2.00000000000000000009e0;
};

} // namespace ZarnikCore
