// SPDX-License-Identifier: GPL-3.0-or-later
#include "TexturePainter.h"

#include "SeededNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Cells of 8 pixels in a 2/2 twill repeat every 32 pixels, which divides the 96-pixel tile.
constexpr int kCellPx = 8;
constexpr int kTwillPeriodCells = 4;

uint32_t packed(const ArtColour& colour)
{
    auto channel = [](double value)
    { return static_cast<uint32_t>(std::clamp(std::lround(value * 255.0), 0L, 255L)); };
    return 0xFF000000u | (channel(colour.red) << 16) | (channel(colour.green) << 8) |
           channel(colour.blue);
}
} // namespace

void TexturePainter::weaveTile(const ArtCanvas& canvas, const ArtScheme& scheme, uint64_t seed)
{
    cairo_surface_t* surface = canvas.surface();
    cairo_surface_flush(surface);
    uint8_t* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = canvas.width();
    const int height = canvas.height();
    // Fibre streaks: one random offset per row (for the horizontal tows) and per column (for
    // the vertical ones); indexed within the tile, so they repeat with it.
    SeededNoise noise(seed);
    std::vector<double> rowStreaks(static_cast<size_t>(height));
    std::vector<double> columnStreaks(static_cast<size_t>(width));
    for (double& streak : rowStreaks)
        streak = noise.nextSigned();
    for (double& streak : columnStreaks)
        streak = noise.nextSigned();
    const ArtColour shadow = scheme.secondary.scaled(0.14);
    // The tows are the scheme colour, a little desaturated so that the border stays a frame
    // around the controls rather than competing with their lit accents.
    const ArtColour hue = scheme.primary.mixedWith(scheme.secondary, 0.35);
    const double luminance = 0.2126 * hue.red + 0.7152 * hue.green + 0.0722 * hue.blue;
    const ArtColour lit =
        hue.mixedWith(ArtColour{luminance, luminance, luminance, 1.0}, 0.25).scaled(0.6);
    for (int y = 0; y < height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (int x = 0; x < width; ++x)
        {
            const int phase = (x / kCellPx + y / kCellPx) % kTwillPeriodCells;
            const bool horizontal = phase < kTwillPeriodCells / 2;
            // Across the tow (0..1) and along its visible run of two cells (0..1).
            const int acrossPx = horizontal ? y % kCellPx : x % kCellPx;
            const int alongPx = (horizontal ? phase : phase - 2) * kCellPx +
                                (horizontal ? x % kCellPx : y % kCellPx);
            const double across = (acrossPx + 0.5) / kCellPx;
            const double along = (alongPx + 0.5) / (2.0 * kCellPx);
            // A rounded tow, darker where it dives under its neighbours.
            double shade = std::sin(M_PI * across) * std::pow(std::sin(M_PI * along), 0.35);
            // Light from above: a glossy line on the upper half of the horizontal tows; the
            // vertical ones catch less light, most along their crown.
            const double gloss = horizontal
                                     ? 0.55 * std::exp(-std::pow((across - 0.33) / 0.14, 2.0))
                                     : 0.18 * std::exp(-std::pow((across - 0.5) / 0.16, 2.0));
            shade = shade * (horizontal ? 0.62 : 0.46) + gloss * shade;
            const double streak = 0.06 * (horizontal ? rowStreaks[static_cast<size_t>(y)]
                                                     : columnStreaks[static_cast<size_t>(x)]);
            const double t = std::clamp(0.1 + 0.85 * shade + streak, 0.0, 1.0);
            row[x] = packed(shadow.mixedWith(lit, t));
        }
    }
    cairo_surface_mark_dirty(surface);
}

void TexturePainter::greyout(const ArtCanvas& canvas)
{
    cairo_t* cr = canvas.context();
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    canvas.setColour(ArtColour::rgb255(6, 7, 9, 0.85));
    cairo_fill(cr);
}
