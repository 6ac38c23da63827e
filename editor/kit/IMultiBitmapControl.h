// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/CRect.h"

#include <cstdint>

namespace Kit
{

class CDrawContext;

// Controls drawn from a film strip: frames of equal height stacked vertically.
class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;
    void setHeightOfOneImage(CCoord height) { heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    int32_t getNumSubPixmaps() const { return subPixmaps; }

protected:
    // The frame showing a normalized value: nearest of the evenly spread frames.
    int32_t frameIndexFor(float normalized) const;
    void drawFrame(CDrawContext* context, CBitmap* strip, const CRect& dest, int32_t frame) const;

    CCoord heightOfOneImage = 0;
    int32_t subPixmaps = 0;
};

} // namespace Kit
