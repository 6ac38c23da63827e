// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrushedMetal.h"

#include "SeededNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// The window spans 2×28+1 = 57 pixels, which sets the length of the streaks.
constexpr int kStreakRadius = 28;

// A horizontally smeared noise row: long, soft streaks like a brushed finish.
void streakRow(SeededNoise& noise, std::vector<double>& row)
{
    const int width = static_cast<int>(row.size());
    std::vector<double> raw(row.size());
    for (double& value : raw)
        value = noise.nextSigned();
    double sum = 0.0;
    for (int i = -kStreakRadius; i <= kStreakRadius; ++i)
        sum += raw[static_cast<size_t>((i + width) % width)];
    for (int x = 0; x < width; ++x)
    {
        // The divisor 57 makes each pixel the mean of the 57 raw samples around it.
        row[static_cast<size_t>(x)] = sum / (2 * kStreakRadius + 1);
        sum += raw[static_cast<size_t>((x + kStreakRadius + 1) % width)] -
               raw[static_cast<size_t>((x - kStreakRadius + width) % width)];
    }
}

uint8_t channel(double level)
{
    // Rounds, then clamps to 0–255, so levels pushed outside the byte range by the sheen or noise
    // saturate instead of wrapping.
    return static_cast<uint8_t>(std::clamp(std::lround(level), 0L, 255L));
}
} // namespace

cairo_surface_t* BrushedMetal::create(int widthPx, int heightPx, const Finish& finish)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
    cairo_surface_flush(surface);
    uint8_t* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The output depends only on the seed and the size. Noise is drawn in a fixed order, first a
    // full streak row and then one value per pixel, so reordering these draws changes the pattern.
    SeededNoise noise(finish.seed);
    std::vector<double> streaks(static_cast<size_t>(widthPx));
    for (int y = 0; y < heightPx; ++y)
    {
        streakRow(noise, streaks);
        // A one-row surface gets fraction 0, which avoids dividing by zero and uses `topLevel`.
        const double fraction = heightPx > 1 ? static_cast<double>(y) / (heightPx - 1) : 0.0;
        const double base = finish.topLevel + (finish.bottomLevel - finish.topLevel) * fraction;
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (int x = 0; x < widthPx; ++x)
        {
            // A wide, faint diagonal sheen keeps large areas from looking flat.
            const double along = (static_cast<double>(x) / widthPx - 0.32) - 0.25 * fraction;
            // The sheen peaks at +5 grey levels where `along` is 0: on the top row that is at
            // x/width = 0.32, and the peak shifts right by 0.25 of the width toward the bottom.
            const double sheen = 5.0 * std::exp(-along * along / 0.06);
            const double level = base + sheen +
                                 finish.streakDepth * 9.0 * streaks[static_cast<size_t>(x)] +
                                 0.9 * noise.nextSigned();
            // Per-channel offsets (-1, +0.5, +3) give the grey a faint cool tint.
            const uint32_t r = channel(level - 1.0);
            const uint32_t g = channel(level + 0.5);
            const uint32_t b = channel(level + 3.0);
            // ARGB32 is premultiplied, so writing alpha 0xFF lets the colour bytes be stored as
            // they are.
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}
