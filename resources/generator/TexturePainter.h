// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

#include <cstdint>

// The border material (a woven twill that repeats seamlessly at the tile's size) and the
// veil laid over the panel while a dialog is open.
class TexturePainter
{
public:
    static void weaveTile(const ArtCanvas& canvas, const ArtScheme& scheme, uint64_t seed);
    static void greyout(const ArtCanvas& canvas);
};
