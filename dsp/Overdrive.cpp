// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Overdrive.h"

#include <algorithm>
#include <cmath>

namespace ZarnikCore
{

namespace
{
constexpr double bypassAmount = 0.1;
constexpr double inputScale = 0.686306;
// Beyond this |u| the curve equals its limit to the last bit; limiting u there keeps every
// exponent below finite, even when u itself would overflow.
constexpr double saturatedDrive = 1e4;
} // namespace

// The curve is (e - h) e / (e^2 + 1) with e = exp(u), g = exp(-0.75 sqrt|u|) and
// h = exp(-(g + 1) u). Written that way it overflows for moderately large |u|. With
// e2 = exp(-2|u|) and he = h e = exp(-g u) (never above e^0.97) it is, for u >= 0,
// (1 - e2 he) / (1 + e2) (numerator and denominator divided by e^2), and for u < 0,
// (e2 - he) / (e2 + 1): the same denominator and no exponent above 1. Echo samples change sign
// at random, so the two numerators are chosen between by arithmetic rather than by a branch.
double overdriveSample(double x, double amount)
{
    if (amount <= bypassAmount)
        return x;
    const double k = 0.85 * amount + 10.0;
    const double u = std::clamp(inputScale * k * x, -saturatedDrive, saturatedDrive);
    const double magnitude = std::fabs(u);
    const double g = std::exp(-0.75 * std::sqrt(magnitude));
    const double e2 = std::exp(-2.0 * magnitude);
    const double he = std::exp(-g * u);
    // 1 for u >= +0, else 0, from the sign bit; e2 <= 1 makes the maxima pick 1 or e2.
    const double positive = std::copysign(0.5, u) + 0.5;
    const double numerator = std::max(e2, positive) - he * std::max(e2, 1.0 - positive);
    return numerator / (1.0 + e2) * (0.12 - 0.0004 * k);
}

} // namespace ZarnikCore
