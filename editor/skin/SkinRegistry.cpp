// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/skin/SkinRegistry.h"

#include "editor/skin/ColourSchemes.h"
#include "editor/skin/SkinCatalogue.h"

namespace
{
// Function-local statics are created on first use, so the maps exist before any caller reaches
// them.
SkinRegistry::EntryMap& mutablePlainEntries()
{
    static SkinRegistry::EntryMap entries;
    return entries;
}

SkinRegistry::EntryMap& mutableColourableEntries()
{
    static SkinRegistry::EntryMap entries;
    return entries;
}

// Plain images are searched first, so a name in both maps gets its plain size.
const SkinEntry* findEntry(std::string_view name)
{
    for (const SkinRegistry::EntryMap* entries :
         {&SkinRegistry::plainEntries(), &SkinRegistry::colourableEntries()})
    {
        const auto found = entries->find(name);
        if (found != entries->end())
            return &found->second;
    }
    return nullptr;
}
} // namespace

void SkinRegistry::fill()
{
    for (const SkinImageSpec& spec : kPlainSkinImages)
        mutablePlainEntries()[spec.name] = {spec.width, spec.height};
    for (const SkinImageSpec& spec : kColourableSkinImages)
        mutableColourableEntries()[spec.name] = {spec.width, spec.height};
}

const SkinRegistry::EntryMap& SkinRegistry::plainEntries()
{
    return mutablePlainEntries();
}

const SkinRegistry::EntryMap& SkinRegistry::colourableEntries()
{
    return mutableColourableEntries();
}

std::string SkinRegistry::resourceNameFor(std::string_view name, int32_t colourScheme)
{
    // A plain name wins over a colourable one and ignores the scheme.
    if (plainEntries().contains(name))
        return std::string(name) + ".PNG";
    if (!colourableEntries().contains(name))
        return {};
    // Folds any scheme, negative ones too, onto a prefix index; -1 takes the last prefix.
    const int32_t remainder = colourScheme % kColourSchemeCount;
    const int32_t scheme = remainder < 0 ? remainder + kColourSchemeCount : remainder;
    return std::string(kSchemePrefixes[static_cast<size_t>(scheme)]) + std::string(name) + ".PNG";
}

SkinPixelSize SkinRegistry::scaledSizeFor(std::string_view name, float scale)
{
    const SkinEntry* entry = findEntry(name);
    if (entry == nullptr)
        return {};
    // Adds half a pixel to the nominal size before scaling, then truncates. For example, 130 x 115
    // at scale 1.5 gives 195.75 x 173.25, which becomes 195 x 173.
    return {static_cast<int32_t>((entry->width + 0.5) * scale),
            static_cast<int32_t>((entry->height + 0.5) * scale)};
}
