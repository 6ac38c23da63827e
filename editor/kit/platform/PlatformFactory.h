// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformBitmap.h"
#include "editor/kit/platform/IPlatformFont.h"
#include "editor/kit/platform/IPlatformGraphics.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Entry points of the drawing back end; each platform build links exactly one
// implementation of these functions.
namespace Kit::Platform
{

// A transparent bitmap of that size, or null for sizes below 1 or beyond the back end.
std::shared_ptr<IPlatformBitmap> createBitmap(int32_t width, int32_t height);

// Decodes PNG bytes and resamples the whole image once to exactly width x height with
// a high-quality filter. Null on bad data or a size below 1.
std::shared_ptr<IPlatformBitmap> decodePng(const uint8_t* data, size_t size, int32_t width,
                                           int32_t height);

// Graphics drawing into the bitmap (which must come from this back end).
std::unique_ptr<IPlatformGraphics> createGraphics(IPlatformBitmap& target);

// Sizes are font pixels (one point is one pixel at the kit's 72 dots per inch).
std::shared_ptr<IPlatformFont> createFont(const std::string& family, double sizePixels, bool bold,
                                          bool italic);

} // namespace Kit::Platform
