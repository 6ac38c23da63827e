// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/kit/CRect.h"
#include "editor/kit/SharedPointer.h"
#include "editor/skin/IZarnikGUIColors.h"
#include "editor/skin/IZarnikGUIFonts.h"
#include "editor/skin/SkinRegistry.h"
#include "editor/views/ZDGUIBitmap.h"

#include <cstdint>
#include <string_view>

// What one open editor draws with: its scale (the zoom times the screen's content scale, in
// physical pixels per nominal pixel) and its own colour and font provider. Every view
// keeps a copy, so two editors in one process never see each other's zoom or colour scheme.
// The providers belong to the editor controller and outlive the views.
class ZDGUILook
{
public:
    ZDGUILook(float zoomScale, const IZarnikGUIColors& colors, const IZarnikGUIFonts& fonts,
              float contentScale = 1.0f);

    float scale() const { return guiScale; }
    // The zoom the user chose, without the screen's content scale.
    float zoomScale() const { return guiScale / screenScale; }
    const IZarnikGUIColors& colors() const { return *colorProvider; }
    const IZarnikGUIFonts& fonts() const { return *fontProvider; }

    Kit::CColor accentColor() const { return colorProvider->getColor(false); }
    Kit::CColor textColor() const { return colorProvider->getCaptionColor(); }

    // Nominal pixels at this scale, in single precision as every layout rule is written.
    Kit::CCoord scaled(double nominal) const;
    Kit::CPoint scaledPoint(double x, double y) const;
    // The skin's size of one frame of an image at this scale; 0 x 0 for an unknown name.
    SkinPixelSize sizeOf(std::string_view name) const;
    // The image of a skin name in this editor's colour scheme, all frames stacked, at its
    // registry size; null when it cannot be created.
    Kit::SharedPointer<ZDGUIBitmap> bitmap(std::string_view name, int32_t frames = 1) const;
    Kit::SharedPointer<ZDGUIBitmap> bitmapAt(std::string_view name, int32_t pixelWidth,
                                             int32_t pixelHeight) const;

private:
    float guiScale;
    float screenScale;
    const IZarnikGUIColors* colorProvider;
    const IZarnikGUIFonts* fontProvider;
};
