// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIBitmap.h"

#include "editor/skin/SkinProvider.h"
#include "editor/views/SkinPixelCache.h"
#include "editor/views/ZDGUIFilmStrip.h"

// The image counts as present when its embedded PNG declares a width above zero.
ZDGUIBitmap::ZDGUIBitmap(std::string_view name, int32_t width, int32_t height)
    : ZDGUIBitmap(name, width, height, SkinPixelCache::storedWidth(name) > 0)
{
}

// Lets a subclass decide for itself whether there is artwork.
ZDGUIBitmap::ZDGUIBitmap(std::string_view name, int32_t width, int32_t height, bool hasArtwork)
    : resourceName(name), pixelWidth(width), pixelHeight(height), artwork(hasArtwork)
{
}

ZDGUIBitmap::~ZDGUIBitmap() = default;

std::shared_ptr<Kit::Platform::IPlatformBitmap> ZDGUIBitmap::makePixels() const
{
    // Each bitmap at the same name and size gets the cache's shared pixels.
    return artwork ? SkinPixelCache::image(resourceName, pixelWidth, pixelHeight) : nullptr;
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::create(std::string_view resourceName,
                                                    int32_t pixelWidth, int32_t pixelHeight)
{
    // Sizes of zero or below never reach the cache.
    if (pixelWidth < 1 || pixelHeight < 1)
        return {};
    const bool layered = ZDGUIFilmStrip::isStoredInLayers(resourceName);
    // adopt takes over the single reference from new. An instance without artwork is released when
    // `bitmap` goes out of scope.
    auto bitmap = Kit::SharedPointer<ZDGUIBitmap>::adopt(
        layered ? new ZDGUIFilmStrip(resourceName, pixelWidth, pixelHeight)
                : new ZDGUIBitmap(resourceName, pixelWidth, pixelHeight));
    return bitmap->hasArtwork() ? bitmap : Kit::SharedPointer<ZDGUIBitmap>();
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::createNamed(std::string_view skinName,
                                                         int32_t pixelWidth, int32_t pixelHeight)
{
    // The logical name is mapped to a resource name before the same checks apply.
    return create(SkinProvider::resourceNameFor(skinName), pixelWidth, pixelHeight);
}
