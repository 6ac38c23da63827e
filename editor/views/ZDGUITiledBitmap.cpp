// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUITiledBitmap.h"

#include "editor/skin/SkinProvider.h"
#include "editor/views/ZDGUIBitmap.h"

// A default nine-part description is used, so the whole tile is one part and repeats to fill any
// size.
ZDGUITiledBitmap::ZDGUITiledBitmap(const Kit::CBitmap& tile)
    : Kit::CNinePartTiledBitmap(tile, Kit::CNinePartTiledDescription{})
{
}

ZDGUITiledBitmap::~ZDGUITiledBitmap() = default;

Kit::SharedPointer<ZDGUITiledBitmap>
ZDGUITiledBitmap::create(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight)
{
    // The tile is decoded at exactly the requested size, so the repeat period is pixelWidth ×
    // pixelHeight.
    const auto tile = ZDGUIBitmap::create(resourceName, pixelWidth, pixelHeight);
    if (!tile)
        return {};
    // A null result from ZDGUIBitmap::create never reaches this line; it returns null above.
    return Kit::makeOwned<ZDGUITiledBitmap>(*tile);
}

Kit::SharedPointer<ZDGUITiledBitmap>
ZDGUITiledBitmap::createNamed(std::string_view skinName, int32_t pixelWidth, int32_t pixelHeight)
{
    // Maps the skin name through SkinProvider, with no colour scheme involved, unlike
    // ZDGUILook::bitmapAt.
    return create(SkinProvider::resourceNameFor(skinName), pixelWidth, pixelHeight);
}
