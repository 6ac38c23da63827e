// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformGraphics.h"
#include "editor/kit/platform/win32/ComPointer.h"
#include "editor/kit/platform/win32/WicBitmap.h"

#include <d2d1.h>
#include <optional>
#include <unordered_map>

namespace Kit::Platform
{

// Direct2D drawing into a WIC bitmap. Drawing stays open between flushes: flush ends it,
// which writes the pixels into the bitmap, and opens it again. Without a Direct2D device
// (the system refused one) every operation draws nothing.
class Direct2DGraphics final : public IPlatformGraphics
{
public:
    explicit Direct2DGraphics(WicBitmap& target);
    ~Direct2DGraphics() override;
    Direct2DGraphics(const Direct2DGraphics&) = delete;
    Direct2DGraphics& operator=(const Direct2DGraphics&) = delete;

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

    // Device pixel origin goes to the target's top-left corner: a target smaller than the
    // surface drawn holds the part of it from there on.
    void setDeviceOrigin(const CPoint& origin);

private:
    void begin();
    void end();
    ComPointer<ID2D1SolidColorBrush> brushOf(const CColor& color);
    void drawCaps(const GraphicsPath& path, const StrokeStyle& style, ID2D1Brush* brush);
    ComPointer<ID2D1Bitmap> deviceBitmapOf(const IPlatformBitmap& bitmap, const WICRect& area);
    // The whole bitmap on the device, uploaded once for as long as its pixels stay the same:
    // every frame of a knob strip drawn from one upload.
    ID2D1Bitmap* cachedDeviceBitmapOf(const IPlatformBitmap& bitmap);
    // The target, for an operation that changes pixels.
    ID2D1RenderTarget* drawTarget();

    ComPointer<ID2D1RenderTarget> target;
    std::shared_ptr<WicBitmap::DrawingLink> drawing;
    bool drawnSinceFlush = false;
    std::optional<D2D1_RECT_F> clip;
    struct DeviceCopy
    {
        std::weak_ptr<WicBitmap::DrawingLink> source;
        uint64_t drawingsWritten;
        ComPointer<ID2D1Bitmap> bitmap;
    };
    std::unordered_map<const WicBitmap::DrawingLink*, DeviceCopy> deviceCopies;
};

} // namespace Kit::Platform
