// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// One running-sum box pass over `count` values spaced `stride` apart; edges are clamped.
void boxPass(uint8_t* first, int count, int stride, int radius, std::vector<int>& scratch)
{
    // The values are copied out first because results are written back in place; without the copy,
    // later window sums would read already-blurred pixels.
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = first[i * stride];
    const int window = 2 * radius + 1;
    // Clamping repeats the first and last values beyond the ends, so edge pixels are not darkened
    // by implied zeros.
    auto at = [&](int i) { return scratch[static_cast<size_t>(std::clamp(i, 0, count - 1))]; };
    int sum = 0;
    // Primes the window sum centred on index 0. With radius 1, that is at(-1)+at(0)+at(1) =
    // 2×first+second.
    for (int i = -radius; i <= radius; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i)
    {
        // Rounds to the nearest value: with window 3 and sum 10, (10+1)/3 = 3.
        first[i * stride] = static_cast<uint8_t>((sum + window / 2) / window);
        // Slides the window one step right by adding the entering value and removing the leaving
        // one, so each pass costs O(count) whatever the radius.
        sum += at(i + radius + 1) - at(i - radius);
    }
}
} // namespace

void BoxBlur::blurAlpha(cairo_surface_t* a8Surface, double radiusPx)
{
    // Three box passes of this radius have about the spread of a gaussian of radiusPx.
    const int boxRadius = std::max(1, static_cast<int>(std::lround(radiusPx * 0.58)));
    // The flush before reading raw pixel data, and mark_dirty after writing it, are required by
    // cairo for direct pixel access.
    cairo_surface_flush(a8Surface);
    uint8_t* pixels = cairo_image_surface_get_data(a8Surface);
    const int width = cairo_image_surface_get_width(a8Surface);
    const int height = cairo_image_surface_get_height(a8Surface);
    const int stride = cairo_image_surface_get_stride(a8Surface);
    std::vector<int> scratch;
    // Each of the three iterations blurs every row and then every column; for columns, stepping by
    // `stride` walks down one byte per row.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < height; ++y)
            boxPass(pixels + y * stride, width, 1, boxRadius, scratch);
        for (int x = 0; x < width; ++x)
            boxPass(pixels + x, height, stride, boxRadius, scratch);
    }
    cairo_surface_mark_dirty(a8Surface);
}
