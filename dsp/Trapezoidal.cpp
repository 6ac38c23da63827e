// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Trapezoidal.h"

#include "dsp/FastMath.h"

#include <cmath>
#include <numbers>

namespace ZarnikCore
{

namespace
{
struct SineCosine
{
    double sine;
    double cosine;
};

// The swept filters set their coefficients every sample, so the usual angles (up to a quarter
// turn) go through the tangent of the half angle: sin w = 2t / (1 + t^2) and
// cos w = (1 - t^2) / (1 + t^2) with t = tan(w / 2), to a few ulp like the library's.
SineCosine sineCosine(double w)
{
    if (!(std::fabs(w) <= std::numbers::pi / 2.0))
        return {std::sin(w), std::cos(w)};
    const double t = FastMath::tanWithinEighthTurn(0.5 * w);
    const double tSquared = t * t;
    const double reciprocal = 1.0 / (1.0 + tSquared);
    return {2.0 * t * reciprocal, (1.0 - tSquared) * reciprocal};
}
} // namespace

void Trapezoidal::setCoefficients(double w, double q)
{
    k = 1.0 / q;
    const auto [sinW, cosW] = sineCosine(w);
    const double sin2W = 2.0 * sinW * cosW;
    const double n = 1.0 / (sin2W * k + 2.0);
    const double twoSinSquared = 2.0 * sinW * sinW;
    g0 = sin2W * n;
    g1 = (-twoSinSquared - sin2W * k) * n;
    g2 = twoSinSquared * n;
}

} // namespace ZarnikCore
