// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CNinePartTiledBitmap.h"

#include <cstdint>
#include <string_view>

// A skin image repeated to fill any view: a nine-part tiled bitmap with all insets 0, made
// from a ZDGUIBitmap decoded at the requested tile size.
class ZDGUITiledBitmap : public Kit::CNinePartTiledBitmap
{
public:
    explicit ZDGUITiledBitmap(const Kit::CBitmap& tile);
    ~ZDGUITiledBitmap() override;

    // Null when the tile cannot be created.
    static Kit::SharedPointer<ZDGUITiledBitmap> create(std::string_view resourceName,
                                                       int32_t pixelWidth, int32_t pixelHeight);
    static Kit::SharedPointer<ZDGUITiledBitmap>
    createNamed(std::string_view skinName, int32_t pixelWidth, int32_t pixelHeight);
};
