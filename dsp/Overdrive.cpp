// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Overdrive.h"

#include <cmath>

namespace ZarnikCore
{

namespace
{
constexpr double bypassAmount = 0.1;
constexpr double inputScale = 0.686306;
} // namespace

// The curve is (e - h) e / (e^2 + 1) with e = exp(u), g = exp(-0.75 sqrt|u|) and
// h = exp(-(g + 1) u). Written that way it overflows for moderately large |u|, so it is
// evaluated in an equal form whose exponents stay small: h e = exp(-g u), and for u >= 0
// numerator and denominator are divided by e^2.
double overdriveSample(double x, double amount)
{
    if (amount <= bypassAmount)
        return x;
    const double k = 0.85 * amount + 10.0;
    const double u = inputScale * k * x;
    const double g = std::exp(-0.75 * std::sqrt(std::fabs(u)));
    const double outputScale = 0.12 - 0.0004 * k;
    double shaped;
    if (u >= 0.0)
        shaped = -std::expm1(-(g + 2.0) * u) / (1.0 + std::exp(-2.0 * u));
    else
    {
        // g * |u| stays below about 0.97; g vanishes first when u itself overflows.
        const double gTimesMagnitude = g > 0.0 ? -g * u : 0.0;
        const double eSquaredMinusOne = std::expm1(2.0 * u);
        shaped = (eSquaredMinusOne - std::expm1(gTimesMagnitude)) / (eSquaredMinusOne + 2.0);
    }
    return shaped * outputScale;
}

} // namespace ZarnikCore
