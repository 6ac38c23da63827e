// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/COffscreenContext.h"

#include "editor/kit/platform/PlatformFactory.h"

#include <cmath>

namespace Kit
{

// The drawing area handed to the base class is the bitmap's full pixel area, with its origin at
// 0,0.
COffscreenContext::COffscreenContext(SharedPointer<CBitmap> target,
                                     std::unique_ptr<Platform::IPlatformGraphics> graphics)
    : CDrawContext(std::move(graphics), CRect(0, 0, target->getWidth(), target->getHeight())),
      bitmap(std::move(target))
{
}

SharedPointer<COffscreenContext> COffscreenContext::create(const CPoint& size)
{
    // Fractional sizes round up, so 10.2 by 5 becomes an 11 by 5 bitmap that still covers the
    // whole requested area.
    auto target = CBitmap::create(static_cast<int32_t>(std::ceil(size.x)),
                                  static_cast<int32_t>(std::ceil(size.y)));
    if (!target)
        return {};
    auto graphics = Platform::createGraphics(*target->getPlatformBitmap());
    return SharedPointer<COffscreenContext>::adopt(
        new COffscreenContext(std::move(target), std::move(graphics)));
}

bool COffscreenContext::savePng(const std::string& path)
{
    // Pending drawing has to reach the bitmap before it is written, otherwise the file could miss
    // the latest operations.
    flush();
    return bitmap->savePng(path);
}

} // namespace Kit
