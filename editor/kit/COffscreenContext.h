// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/CDrawContext.h"

namespace Kit
{

// A drawing context whose target is a new transparent bitmap of the given size.
class COffscreenContext : public CDrawContext
{
public:
    // Null when the size is below one pixel or the back end cannot create it.
    static SharedPointer<COffscreenContext> create(const CPoint& size);

    void beginDraw() {}
    void endDraw() { flush(); }
    CBitmap* getBitmap() const { return bitmap; }
    bool savePng(const std::string& path);

private:
    COffscreenContext(SharedPointer<CBitmap> target,
                      std::unique_ptr<Platform::IPlatformGraphics> graphics);

    SharedPointer<CBitmap> bitmap;
};

} // namespace Kit
