// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformBitmap.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The skin's decoded pixels, made once per process at each size and shared by every bitmap
// showing them, in every editor. Pixels nobody uses are kept up to a budget (the images of two
// or three editor sizes, so that opening, closing and zooming do not decode the skin again)
// and dropped least recently used first beyond it. GUI thread only.
class SkinPixelCache
{
public:
    // The embedded image resampled to exactly width x height; drawn from its twin painted at
    // twice the density ("NAME@2X.PNG") when the request is wider than the plain image and the
    // skin has one. Null for a missing or unreadable image.
    static std::shared_ptr<Kit::Platform::IPlatformBitmap> image(std::string_view resourceName,
                                                                 int32_t width, int32_t height);

    // The embedded image `layerName` laid over `bodyName`, both at width x height: one frame
    // of a film strip stored in layers. Null when either is missing or unreadable.
    static std::shared_ptr<Kit::Platform::IPlatformBitmap>
    layered(std::string_view bodyName, std::string_view layerName, int32_t width, int32_t height);

    // The width the embedded PNG declares in its header; 0 when it is missing or no PNG.
    static int32_t storedWidth(std::string_view resourceName);
};
