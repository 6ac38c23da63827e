// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformBitmap.h"
#include "editor/kit/platform/win32/ComPointer.h"

#include <wincodec.h>

namespace Kit::Platform
{

// Premultiplied BGRA pixels in a WIC bitmap: Direct2D draws into it through a WIC render
// target and reads it as a source through CreateBitmapFromWicBitmap.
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

private:
    ComPointer<IWICBitmap> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace Kit::Platform
