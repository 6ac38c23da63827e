// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformBitmap.h"
#include "editor/kit/platform/win32/ComPointer.h"

#include <memory>
#include <wincodec.h>

namespace Kit::Platform
{

class Direct2DGraphics;

// Premultiplied BGRA pixels in a WIC bitmap: Direct2D draws into it through a WIC render
// target and reads it as a source through CreateBitmapFromWicBitmap. Direct2D writes the
// pixels when a drawing ends, so reading them first ends the drawing in progress.
class WicBitmap final : public IPlatformBitmap
{
public:
    // Takes over a bitmap in 32bppPBGRA format.
    explicit WicBitmap(ComPointer<IWICBitmap> pixels);

    int32_t getWidth() const override { return width; }
    int32_t getHeight() const override { return height; }
    CColor getPixel(int32_t x, int32_t y) const override;
    bool encodePng(std::vector<uint8_t>& png) const override;
    bool savePng(const std::string& path) const override;

    IWICBitmap* getPixels() const { return pixels.get(); }

    // The graphics drawing into this bitmap, if any. Shared so that either of the two may
    // go first.
    struct DrawingLink
    {
        Direct2DGraphics* graphics = nullptr;
        // Counts the drawings written into the pixels, so that copies on a device can tell
        // when they are out of date.
        uint64_t drawingsWritten = 0;
    };
    const std::shared_ptr<DrawingLink>& getDrawingLink() const { return drawing; }
    // Writes what the graphics drawing into this bitmap has drawn so far.
    void finishDrawing() const;

private:
    ComPointer<IWICBitmap> pixels;
    std::shared_ptr<DrawingLink> drawing = std::make_shared<DrawingLink>();
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace Kit::Platform
