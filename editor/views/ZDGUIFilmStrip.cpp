// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIFilmStrip.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/COffscreenContext.h"
#include "editor/skin/LayeredStrips.h"
#include "editor/views/SkinPixelCache.h"

#include <algorithm>
#include <cmath>

namespace
{
// Gives 0 without a body. Otherwise it counts frame layers from index 0 up to the first one that
// is missing. For example, a body with layers 0, 1 and 3 gives 2.
int32_t storedFrameCount(std::string_view resourceName)
{
    if (SkinPixelCache::storedWidth(LayeredStrips::bodyName(resourceName)) == 0)
        return 0;
    int32_t count = 0;
    while (SkinPixelCache::storedWidth(LayeredStrips::frameName(resourceName, count)) > 0)
        ++count;
    return count;
}
} // namespace

ZDGUIFilmStrip::ZDGUIFilmStrip(std::string_view resourceName, int32_t pixelWidth,
                               int32_t pixelHeight)
    : ZDGUIFilmStrip(resourceName, pixelWidth, pixelHeight, storedFrameCount(resourceName))
{
}

// Each frame must be at least one pixel tall. frameHeight uses integer division: 101 pixels over 2
// frames gives 50, and the last row is never shown. The frame slots stay empty until first use.
ZDGUIFilmStrip::ZDGUIFilmStrip(std::string_view resourceName, int32_t pixelWidth,
                               int32_t pixelHeight, int32_t frameCount)
    : ZDGUIBitmap(resourceName, pixelWidth, pixelHeight,
                  frameCount > 0 && pixelWidth > 0 && pixelHeight >= frameCount),
      frameHeight(hasArtwork() ? pixelHeight / frameCount : 0)
{
    if (hasArtwork())
        frames.resize(static_cast<size_t>(frameCount));
}

ZDGUIFilmStrip::~ZDGUIFilmStrip() = default;

bool ZDGUIFilmStrip::isStoredInLayers(std::string_view resourceName)
{
    return storedFrameCount(resourceName) > 0;
}

const Kit::Platform::IPlatformBitmap* ZDGUIFilmStrip::frame(int32_t index) const
{
    // An index outside the frames gives null, so drawFrames skips that area.
    if (index < 0 || index >= getFrameCount())
        return nullptr;
    auto& pixels = frames[static_cast<size_t>(index)];
    // A frame the cache could not build stays null and is asked for again on the next call. Frames
    // are kept in a mutable vector so that const readers can fill it.
    if (!pixels)
        pixels = SkinPixelCache::layered(LayeredStrips::bodyName(getResourceName()),
                                         LayeredStrips::frameName(getResourceName(), index),
                                         static_cast<int32_t>(getWidth()), frameHeight);
    return pixels.get();
}

void ZDGUIFilmStrip::draw(Kit::CDrawContext* context, const Kit::CRect& dest,
                          const Kit::CPoint& offset, float alpha)
{
    // A null context draws nothing.
    if (context)
        drawFrames(*context, dest, offset, alpha);
}

void ZDGUIFilmStrip::drawFrames(Kit::CDrawContext& context, const Kit::CRect& dest,
                                const Kit::CPoint& offset, float alpha) const
{
    if (frameHeight <= 0)
        return;
    // The destination may show the end of one frame and the start of the next: each part is
    // drawn from its own frame.
    Kit::CCoord top = dest.top;
    Kit::CCoord sourceY = offset.y;
    // sourceY is in whole-strip coordinates. For example, with frameHeight 40, offset.y 30 and a
    // destination 20 rows high: the first pass draws 10 rows from frame 0 at row 30, then sourceY
    // is 40 and the next pass draws 10 rows from frame 1 at row 0.
    while (top < dest.bottom)
    {
        // floor keeps a negative sourceY at a negative index, which frame rejects, so that part is
        // skipped rather than drawn from frame 0.
        const auto index = static_cast<int32_t>(std::floor(sourceY / frameHeight));
        const Kit::CCoord frameTop = static_cast<Kit::CCoord>(index) * frameHeight;
        const Kit::CCoord rows = std::min(dest.bottom - top, frameTop + frameHeight - sourceY);
        // The `!(rows > 0)` test also stops the loop on a NaN.
        if (!(rows > 0))
            return;
        if (const Kit::Platform::IPlatformBitmap* pixels = frame(index))
            context.drawPlatformBitmap(*pixels, Kit::CRect(dest.left, top, dest.right, top + rows),
                                       Kit::CPoint(offset.x, sourceY - frameTop), alpha);
        top += rows;
        sourceY += rows;
    }
}

Kit::CColor ZDGUIFilmStrip::getPixel(int32_t x, int32_t y) const
{
    // A negative y is rejected before the division, because integer division would send -1 to
    // frame 0.
    if (frameHeight <= 0 || y < 0)
        return Kit::kTransparentCColor;
    const Kit::Platform::IPlatformBitmap* pixels = frame(y / frameHeight);
    return pixels ? pixels->getPixel(x, y % frameHeight) : Kit::kTransparentCColor;
}

std::shared_ptr<Kit::Platform::IPlatformBitmap> ZDGUIFilmStrip::makePixels() const
{
    // Draws every frame into one full-size offscreen image, which also builds and keeps every
    // frame. Gives null when no offscreen context can be made.
    const auto context = Kit::COffscreenContext::create(Kit::CPoint(getWidth(), getHeight()));
    if (!context)
        return nullptr;
    context->beginDraw();
    drawFrames(*context, Kit::CRect(0, 0, getWidth(), getHeight()), {}, 1.0f);
    context->endDraw();
    return context->getBitmap()->getPlatformBitmap();
}
