// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"

#include <cstdint>
#include <string_view>

// A skin image from the library's embedded resources, decoded and resampled once to exactly
// the requested pixel size (a multi-frame image is requested with all its frames, e.g. a
// two-frame button at width x 2 * height). When the resource is missing or unreadable the
// bitmap stays empty.
class ZDGUIBitmap : public Kit::CBitmap
{
public:
    ZDGUIBitmap(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight);
    ~ZDGUIBitmap() override;

    bool isLoaded() const { return getPlatformBitmap() != nullptr; }

    // Null when the resource is missing or cannot be decoded at that size.
    static Kit::SharedPointer<ZDGUIBitmap> create(std::string_view resourceName, int32_t pixelWidth,
                                                  int32_t pixelHeight);
    // The same for a logical skin name ("BUTTONAB"), resolved in the current colour scheme.
    static Kit::SharedPointer<ZDGUIBitmap> createNamed(std::string_view skinName,
                                                       int32_t pixelWidth, int32_t pixelHeight);
};
