// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformGraphics.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace Kit::Platform
{

// Draws onto one cairo surface through a single context created at construction. The clip and
// anti-aliasing set on that context stay in force for every later call until changed.
class CairoGraphics final : public IPlatformGraphics
{
public:
    explicit CairoGraphics(cairo_surface_t* target);
    ~CairoGraphics() override;
    // The destructor releases the context and layout, so a copy would release them twice.
    CairoGraphics(const CairoGraphics&) = delete;
    CairoGraphics& operator=(const CairoGraphics&) = delete;

    void setClip(const CRect& deviceRect) override;
    void setAntialias(bool enabled) override;
    void fillPath(const GraphicsPath& path, const CColor& color) override;
    void strokePath(const GraphicsPath& path, const StrokeStyle& style,
                    const CColor& color) override;
    void drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest, const CPoint& sourceOffset,
                    float alpha) override;
    void drawBitmapTiled(const IPlatformBitmap& bitmap, const CRect& source, const CRect& dest,
                         float alpha) override;
    void drawText(const IPlatformFont& font, std::string_view utf8, const CPoint& baseline,
                  const CColor& color) override;
    void flush() override;

private:
    // Replaces the context's current path with the given one; fill and stroke then consume it.
    void buildPath(const GraphicsPath& path);
    void setSourceColor(const CColor& color);
    // Paints the current source inside dest at the given opacity, shared by both bitmap drawing
    // methods.
    void paintSourceInto(const CRect& dest, float alpha);

    // Created from the target in the constructor; destroyed in the destructor.
    cairo_t* cr;
    // Created from cr and reused by every drawText.
    PangoLayout* layout;
};

} // namespace Kit::Platform
