// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/SkinPixelCache.h"

#include "editor/kit/COffscreenContext.h"
#include "editor/kit/platform/PlatformFactory.h"
#include "resources/EmbeddedResources.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>

namespace
{
using PixelsPointer = std::shared_ptr<Kit::Platform::IPlatformBitmap>;
using PixelsKey = std::tuple<std::string, int32_t, int32_t>;

// The cache budget is 128 MiB of decoded pixels, counted at 4 bytes per pixel.
constexpr size_t kKeptBytes = size_t{128} << 20;

size_t bytesOf(const Kit::Platform::IPlatformBitmap& pixels)
{
    // A 200×100 bitmap counts as 4·200·100 = 80 000 bytes.
    return size_t{4} * static_cast<size_t>(pixels.getWidth()) *
           static_cast<size_t>(pixels.getHeight());
}

// Decoded bitmaps are keyed by resource name, width and height, and evicted least-recently-used
// first.
class DecodedPixels
{
public:
    PixelsPointer find(const PixelsKey& key)
    {
        const auto found = entries.find(key);
        if (found == entries.end())
            return nullptr;
        // Each hit takes a new, higher use number, which marks the entry as the most recent.
        found->second.lastUse = ++useCount;
        return found->second.pixels;
    }
    void keep(const PixelsKey& key, const PixelsPointer& pixels)
    {
        // A key already present keeps its first pixels, and the new bitmap is neither stored nor
        // counted.
        const auto [entry, added] = entries.try_emplace(key, Entry{pixels, ++useCount});
        if (!added)
            return;
        keptBytes += bytesOf(*pixels);
        // Eviction goes on until the total is within budget or nothing can be dropped. Bitmaps
        // still in use elsewhere stay, so the total can exceed the budget.
        while (keptBytes > kKeptBytes && dropLeastRecentlyUnused())
        {
        }
    }

private:
    struct Entry
    {
        PixelsPointer pixels;
        uint64_t lastUse = 0;
    };
    bool dropLeastRecentlyUnused()
    {
        auto oldest = entries.end();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        {
            // A use count of 1 means only the cache holds the bitmap.
            const bool unused = entry->second.pixels.use_count() == 1;
            if (unused &&
                (oldest == entries.end() || entry->second.lastUse < oldest->second.lastUse))
                oldest = entry;
        }
        if (oldest == entries.end())
            return false;
        keptBytes -= bytesOf(*oldest->second.pixels);
        entries.erase(oldest);
        return true;
    }

    std::map<PixelsKey, Entry, std::less<>> entries;
    size_t keptBytes = 0;
    uint64_t useCount = 0;
};

DecodedPixels& decodedPixels()
{
    // A single cache, made on first use and shared by every SkinPixelCache call.
    static DecodedPixels pixels;
    return pixels;
}

int32_t pngWidth(std::span<const uint8_t> png)
{
    static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1A, '\n'};
    // A PNG's width is the big-endian 32-bit value at byte 16, after the 8-byte signature and the
    // IHDR chunk's length and type. Bytes 00 00 01 F4 give 500.
    constexpr size_t kWidthOffset = 16;
    if (png.size() < kWidthOffset + 4 ||
        std::memcmp(png.data(), kSignature.data(), kSignature.size()) != 0)
        return 0;
    uint32_t width = 0;
    for (size_t index = kWidthOffset; index < kWidthOffset + 4; ++index)
        width = (width << 8) | png[index];
    return static_cast<int32_t>(width);
}

// The artwork to resample to pixelWidth: the image painted at twice the density when the
// request is wider than the plain image and the skin has one, so that a high-density screen
// or a large zoom gets painted detail rather than stretched pixels.
std::span<const uint8_t> artworkFor(std::string_view resourceName, int32_t pixelWidth)
{
    const std::span<const uint8_t> plain = EmbeddedResources::find(resourceName);
    // The plain artwork is kept when the resource is missing, when the request is no wider than
    // the stored image, or when the name does not end in uppercase ".PNG".
    if (plain.empty() || pixelWidth <= pngWidth(plain) || !resourceName.ends_with(".PNG"))
        return plain;
    std::string doubled(resourceName.substr(0, resourceName.size() - 4));
    doubled += "@2X.PNG";
    const std::span<const uint8_t> dense = EmbeddedResources::find(doubled);
    return dense.empty() ? plain : dense;
}

PixelsPointer decode(std::string_view resourceName, int32_t width, int32_t height)
{
    const std::span<const uint8_t> bytes = artworkFor(resourceName, width);
    if (bytes.empty())
        return nullptr;
    // The platform decoder resamples the chosen artwork to the requested size.
    return Kit::Platform::decodePng(bytes.data(), bytes.size(), width, height);
}

PixelsPointer laidOver(const Kit::Platform::IPlatformBitmap& body,
                       const Kit::Platform::IPlatformBitmap& layer, int32_t width, int32_t height)
{
    // The body is drawn first and the layer over it, both stretched to the full size. A failed
    // offscreen context yields nullptr.
    const auto context = Kit::COffscreenContext::create(Kit::CPoint(width, height));
    if (!context)
        return nullptr;
    const Kit::CRect whole(0, 0, width, height);
    context->beginDraw();
    context->drawPlatformBitmap(body, whole, {}, 1.0f);
    context->drawPlatformBitmap(layer, whole, {}, 1.0f);
    context->endDraw();
    return context->getBitmap()->getPlatformBitmap();
}
} // namespace

std::shared_ptr<Kit::Platform::IPlatformBitmap> SkinPixelCache::image(std::string_view resourceName,
                                                                      int32_t width, int32_t height)
{
    // The key includes the size, so one image at two sizes makes two entries.
    const PixelsKey key{std::string(resourceName), width, height};
    if (auto shared = decodedPixels().find(key))
        return shared;
    auto decoded = decode(resourceName, width, height);
    if (decoded)
        decodedPixels().keep(key, decoded);
    return decoded;
}

std::shared_ptr<Kit::Platform::IPlatformBitmap> SkinPixelCache::layered(std::string_view bodyName,
                                                                        std::string_view layerName,
                                                                        int32_t width,
                                                                        int32_t height)
{
    // The composite is cached under the layer's name and size, not under the body's.
    const PixelsKey key{std::string(layerName), width, height};
    if (auto shared = decodedPixels().find(key))
        return shared;
    // The layer alone is only needed here; the body is shared by every frame.
    const auto body = image(bodyName, width, height);
    // The layer alone is decoded without caching; only the body and the composite go into the
    // cache.
    const auto layer = decode(layerName, width, height);
    if (!body || !layer)
        return nullptr;
    auto frame = laidOver(*body, *layer, width, height);
    if (frame)
        decodedPixels().keep(key, frame);
    return frame;
}

int32_t SkinPixelCache::storedWidth(std::string_view resourceName)
{
    // Width as stored in the file, or 0 for a missing or non-PNG resource.
    return pngWidth(EmbeddedResources::find(resourceName));
}
