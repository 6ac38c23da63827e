// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OnePoleSmoother.h"

#include <cmath>
#include <numbers>

void OnePoleSmoother::prepare(double sampleRate, double timeSeconds, double value)
{
    // Example: at 48000 Hz with a 1 s glide, c = exp(-2π/48000) ≈ 0.99987. Each step then closes
    // about 0.013% of the remaining distance.
    coefficient = std::exp(-2.0 * std::numbers::pi / (sampleRate * timeSeconds));
    oneMinusCoefficient = 1.0 - coefficient;
    current = value;
}
