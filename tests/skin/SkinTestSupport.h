// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/skin/SkinCatalogue.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PngSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// Width and height from a PNG's header; 0 x 0 when the bytes are not a PNG.
PngSize pngSizeOf(std::span<const uint8_t> bytes);

// One skin image as the library stores it: its resource name and catalogue entry.
struct SkinResource
{
    std::string resourceName;
    SkinImageSpec spec;
};

// Every resource the skin must contain: the plain images and each colourable image in
// every colour scheme.
std::vector<SkinResource> allSkinResources();

// The embedded image decoded at its stored size; null when missing.
Kit::SharedPointer<Kit::CBitmap> decodeEmbedded(const std::string& resourceName);

// Mean of the red, green and blue components of one pixel.
double brightnessAt(const Kit::CBitmap& bitmap, int32_t x, int32_t y);
