// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIBitmap.h"

#include "editor/skin/SkinProvider.h"
#include "editor/views/SkinPixelCache.h"
#include "editor/views/ZDGUIFilmStrip.h"

ZDGUIBitmap::ZDGUIBitmap(std::string_view name, int32_t width, int32_t height)
    : resourceName(name), pixelWidth(width), pixelHeight(height)
{
}

ZDGUIBitmap::~ZDGUIBitmap() = default;

std::shared_ptr<Kit::Platform::IPlatformBitmap> ZDGUIBitmap::makePixels() const
{
    return SkinPixelCache::image(resourceName, pixelWidth, pixelHeight);
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::create(std::string_view resourceName,
                                                    int32_t pixelWidth, int32_t pixelHeight)
{
    if (pixelWidth < 1 || pixelHeight < 1)
        return {};
    if (SkinPixelCache::storedWidth(resourceName) > 0)
        return Kit::makeOwned<ZDGUIBitmap>(resourceName, pixelWidth, pixelHeight);
    if (ZDGUIFilmStrip::isStoredInLayers(resourceName))
        return Kit::makeOwned<ZDGUIFilmStrip>(resourceName, pixelWidth, pixelHeight);
    return {};
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::createNamed(std::string_view skinName,
                                                         int32_t pixelWidth, int32_t pixelHeight)
{
    return create(SkinProvider::resourceNameFor(skinName), pixelWidth, pixelHeight);
}
