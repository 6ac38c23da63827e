// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CBitmap.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/platform/PlatformFactory.h"

namespace Kit
{

CBitmap::CBitmap(std::shared_ptr<Platform::IPlatformBitmap> bitmap)
    : platformBitmap(std::move(bitmap))
{
}

SharedPointer<CBitmap> CBitmap::createFromPng(const uint8_t* data, size_t size, int32_t pixelWidth,
                                              int32_t pixelHeight)
{
    // The bitmap is made first and then filled by loadPng; if decoding fails, an empty pointer is
    // returned in its place, never an empty bitmap.
    auto bitmap = makeOwned<CBitmap>();
    if (!bitmap->loadPng(data, size, pixelWidth, pixelHeight))
        return {};
    return bitmap;
}

bool CBitmap::loadPng(const uint8_t* data, size_t size, int32_t pixelWidth, int32_t pixelHeight)
{
    auto decoded = Platform::decodePng(data, size, pixelWidth, pixelHeight);
    if (!decoded)
        return false;
    platformBitmap = std::move(decoded);
    // Once pixels are loaded, makePixels() is never asked for this bitmap.
    pixelsMade = true;
    return true;
}

SharedPointer<CBitmap> CBitmap::create(int32_t pixelWidth, int32_t pixelHeight)
{
    auto blank = Platform::createBitmap(pixelWidth, pixelHeight);
    if (!blank)
        return {};
    return makeOwned<CBitmap>(std::move(blank));
}

CCoord CBitmap::getWidth() const
{
    // This reads the member directly rather than through getPlatformBitmap, so a bitmap that makes
    // its pixels lazily reports 0 here until something has asked for them.
    return platformBitmap ? platformBitmap->getWidth() : 0;
}

CCoord CBitmap::getHeight() const
{
    return platformBitmap ? platformBitmap->getHeight() : 0;
}

CColor CBitmap::getPixel(int32_t x, int32_t y) const
{
    // getPlatformBitmap makes lazy pixels first, so reading, saving, encoding and drawing all see
    // them.
    const auto& pixels = getPlatformBitmap();
    return pixels ? pixels->getPixel(x, y) : kTransparentCColor;
}

bool CBitmap::savePng(const std::string& path) const
{
    const auto& pixels = getPlatformBitmap();
    return pixels && pixels->savePng(path);
}

bool CBitmap::encodePng(std::vector<uint8_t>& png) const
{
    const auto& pixels = getPlatformBitmap();
    return pixels && pixels->encodePng(png);
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha)
{
    const auto& pixels = getPlatformBitmap();
    if (context && pixels)
        context->drawPlatformBitmap(*pixels, dest, offset, alpha);
}

const std::shared_ptr<Platform::IPlatformBitmap>& CBitmap::getPlatformBitmap() const
{
    // pixelsMade is set before makePixels() runs, so it is asked at most once even when it returns
    // null; both members are mutable so this const getter can fill them in.
    if (!platformBitmap && !pixelsMade)
    {
        pixelsMade = true;
        platformBitmap = makePixels();
    }
    return platformBitmap;
}

} // namespace Kit
