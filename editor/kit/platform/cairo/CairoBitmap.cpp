// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/cairo/CairoBitmap.h"

#include <cstring>

namespace Kit::Platform
{

// Takes ownership of the surface, which the destructor destroys; copying is deleted so the surface
// is destroyed exactly once.
CairoBitmap::CairoBitmap(cairo_surface_t* imageSurface) : surface(imageSurface) {}

CairoBitmap::~CairoBitmap()
{
    cairo_surface_destroy(surface);
}

int32_t CairoBitmap::getWidth() const
{
    return cairo_image_surface_get_width(surface);
}

int32_t CairoBitmap::getHeight() const
{
    return cairo_image_surface_get_height(surface);
}

// Reverses cairo's premultiplication with rounding to nearest. For example, component 64 at alpha
// 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 yields 0 instead of dividing by zero.
static uint8_t unpremultiply(uint32_t component, uint32_t alpha)
{
    return static_cast<uint8_t>(alpha == 0 ? 0 : (component * 255 + alpha / 2) / alpha);
}

CColor CairoBitmap::getPixel(int32_t x, int32_t y) const
{
    // Coordinates outside the surface read as transparent rather than touching memory.
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight())
        return kTransparentCColor;
    // Flushing makes pending cairo drawing land in the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t pixel = 0;
    // Each pixel is one native-endian 32-bit word with alpha in the top byte, then red, green and
    // blue; memcpy reads it without alignment assumptions.
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    const uint32_t alpha = pixel >> 24;
    return {unpremultiply((pixel >> 16) & 0xff, alpha), unpremultiply((pixel >> 8) & 0xff, alpha),
            unpremultiply(pixel & 0xff, alpha), static_cast<uint8_t>(alpha)};
}

static cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool CairoBitmap::encodePng(std::vector<uint8_t>& png) const
{
    // Cleared first so the vector holds only this encoding, since the stream callback appends.
    png.clear();
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png_stream(surface, appendToVector, &png) == CAIRO_STATUS_SUCCESS;
}

bool CairoBitmap::savePng(const std::string& path) const
{
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace Kit::Platform
