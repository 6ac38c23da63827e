// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUILook.h"

// guiScale folds the zoom and the screen's content scale into one factor, and screenScale is kept
// so that zoomScale() can divide it back out. Only pointers to the two providers are stored.
ZDGUILook::ZDGUILook(float zoomScale, const IZarnikGUIColors& colors, const IZarnikGUIFonts& fonts,
                     float contentScale)
    : guiScale(zoomScale * contentScale), screenScale(contentScale), colorProvider(&colors),
      fontProvider(&fonts)
{
}

Kit::CCoord ZDGUILook::scaled(double nominal) const
{
    // Example: nominal 10 at a zoom of 1.5 on a content scale of 2 gives 10 × 3 = 30.
    return static_cast<float>(nominal) * guiScale;
}

Kit::CPoint ZDGUILook::scaledPoint(double x, double y) const
{
    return {scaled(x), scaled(y)};
}

SkinPixelSize ZDGUILook::sizeOf(std::string_view name) const
{
    return SkinRegistry::scaledSizeFor(name, guiScale);
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUILook::bitmap(std::string_view name, int32_t frames) const
{
    const SkinPixelSize size = sizeOf(name);
    // Frames stack vertically, so a 40 x 20 frame with 3 frames asks for 40 x 60.
    return bitmapAt(name, size.width, size.height * frames);
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUILook::bitmapAt(std::string_view name, int32_t pixelWidth,
                                                    int32_t pixelHeight) const
{
    // An unknown name sizes 0 x 0, so it stops here with null instead of creating an empty image.
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return {};
    // The resource depends on this editor's colour scheme, so two editors can load different files
    // for one skin name.
    return ZDGUIBitmap::create(SkinRegistry::resourceNameFor(name, colorProvider->getColorScheme()),
                               pixelWidth, pixelHeight);
}
