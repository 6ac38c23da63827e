// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/kit/CLineStyle.h"
#include "editor/kit/CRect.h"
#include "editor/kit/platform/GraphicsPath.h"
#include "editor/kit/platform/IPlatformBitmap.h"
#include "editor/kit/platform/IPlatformFont.h"

#include <string_view>

namespace Kit::Platform
{

struct StrokeStyle
{
    double width = 1;
    CLineStyle line;
};

// The drawing back end: stateless operations in device pixels, except the clip and
// the anti-aliasing switch. Colours arrive with every alpha factor already applied.
class IPlatformGraphics
{
public:
    virtual ~IPlatformGraphics() = default;
    virtual void setClip(const CRect& deviceRect) = 0;
    virtual void setAntialias(bool enabled) = 0;
    virtual void fillPath(const GraphicsPath& path, const CColor& color) = 0;
    virtual void strokePath(const GraphicsPath& path, const StrokeStyle& style,
                            const CColor& color) = 0;
    // Draws source pixels starting at sourceOffset into dest, unscaled.
    virtual void drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest,
                            const CPoint& sourceOffset, float alpha) = 0;
    // Repeats the source rectangle over dest, the first tile's top-left at dest's.
    virtual void drawBitmapTiled(const IPlatformBitmap& bitmap, const CRect& source,
                                 const CRect& dest, float alpha) = 0;
    virtual void drawText(const IPlatformFont& font, std::string_view utf8, const CPoint& baseline,
                          const CColor& color) = 0;
    virtual void flush() = 0;
};

} // namespace Kit::Platform
