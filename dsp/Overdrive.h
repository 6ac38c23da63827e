// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace ZarnikCore
{

// Asymmetric soft clipper. amount is 0..70; at 0.1 or less x is returned unchanged.
// The output is finite for every finite x and tends to +-(0.12 - 0.0004 k) for large |x|,
// with k = 0.85 * amount + 10.
double overdriveSample(double x, double amount);
// The same curve for a left/right pair at once.
__m128d overdrivePair(__m128d x, double amount);
// overdrivePair for `frames` frames of a left and a right channel, in place.
void overdriveRun(double* left, double* right, int32_t frames, double amount);

} // namespace ZarnikCore
