// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/views/ZDGUIBitmap.h"

#include <memory>
#include <vector>

// A film strip stored in layers (see LayeredStrips), seen as one image of all its frames
// stacked. Each frame is put together from the body and its own layer the first time it is
// drawn or its pixels are read, and kept; drawing a frame never touches the others.
class ZDGUIFilmStrip : public ZDGUIBitmap
{
public:
    ZDGUIFilmStrip(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight);
    ~ZDGUIFilmStrip() override;

    // Whether the library holds the strip as a body and at least one frame layer.
    static bool isStoredInLayers(std::string_view resourceName);

    int32_t getFrameCount() const { return static_cast<int32_t>(frames.size()); }

    void draw(Kit::CDrawContext* context, const Kit::CRect& dest, const Kit::CPoint& offset = {},
              float alpha = 1.0f) override;
    Kit::CColor getPixel(int32_t x, int32_t y) const override;

protected:
    // The whole strip in one image, for the rare users of all frames at once (saving it).
    std::shared_ptr<Kit::Platform::IPlatformBitmap> makePixels() const override;

private:
    ZDGUIFilmStrip(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight,
                   int32_t frameCount);
    const Kit::Platform::IPlatformBitmap* frame(int32_t index) const;
    void drawFrames(Kit::CDrawContext& context, const Kit::CRect& dest, const Kit::CPoint& offset,
                    float alpha) const;

    int32_t frameHeight;
    mutable std::vector<std::shared_ptr<Kit::Platform::IPlatformBitmap>> frames;
};
