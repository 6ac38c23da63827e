// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace Kit::Platform
{

// Premultiplied 8-bit pixels, four channels each, rows without padding.
struct PixelImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Resamples with a tent filter as wide as the scale: every source pixel contributes when
// shrinking, and growing interpolates linearly. Done here because some WIC scalers
// (wine's) only pick the nearest pixel.
PixelImage resamplePixels(const PixelImage& source, int32_t width, int32_t height);

} // namespace Kit::Platform
