// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/Trapezoidal.h"

#include <cmath>

namespace ZarnikCore
{

void Trapezoidal::setCoefficients(double w, double q)
{
    k = 1.0 / q;
    const double sinW = std::sin(w);
    const double sin2W = 2.0 * sinW * std::cos(w);
    const double n = 1.0 / (sin2W * k + 2.0);
    const double twoSinSquared = 2.0 * sinW * sinW;
    g0 = sin2W * n;
    g1 = (-twoSinSquared - sin2W * k) * n;
    g2 = twoSinSquared * n;
}

} // namespace ZarnikCore
