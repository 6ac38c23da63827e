// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/COffscreenContext.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace KitTest
{

// PNG bytes of a width x height image drawn by paint.
std::vector<uint8_t> makePng(int32_t width, int32_t height,
                             const std::function<void(Kit::CDrawContext&)>& paint);

// A width x height image whose pixels come from colorAt(x, y).
std::vector<uint8_t> makePixelPng(int32_t width, int32_t height,
                                  const std::function<Kit::CColor(int32_t, int32_t)>& colorAt);

inline bool near(const Kit::CColor& a, const Kit::CColor& b, int tolerance)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// True where the drawing back end cannot anti-alias: wine's Direct2D covers whole pixels.
bool drawsWithoutAntialiasing();

// Number of pixels in rect whose colour differs from background by more than tolerance.
int countPixelsDiffering(const Kit::CBitmap& bitmap, const Kit::CRect& rect,
                         const Kit::CColor& background, int tolerance = 8);

} // namespace KitTest
