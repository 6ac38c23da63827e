// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ZarnikCore
{

// Asymmetric soft clipper. amount is 0..70; at 0.1 or less x is returned unchanged.
// The output is finite for every finite x and tends to +-(0.12 - 0.0004 k) for large |x|,
// with k = 0.85 * amount + 10.
double overdriveSample(double x, double amount);

} // namespace ZarnikCore
