// SPDX-License-Identifier: GPL-3.0-or-later
#include "KitTestSupport.h"

#ifdef _WIN32
#include <windows.h>
// An old 16-bit pointer qualifier, in the way of KitTest::near.
#undef near
#endif

namespace KitTest
{

// Implements the pixel helpers declared in KitTestSupport.h. They detect a back end that cannot
// anti-alias, make PNG bytes by painting into an off-screen context, and count pixels that differ
// from a background colour. makePixelPng builds on makePng by plotting every pixel from a colour
// callback; the control tests make their film strips this way.
bool drawsWithoutAntialiasing()
{
#ifdef _WIN32
    // The back end is recognised by finding the wine_get_version export in the loaded ntdll.dll.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

std::vector<uint8_t> makePng(int32_t width, int32_t height,
                             const std::function<void(Kit::CDrawContext&)>& paint)
{
    auto context = Kit::COffscreenContext::create({double(width), double(height)});
    paint(*context);
    // Drawing is ended before the bitmap is encoded, so the PNG holds everything paint drew.
    context->endDraw();
    std::vector<uint8_t> png;
    context->getBitmap()->encodePng(png);
    return png;
}

std::vector<uint8_t> makePixelPng(int32_t width, int32_t height,
                                  const std::function<Kit::CColor(int32_t, int32_t)>& colorAt)
{
    return makePng(width, height,
                   [&](Kit::CDrawContext& context)
                   {
                       // Each pixel is plotted one point at a time, so any pattern colorAt returns
                       // is reproduced exactly.
                       for (int32_t y = 0; y < height; ++y)
                           for (int32_t x = 0; x < width; ++x)
                               context.drawPoint({double(x), double(y)}, colorAt(x, y));
                   });
}

int countPixelsDiffering(const Kit::CBitmap& bitmap, const Kit::CRect& rect,
                         const Kit::CColor& background, int tolerance)
{
    int count = 0;
    // Rect edges are truncated to integers, and right and bottom are exclusive.
    for (auto y = int32_t(rect.top); y < int32_t(rect.bottom); ++y)
        for (auto x = int32_t(rect.left); x < int32_t(rect.right); ++x)
            if (!near(bitmap.getPixel(x, y), background, tolerance))
                ++count;
    return count;
}

} // namespace KitTest
