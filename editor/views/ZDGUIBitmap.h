// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"

#include <cstdint>
#include <string>
#include <string_view>

// A skin image from the library's embedded resources at exactly the requested pixel size (a
// multi-frame image is requested with all its frames, e.g. a two-frame button at width x 2 *
// height). The image is decoded and resampled the first time its pixels are needed, so views
// that stay hidden cost nothing; its size is known at once. When the library holds no such
// image the bitmap stays empty (0 x 0).
class ZDGUIBitmap : public Kit::CBitmap
{
public:
    ZDGUIBitmap(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight);
    ~ZDGUIBitmap() override;

    bool hasArtwork() const { return artwork; }
    Kit::CCoord getWidth() const override { return artwork ? pixelWidth : 0; }
    Kit::CCoord getHeight() const override { return artwork ? pixelHeight : 0; }

    // Null when the library holds no such image or the size is below one pixel. A film strip
    // stored in layers (see LayeredStrips) gives a bitmap that puts each frame together when
    // it is first shown.
    static Kit::SharedPointer<ZDGUIBitmap> create(std::string_view resourceName, int32_t pixelWidth,
                                                  int32_t pixelHeight);
    // The same for a logical skin name ("BUTTONAB"), resolved in the current colour scheme.
    static Kit::SharedPointer<ZDGUIBitmap> createNamed(std::string_view skinName,
                                                       int32_t pixelWidth, int32_t pixelHeight);

protected:
    ZDGUIBitmap(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight,
                bool hasArtwork);
    std::shared_ptr<Kit::Platform::IPlatformBitmap> makePixels() const override;

    const std::string& getResourceName() const { return resourceName; }

private:
    std::string resourceName;
    int32_t pixelWidth;
    int32_t pixelHeight;
    bool artwork;
};
