// SPDX-License-Identifier: GPL-3.0-or-later
#include "TexturePainter.h"

#include "SeededNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    SeededNoise noise(seed);
    const ArtColour shadow = scheme.secondary.scaled(0.16);
    const ArtColour lit = scheme.primary.mixedWith(scheme.secondary, 0.35).scaled(0.62);
    for (int y = 0; y < canvas.height(); ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (int x = 0; x < canvas.width(); ++x)
        {
            const int cellX = x / kCellPx;
            const int cellY = y / kCellPx;
            const bool horizontal = (cellX + cellY) % kTwillPeriodCells < kTwillPeriodCells / 2;
            // Position across the strand, 0..1, and the strand's round profile.
            const double across =
                ((horizontal ? y : x) % kCellPx + 0.5) / static_cast<double>(kCellPx);
            double profile = std::sin(M_PI * across);
            // Light from above: horizontal strands are brightest on their upper half, the
            // vertical ones lie in the shade of their neighbours.
            profile *= horizontal ? 1.0 - 0.45 * across : 0.62;
            const double grain = 0.05 * noise.nextSigned();
            const double t = std::clamp(0.16 + 0.7 * profile + grain, 0.0, 1.0);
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
