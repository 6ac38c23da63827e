// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/COffscreenContext.h"
#include "editor/kit/platform/IPlatformBitmap.h"
#include "editor/skin/SkinRegistry.h"
#include "editor/views/ZDGUIFilmStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int32_t kKnobFrames = 101;

int componentDistance(const Kit::CColor& a, const Kit::CColor& b)
{
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                     std::abs(a.blue - b.blue), std::abs(a.alpha - b.alpha)});
}

// What the strip draws into a frame-sized picture from `sourceY` down.
Kit::SharedPointer<Kit::COffscreenContext> drawnFrom(ZDGUIBitmap& strip, const SkinPixelSize& frame,
                                                     Kit::CCoord sourceY)
{
    auto context = Kit::COffscreenContext::create(Kit::CPoint(frame.width, frame.height));
    context->drawBitmap(&strip, Kit::CRect(0, 0, frame.width, frame.height),
                        Kit::CPoint(0, sourceY));
    context->endDraw();
    return context;
}

// Every pixel drawn from sourceY matches what the strip reads at (x, sourceY + y) and what the
// whole strip in one image holds there.
void expectDrawnAsRead(ZDGUIBitmap& strip, const SkinPixelSize& frame, Kit::CCoord sourceY)
{
    const auto drawn = drawnFrom(strip, frame, sourceY);
    const auto& whole = strip.getPlatformBitmap();
    ASSERT_TRUE(whole);
    int worstDrawn = 0;
    int worstWhole = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
        {
            const int32_t stripY = static_cast<int32_t>(sourceY) + y;
            const Kit::CColor read = strip.getPixel(x, stripY);
            worstDrawn =
                std::max(worstDrawn, componentDistance(drawn->getBitmap()->getPixel(x, y), read));
            worstWhole = std::max(worstWhole, componentDistance(whole->getPixel(x, stripY), read));
        }
    EXPECT_LE(worstDrawn, 2) << "drawn from " << sourceY;
    EXPECT_LE(worstWhole, 2) << "whole strip at " << sourceY;
}

int32_t pixelsThatDiffer(ZDGUIBitmap& strip, const SkinPixelSize& frame, int32_t first,
                         int32_t second)
{
    int32_t differing = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
            differing += componentDistance(strip.getPixel(x, first * frame.height + y),
                                           strip.getPixel(x, second * frame.height + y)) > 40;
    return differing;
}
} // namespace

TEST(ZDGUIFilmStripTest, EachFrameIsDrawnAndReadFromItsOwnLayersAtAnySize)
{
    SkinRegistry::fill();
    // Stored size, resampled down, and the high-density size painted for scale 2.
    for (const float scale : {1.0f, 0.7f, 2.0f})
    {
        SCOPED_TRACE(scale);
        const SkinPixelSize frame = SkinRegistry::scaledSizeFor("KNOB_114", scale);
        const auto strip =
            ZDGUIBitmap::create("KNOB_114.PNG", frame.width, frame.height * kKnobFrames);
        ASSERT_TRUE(strip);
        ASSERT_NE(dynamic_cast<ZDGUIFilmStrip*>(strip.get()), nullptr);
        EXPECT_EQ(strip->getHeight(), frame.height * kKnobFrames);
        for (const int32_t index : {0, 37, 100})
            expectDrawnAsRead(*strip, frame, index * frame.height);
        // A picture across a frame boundary: the end of frame 37 above the start of frame 38.
        expectDrawnAsRead(*strip, frame, 37 * frame.height + frame.height / 2);
        // The pointer moves from frame to frame; the body stays.
        EXPECT_GT(pixelsThatDiffer(*strip, frame, 0, 100), frame.width * frame.height / 100);
        EXPECT_EQ(pixelsThatDiffer(*strip, frame, 50, 50), 0);
    }
}

TEST(ZDGUIFilmStripTest, OnlyTheKnobStripsAreStoredInLayers)
{
    EXPECT_TRUE(ZDGUIFilmStrip::isStoredInLayers("KNOB_145.PNG"));
    EXPECT_TRUE(ZDGUIFilmStrip::isStoredInLayers("KNOB_110.PNG"));
    EXPECT_FALSE(ZDGUIFilmStrip::isStoredInLayers("BLUE_BUTTONAB.PNG"));
    EXPECT_FALSE(ZDGUIFilmStrip::isStoredInLayers("NO_SUCH_IMAGE.PNG"));
    const auto button = ZDGUIBitmap::create("BLUE_BUTTONAB.PNG", 130, 60);
    ASSERT_TRUE(button);
    EXPECT_EQ(dynamic_cast<ZDGUIFilmStrip*>(button.get()), nullptr);
    // Fewer pixels than frames leave no frame to show.
    EXPECT_FALSE(ZDGUIBitmap::create("KNOB_114.PNG", 130, kKnobFrames - 1));
}
