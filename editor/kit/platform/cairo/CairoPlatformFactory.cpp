// SPDX-License-Identifier: GPL-3.0-or-later
// The cairo and pango implementation of the drawing back end's entry points.
#include "editor/kit/platform/PlatformFactory.h"

#include "editor/kit/platform/cairo/CairoBitmap.h"
#include "editor/kit/platform/cairo/CairoGraphics.h"
#include "editor/kit/platform/cairo/PangoFont.h"
#include "editor/kit/platform/cairo/PngDecoder.h"

namespace Kit::Platform
{

namespace
{

constexpr int32_t kMaximumSidePixels = 32767;

bool validSize(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaximumSidePixels && height <= kMaximumSidePixels;
}

cairo_surface_t* createImageSurface(int32_t width, int32_t height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

// Paints the decoded image scaled to the target once. FILTER_BEST gives a proper
// windowed downscale (every source pixel contributes) and a smooth upscale; PAD keeps
// the borders from fading towards transparent.
void resampleInto(cairo_surface_t* decoded, cairo_surface_t* target)
{
    const double sourceWidth = cairo_image_surface_get_width(decoded);
    const double sourceHeight = cairo_image_surface_get_height(decoded);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, cairo_image_surface_get_width(target) / sourceWidth,
                cairo_image_surface_get_height(target) / sourceHeight);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(decoded);
    const bool enlarging = cairo_image_surface_get_width(target) > sourceWidth;
    cairo_pattern_set_filter(pattern, enlarging ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

} // namespace

std::shared_ptr<IPlatformBitmap> createBitmap(int32_t width, int32_t height)
{
    if (!validSize(width, height))
        return nullptr;
    cairo_surface_t* surface = createImageSurface(width, height);
    if (!surface)
        return nullptr;
    return std::make_shared<CairoBitmap>(surface);
}

std::shared_ptr<IPlatformBitmap> decodePng(const uint8_t* data, size_t size, int32_t width,
                                           int32_t height)
{
    if (!data || size == 0 || !validSize(width, height))
        return nullptr;
    cairo_surface_t* decoded = PngDecoder::decode(data, size, kMaximumSidePixels);
    if (!decoded)
        return nullptr;
    // Art that already has the requested size (the skin at 200 %) is kept as decoded: a
    // second surface and a copy of every pixel would double what opening the editor costs.
    if (cairo_image_surface_get_width(decoded) == width &&
        cairo_image_surface_get_height(decoded) == height)
        return std::make_shared<CairoBitmap>(decoded);
    cairo_surface_t* target = createImageSurface(width, height);
    if (target)
        resampleInto(decoded, target);
    cairo_surface_destroy(decoded);
    if (!target)
        return nullptr;
    return std::make_shared<CairoBitmap>(target);
}

std::unique_ptr<IPlatformGraphics> createGraphics(IPlatformBitmap& target)
{
    return std::make_unique<CairoGraphics>(static_cast<CairoBitmap&>(target).getSurface());
}

std::shared_ptr<IPlatformFont> createFont(const std::string& family, double sizePixels, bool bold,
                                          bool italic)
{
    if (!(sizePixels > 0))
        return nullptr;
    return std::make_shared<PangoFont>(family, sizePixels, bold, italic);
}

} // namespace Kit::Platform
