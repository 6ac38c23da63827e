// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Trapezoidal.h"

#include "dsp/FastMath.h"

#include <cmath>
#include <numbers>

namespace ZarnikCore
{

namespace
{
// sin 2w and 2 sin^2 w, both multiplied by `scale`, and 2 * scale.
struct ScaledSines
{
    double sin2W;
    double twoSinSquared;
    double twoScale;
};

// The swept filters set their coefficients every sample, so the usual angles (up to a quarter
// turn) go through the tangent of the half angle, t = a / b: sin w = 2t / (1 + t^2) and
// cos w = (1 - t^2) / (1 + t^2). Scaled by (a^2 + b^2)^2 every term is a polynomial in a and
// b, so the coefficients need one division instead of four (divisions are slow and sit on the
// path from the LFO to the filter); they agree with the sine form to a few ulp.
ScaledSines scaledSines(double w)
{
    if (!(std::fabs(w) <= std::numbers::pi / 2.0))
    {
        const double sinW = std::sin(w);
        return {2.0 * sinW * std::cos(w), 2.0 * sinW * sinW, 2.0};
    }
    const auto [a, b] = FastMath::tanRatioWithinEighthTurn(0.5 * w);
    const double aSquared = a * a;
    const double bSquared = b * b;
    const double sum = bSquared + aSquared;
    return {4.0 * a * (bSquared - aSquared) * b, 8.0 * aSquared * bSquared, 2.0 * sum * sum};
}
} // namespace

void Trapezoidal::setCoefficients(double w, double q)
{
    k = 1.0 / q;
    const auto [sin2W, twoSinSquared, twoScale] = scaledSines(w);
    const double n = 1.0 / (sin2W * k + twoScale);
    g0 = sin2W * n;
    g1 = (-twoSinSquared - sin2W * k) * n;
    g2 = twoSinSquared * n;
}

} // namespace ZarnikCore
