// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// Nominal size of one frame of a skin image, in pixels at scale 1.0.
struct SkinEntry
{
    double width = 0.0;
    double height = 0.0;
};

struct SkinPixelSize
{
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SkinPixelSize&) const = default;
};

// The process-wide skin registry: logical image names with their nominal sizes, in a map of
// plain images (resource "NAME.PNG") and a map of colourable ones (one resource per colour
// scheme, "PREFIX_NAME.PNG"). GUI thread only.
class SkinRegistry
{
public:
    using EntryMap = std::map<std::string, SkinEntry, std::less<>>;

    // Inserts or overwrites every entry; the maps then stay filled for the process's life.
    static void fill();

    static const EntryMap& plainEntries();
    static const EntryMap& colourableEntries();

    // "NAME.PNG" for a plain image, the scheme's prefix + "NAME.PNG" for a colourable one,
    // and an empty name for a name in neither map.
    static std::string resourceNameFor(std::string_view name, int32_t colourScheme);
    // trunc((w + 0.5) * scale) by trunc((h + 0.5) * scale); 0 x 0 for an unknown name.
    static SkinPixelSize scaledSizeFor(std::string_view name, float scale);
};
