// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBaseObject.h"
#include "editor/kit/CColor.h"
#include "editor/kit/CRect.h"
#include "editor/kit/SharedPointer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit
{

namespace Platform
{
class IPlatformBitmap;
}
class CDrawContext;

// Pixels of a fixed size. Images holding several frames (knobs, buttons, switches)
// stack the frames vertically; a control draws one frame by its vertical offset.
class CBitmap : public CBaseObject
{
public:
    // An empty bitmap (0 x 0) until loadPng succeeds.
    CBitmap() = default;
    explicit CBitmap(std::shared_ptr<Platform::IPlatformBitmap> platformBitmap);

    // Decodes PNG bytes and resamples the whole image once to exactly
    // pixelWidth x pixelHeight; drawing never scales again. Null on bad data.
    static SharedPointer<CBitmap> createFromPng(const uint8_t* data, size_t size,
                                                int32_t pixelWidth, int32_t pixelHeight);
    // Replaces the pixels with the decoded and resampled PNG; on failure the bitmap
    // keeps what it had and false is returned.
    bool loadPng(const uint8_t* data, size_t size, int32_t pixelWidth, int32_t pixelHeight);
    // A transparent bitmap, null for sizes below one pixel.
    static SharedPointer<CBitmap> create(int32_t pixelWidth, int32_t pixelHeight);

    virtual CCoord getWidth() const;
    virtual CCoord getHeight() const;
    // Unpremultiplied colour of one pixel; transparent outside the bitmap.
    virtual CColor getPixel(int32_t x, int32_t y) const;
    bool savePng(const std::string& path) const;
    bool encodePng(std::vector<uint8_t>& png) const;

    // Draws the bitmap's pixels from offset on into dest, unscaled.
    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = {},
                      float alpha = 1.0f);

    // The pixels; a bitmap that makes them when first needed makes them now.
    const std::shared_ptr<Platform::IPlatformBitmap>& getPlatformBitmap() const;

protected:
    // Bitmaps whose pixels cost time to make (decoded artwork) make them only when they are
    // first needed, which may be never for a view that stays hidden. This is asked at most
    // once; null leaves the bitmap empty.
    virtual std::shared_ptr<Platform::IPlatformBitmap> makePixels() const { return nullptr; }

private:
    mutable std::shared_ptr<Platform::IPlatformBitmap> platformBitmap;
    mutable bool pixelsMade = false;
};

} // namespace Kit
