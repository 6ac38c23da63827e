// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformBitmap.h"

#include <cairo.h>

namespace Kit::Platform
{

// Premultiplied ARGB32 pixels in a cairo image surface.
class CairoBitmap final : public IPlatformBitmap
{
public:
    // Takes ownership of an image surface in ARGB32 format.
    explicit CairoBitmap(cairo_surface_t* imageSurface);
    ~CairoBitmap() override;
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    int32_t getWidth() const override;
    int32_t getHeight() const override;
    CColor getPixel(int32_t x, int32_t y) const override;
    bool encodePng(std::vector<uint8_t>& png) const override;
    bool savePng(const std::string& path) const override;

    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface;
};

} // namespace Kit::Platform
