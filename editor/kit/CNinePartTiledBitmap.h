// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"

namespace Kit
{

// Insets in pixels from each edge of the source image.
struct CNinePartTiledDescription
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;
};

// Draws into any rectangle by cutting the image into nine parts: the corners are drawn
// as they are, the edges repeat along their side and the centre repeats both ways.
// With all insets 0 the whole image is the centre and simply repeats.
class CNinePartTiledBitmap : public CBitmap
{
public:
    CNinePartTiledBitmap(const CBitmap& source, const CNinePartTiledDescription& insets);

    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = {},
              float alpha = 1.0f) override;

    const CNinePartTiledDescription& getPartOffsets() const { return insets; }

private:
    CNinePartTiledDescription insets;
};

} // namespace Kit
