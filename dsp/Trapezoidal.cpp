// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Trapezoidal.h"

#include "dsp/FastMath.h"

#include <cmath>
#include <numbers>

namespace ZarnikCore
{

namespace
{
// 2 sin w cos w, 2 sin^2 w and 2, for both lanes, each scaled by the same factor.
struct ScaledSines
{
    __m128d sin2W;
    __m128d twoSinSquared;
    __m128d twoScale;
};

// From the tangent of w / 2 as a ratio a / b: no sine, cosine or division.
ScaledSines scaledSinesWithinQuarterTurn(__m128d w)
{
    const auto [a, b] = FastMath::tanRatioPairWithinEighthTurn(_mm_set1_pd(0.5) * w);
    const __m128d aSquared = a * a;
    const __m128d bSquared = b * b;
    const __m128d sum = bSquared + aSquared;
    return {_mm_set1_pd(4.0) * a * (bSquared - aSquared) * b,
            _mm_set1_pd(8.0) * aSquared * bSquared, _mm_set1_pd(2.0) * sum * sum};
}

ScaledSines scaledSinesOfAnyAngle(double w)
{
    const double sinW = std::sin(w);
    return {_mm_set1_pd(2.0 * sinW * std::cos(w)), _mm_set1_pd(2.0 * sinW * sinW),
            _mm_set1_pd(2.0)};
}

Trapezoidal::CoefficientPair coefficientsFrom(const ScaledSines& s, double k)
{
    const __m128d damping = _mm_set1_pd(k);
    const __m128d n = _mm_set1_pd(1.0) / (s.sin2W * damping + s.twoScale);
    const __m128d negatedTwoSinSquared = _mm_xor_pd(s.twoSinSquared, _mm_set1_pd(-0.0));
    return {s.sin2W * n, (negatedTwoSinSquared - s.sin2W * damping) * n, s.twoSinSquared * n};
}
} // namespace

Trapezoidal::CoefficientPair Trapezoidal::coefficientPairWithinQuarterTurn(__m128d w, double k)
{
    return coefficientsFrom(scaledSinesWithinQuarterTurn(w), k);
}

void Trapezoidal::setCoefficients(double w, double q)
{
    k = 1.0 / q;
    const CoefficientPair pair = std::fabs(w) <= quarterTurn
                                     ? coefficientPairWithinQuarterTurn(_mm_set1_pd(w), k)
                                     : coefficientsFrom(scaledSinesOfAnyAngle(w), k);
    g0 = _mm_cvtsd_f64(pair.g0);
    g1 = _mm_cvtsd_f64(pair.g1);
    g2 = _mm_cvtsd_f64(pair.g2);
}

} // namespace ZarnikCore
