// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIBitmap.h"

#include "editor/kit/platform/IPlatformBitmap.h"
#include "editor/skin/SkinProvider.h"
#include "resources/EmbeddedResources.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>

namespace
{
using PixelsKey = std::tuple<std::string, int32_t, int32_t>;

// Decoded pixels beyond those in use that stay in memory: the images of two or three editor
// sizes, so that opening, closing and zooming do not decode the skin again.
constexpr size_t kKeptBytes = size_t{128} << 20;

// Every image is decoded once per process at each size and shared by every bitmap showing it,
// in every editor. Images nobody uses are dropped, least recently used first, once the kept
// pixels exceed kKeptBytes. GUI thread only.
class DecodedPixels
{
public:
    std::shared_ptr<Kit::Platform::IPlatformBitmap> find(const PixelsKey& key)
    {
        const auto found = entries.find(key);
        if (found == entries.end())
            return nullptr;
        found->second.lastUse = ++useCount;
        return found->second.pixels;
    }
    void keep(const PixelsKey& key, std::shared_ptr<Kit::Platform::IPlatformBitmap> pixels)
    {
        entries[key] = {std::move(pixels), ++useCount};
        while (keptBytes() > kKeptBytes && dropLeastRecentlyUnused())
        {
        }
    }

private:
    struct Entry
    {
        std::shared_ptr<Kit::Platform::IPlatformBitmap> pixels;
        uint64_t lastUse = 0;
    };
    size_t keptBytes() const
    {
        size_t bytes = 0;
        for (const auto& [key, entry] : entries)
            bytes += size_t{4} * static_cast<size_t>(entry.pixels->getWidth()) *
                     static_cast<size_t>(entry.pixels->getHeight());
        return bytes;
    }
    bool dropLeastRecentlyUnused()
    {
        auto oldest = entries.end();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        {
            const bool unused = entry->second.pixels.use_count() == 1;
            if (unused &&
                (oldest == entries.end() || entry->second.lastUse < oldest->second.lastUse))
                oldest = entry;
        }
        if (oldest == entries.end())
            return false;
        entries.erase(oldest);
        return true;
    }

    std::map<PixelsKey, Entry> entries;
    uint64_t useCount = 0;
};

DecodedPixels& decodedPixels()
{
    static DecodedPixels pixels;
    return pixels;
}

// The width a PNG declares in its header; 0 for anything shorter than a header.
int32_t pngWidth(std::span<const uint8_t> png)
{
    constexpr size_t kWidthOffset = 16;
    if (png.size() < kWidthOffset + 4)
        return 0;
    uint32_t width = 0;
    for (size_t index = kWidthOffset; index < kWidthOffset + 4; ++index)
        width = (width << 8) | png[index];
    return static_cast<int32_t>(width);
}

// The artwork to resample to pixelWidth: the image painted at twice the density ("NAME@2X.PNG")
// when the request is wider than the plain image and the skin has one, so that a high-density
// screen or a large zoom gets painted detail rather than stretched pixels.
std::span<const uint8_t> artworkFor(std::string_view resourceName, int32_t pixelWidth)
{
    const std::span<const uint8_t> plain = EmbeddedResources::find(resourceName);
    if (plain.empty() || pixelWidth <= pngWidth(plain) || !resourceName.ends_with(".PNG"))
        return plain;
    std::string doubled(resourceName.substr(0, resourceName.size() - 4));
    doubled += "@2X.PNG";
    const std::span<const uint8_t> dense = EmbeddedResources::find(doubled);
    return dense.empty() ? plain : dense;
}

std::shared_ptr<Kit::Platform::IPlatformBitmap>
decodeResource(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight)
{
    PixelsKey key{std::string(resourceName), pixelWidth, pixelHeight};
    if (auto shared = decodedPixels().find(key))
        return shared;
    const std::span<const uint8_t> bytes = artworkFor(resourceName, pixelWidth);
    if (bytes.empty())
        return nullptr;
    const auto decoded =
        Kit::CBitmap::createFromPng(bytes.data(), bytes.size(), pixelWidth, pixelHeight);
    if (!decoded)
        return nullptr;
    decodedPixels().keep(key, decoded->getPlatformBitmap());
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
