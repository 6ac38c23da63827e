// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIBitmap.h"

#include "editor/skin/SkinProvider.h"
#include "resources/EmbeddedResources.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace
{
using PixelsKey = std::tuple<std::string, int32_t, int32_t>;

// Decoded pixels by resource and size while any bitmap uses them: every editor in the process
// (and every rebuild at the same size) shares one decoding. GUI thread only.
std::map<PixelsKey, std::weak_ptr<Kit::Platform::IPlatformBitmap>>& decodedPixels()
{
    static std::map<PixelsKey, std::weak_ptr<Kit::Platform::IPlatformBitmap>> cache;
    return cache;
}

std::shared_ptr<Kit::Platform::IPlatformBitmap>
decodeResource(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight)
{
    auto& cache = decodedPixels();
    PixelsKey key{std::string(resourceName), pixelWidth, pixelHeight};
    if (auto shared = cache[key].lock())
        return shared;
    const std::span<const uint8_t> bytes = EmbeddedResources::find(resourceName);
    if (bytes.empty())
        return nullptr;
    const auto decoded =
        Kit::CBitmap::createFromPng(bytes.data(), bytes.size(), pixelWidth, pixelHeight);
    if (!decoded)
        return nullptr;
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[key] = decoded->getPlatformBitmap();
    return decoded->getPlatformBitmap();
}
} // namespace

ZDGUIBitmap::ZDGUIBitmap(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight)
    : Kit::CBitmap(decodeResource(resourceName, pixelWidth, pixelHeight))
{
}

ZDGUIBitmap::~ZDGUIBitmap() = default;

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::create(std::string_view resourceName,
                                                    int32_t pixelWidth, int32_t pixelHeight)
{
    auto bitmap = Kit::makeOwned<ZDGUIBitmap>(resourceName, pixelWidth, pixelHeight);
    return bitmap->isLoaded() ? bitmap : Kit::SharedPointer<ZDGUIBitmap>();
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::createNamed(std::string_view skinName,
                                                         int32_t pixelWidth, int32_t pixelHeight)
{
    return create(SkinProvider::resourceNameFor(skinName), pixelWidth, pixelHeight);
}
