// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinTestSupport.h"

#include "editor/skin/ColourSchemes.h"
#include "resources/EmbeddedResources.h"

#include <array>
#include <cstring>

// Helpers shared by the skin tests. They read a PNG's size from its header, list every resource
// name the catalogue implies, decode an embedded image at its stored size, and average a pixel's
// colour channels. decodeEmbedded uses pngSizeOf to reject missing or non-PNG bytes before
// decoding.
PngSize pngSizeOf(std::span<const uint8_t> bytes)
{
    static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the 8-byte signature, the IHDR length and type, and the width and height at
    // offsets 16 and 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0)
        return {};
    auto bigEndian = [&](size_t offset)
    {
        return static_cast<int32_t>(
            (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) |
            (uint32_t{bytes[offset + 2]} << 8) | uint32_t{bytes[offset + 3]});
    };
    return {bigEndian(16), bigEndian(20)};
}

std::vector<SkinResource> allSkinResources()
{
    std::vector<SkinResource> resources;
    for (const SkinImageSpec& spec : kPlainSkinImages)
        resources.push_back({std::string(spec.name) + ".PNG", spec});
    // Colourable images are listed once per scheme prefix, all of one scheme before the next.
    for (const char* prefix : kSchemePrefixes)
        for (const SkinImageSpec& spec : kColourableSkinImages)
            resources.push_back({std::string(prefix) + spec.name + ".PNG", spec});
    return resources;
}

Kit::SharedPointer<Kit::CBitmap> decodeEmbedded(const std::string& resourceName)
{
    const std::span<const uint8_t> bytes = EmbeddedResources::find(resourceName);
    const PngSize size = pngSizeOf(bytes);
    // A zero width means the resource is missing or is not a PNG.
    if (size.width == 0)
        return {};
    return Kit::CBitmap::createFromPng(bytes.data(), bytes.size(), size.width, size.height);
}

double brightnessAt(const Kit::CBitmap& bitmap, int32_t x, int32_t y)
{
    const Kit::CColor pixel = bitmap.getPixel(x, y);
    return (pixel.red + pixel.green + pixel.blue) / 3.0;
}
