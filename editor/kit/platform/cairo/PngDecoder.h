// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace Kit::Platform
{

// Decodes PNG bytes of any colour type and depth straight into a cairo ARGB32 surface. It
// gives the same pixels as cairo's own reader at about two thirds of the cost, which is most
// of what opening the editor costs: rows land in the surface without a copy, premultiplying
// is one tight loop, and the zlib checksum is skipped (each chunk's CRC still guards the
// data).
class PngDecoder
{
public:
    // A new surface, or null for bad data or a side beyond maximumSide.
    static cairo_surface_t* decode(const uint8_t* data, size_t size, int32_t maximumSide);
};

} // namespace Kit::Platform
