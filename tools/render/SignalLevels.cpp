// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/SignalLevels.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
double toDb(double amplitude)
{
    // Zero amplitude maps to minus infinity instead of taking log10(0). An amplitude of 0.5 gives
    // about -6.02 dB.
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude)
                           : -std::numeric_limits<double>::infinity();
}
} // namespace

SignalLevels SignalLevels::measure(std::span<const float> samples)
{
    double peak = 0.0;
    double sumOfSquares = 0.0;
    for (const float sample : samples)
    {
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
        sumOfSquares += static_cast<double>(sample) * sample;
    }
    // An empty span counts as silence and avoids a division by zero, so both levels come out as
    // minus infinity.
    const double meanSquare = samples.empty() ? 0.0 : sumOfSquares / samples.size();
    return {toDb(peak), toDb(std::sqrt(meanSquare))};
}

std::string SignalLevels::formatDb(double levelDb)
{
    // Infinities and NaN all print as "-inf".
    if (!std::isfinite(levelDb))
        return "-inf";
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", levelDb);
    return text;
}
