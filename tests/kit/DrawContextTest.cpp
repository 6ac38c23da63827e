// SPDX-License-Identifier: GPL-3.0-or-later
#include "KitTestSupport.h"

#include <gtest/gtest.h>

using namespace Kit;
using KitTest::countPixelsDiffering;
using KitTest::near;

namespace
{

// Checks the off-screen drawing context pixel by pixel. It covers rect coverage, anti-aliasing
// with and without non-integral mode, arc direction, ellipses, rounded rects, line caps, global
// alpha with clipping, offsets, text placement, font metrics and PNG saving. blackCanvas gives
// each test a context already filled black to its full size. countPixelsDiffering against black
// then counts exactly what later operations inked, allowing 8 per channel. The text tests depend
// on how the system resolves the named fonts.
SharedPointer<COffscreenContext> blackCanvas(CCoord width, CCoord height)
{
    auto context = COffscreenContext::create({width, height});
    context->setFillColor(kBlackCColor);
    context->drawRect(CRect(0, 0, width, height), kDrawFilled);
    return context;
}

} // namespace

TEST(DrawContext, FilledRectCoversExactlyItsPixels)
{
    auto context = blackCanvas(10, 10);
    context->setFillColor(kWhiteCColor);
    // Right and bottom are exclusive: columns 2..5 and rows 3..7 give 4 x 5 pixels.
    context->drawRect(CRect(2, 3, 6, 8), kDrawFilled);
    auto* out = context->getBitmap();
    EXPECT_EQ(countPixelsDiffering(*out, CRect(0, 0, 10, 10), kBlackCColor), 4 * 5);
    EXPECT_EQ(out->getPixel(2, 3), kWhiteCColor);
    EXPECT_EQ(out->getPixel(5, 7), kWhiteCColor);
    EXPECT_EQ(out->getPixel(6, 7), kBlackCColor);
}

TEST(DrawContext, NonIntegralModeKeepsFractionalEdgesAntiAliased)
{
    auto snapped = blackCanvas(6, 4);
    snapped->setFillColor(kWhiteCColor);
    snapped->setDrawMode(kAntiAliasing);
    // Without non-integral mode, the 1.5 edge is moved to a whole pixel. Pixel 1 stays black and
    // pixel 2 is fully white.
    snapped->drawRect(CRect(1.5, 0, 4, 4), kDrawFilled);
    EXPECT_EQ(snapped->getBitmap()->getPixel(1, 1), kBlackCColor);
    EXPECT_EQ(snapped->getBitmap()->getPixel(2, 1), kWhiteCColor);

    if (KitTest::drawsWithoutAntialiasing())
        GTEST_SKIP() << "this Direct2D (wine's) fills whole pixels only";
    auto fractional = blackCanvas(6, 4);
    fractional->setFillColor(kWhiteCColor);
    fractional->setDrawMode(kAntiAliasing | kNonIntegralMode);
    fractional->drawRect(CRect(1.5, 0, 4, 4), kDrawFilled);
    // Pixel 1 is half covered, so white over black gives about 128 grey.
    EXPECT_TRUE(near(fractional->getBitmap()->getPixel(1, 1), CColor(128, 128, 128), 8));
    EXPECT_EQ(fractional->getBitmap()->getPixel(2, 1), kWhiteCColor);
}

TEST(DrawContext, ArcAnglesStartAtThreeOClockAndRunClockwise)
{
    // A thick quarter arc from 0 to 90 degrees lies in the lower right quadrant.
    auto context = blackCanvas(40, 40);
    context->setFrameColor(kWhiteCColor);
    context->setLineWidth(6);
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    // The circle is centred at (20, 20) with radius 15.
    context->drawArc(CRect(5, 5, 35, 35), 0, 90);
    auto* out = context->getBitmap();
    // The three quadrant checks leave out a band from 18 to 22 around each axis. This allows for
    // the 6-pixel line's ends and its anti-aliasing at 0 and 90 degrees.
    EXPECT_GT(countPixelsDiffering(*out, CRect(20, 20, 40, 40), kBlackCColor), 60);
    EXPECT_EQ(countPixelsDiffering(*out, CRect(0, 0, 18, 18), kBlackCColor), 0);
    EXPECT_EQ(countPixelsDiffering(*out, CRect(22, 0, 40, 18), kBlackCColor), 0);
    EXPECT_EQ(countPixelsDiffering(*out, CRect(0, 22, 18, 40), kBlackCColor), 0);
    // At the right edge, 20 + 15 minus about half the line width is still covered.
    EXPECT_EQ(out->getPixel(34, 20), kWhiteCColor); // three o'clock
    EXPECT_EQ(out->getPixel(20, 34), kWhiteCColor); // six o'clock
}

TEST(DrawContext, EllipseAndRoundRectFillTheirShape)
{
    auto context = blackCanvas(30, 20);
    context->setFillColor(kWhiteCColor);
    context->setDrawMode(kAntiAliasing);
    context->drawEllipse(CRect(0, 0, 30, 20), kDrawFilled);
    auto* out = context->getBitmap();
    EXPECT_EQ(out->getPixel(15, 10), kWhiteCColor);
    EXPECT_EQ(out->getPixel(0, 0), kBlackCColor);
    EXPECT_EQ(out->getPixel(29, 19), kBlackCColor);

    auto rounded = blackCanvas(30, 20);
    rounded->setFillColor(kWhiteCColor);
    rounded->setDrawMode(kAntiAliasing);
    // With an 8-pixel corner radius, the corner pixel stays black, while the middle of each edge
    // is filled.
    rounded->drawRoundRect(CRect(0, 0, 30, 20), 8, kDrawFilled);
    EXPECT_EQ(rounded->getBitmap()->getPixel(0, 0), kBlackCColor);
    EXPECT_EQ(rounded->getBitmap()->getPixel(15, 0), kWhiteCColor);
    EXPECT_EQ(rounded->getBitmap()->getPixel(0, 10), kWhiteCColor);
}

TEST(DrawContext, LineWidthAndCaps)
{
    struct Case
    {
        CLineStyle::LineCap cap;
        bool reachesPastEnd;
    };
    for (const Case& c :
         {Case{CLineStyle::kLineCapButt, false}, Case{CLineStyle::kLineCapRound, true},
          Case{CLineStyle::kLineCapSquare, true}})
    {
        auto context = blackCanvas(30, 20);
        context->setFrameColor(kWhiteCColor);
        // A 6-pixel line along y 10 covers about y 7..13, so 8 and 12 are inked and 14 is not.
        context->setLineWidth(6);
        context->setLineStyle({c.cap, CLineStyle::kLineJoinMiter});
        context->drawLine(CPoint(10, 10), CPoint(20, 10));
        auto* out = context->getBitmap();
        EXPECT_EQ(out->getPixel(15, 8), kWhiteCColor);
        EXPECT_EQ(out->getPixel(15, 12), kWhiteCColor);
        EXPECT_EQ(out->getPixel(15, 14), kBlackCColor);
        // A butt cap stops at x 20. Round and square caps extend about 3 pixels past the end,
        // inking x 21.
        EXPECT_EQ(out->getPixel(21, 10) != kBlackCColor, c.reachesPastEnd) << c.cap;
    }
}

TEST(DrawContext, GlobalAlphaAndClipping)
{
    auto context = blackCanvas(20, 10);
    context->setGlobalAlpha(0.5f);
    context->setFillColor(kWhiteCColor);
    context->setClipRect(CRect(0, 0, 10, 10));
    // The rect spans the whole canvas, but only the clipped left half is drawn.
    context->drawRect(CRect(0, 0, 20, 10), kDrawFilled);
    auto* out = context->getBitmap();
    // Half-alpha white over black gives about 128.
    EXPECT_TRUE(near(out->getPixel(5, 5), CColor(128, 128, 128), 2));
    EXPECT_EQ(out->getPixel(15, 5), kBlackCColor);

    context->saveGlobalState();
    context->setOffset(CPoint(10, 0));
    // The clip rect is reported in the offset coordinates: 0 - 10 to 10 - 10.
    EXPECT_EQ(context->getClipRect(), CRect(-10, 0, 0, 10));
    context->restoreGlobalState();
    EXPECT_EQ(context->getClipRect(), CRect(0, 0, 10, 10));
}

TEST(DrawContext, OffsetMovesEveryOperation)
{
    auto context = blackCanvas(20, 20);
    context->setOffset(CPoint(10, 5));
    context->setFillColor(kWhiteCColor);
    // With offset (10, 5), the local origin lands on pixel (10, 5).
    context->drawRect(CRect(0, 0, 2, 2), kDrawFilled);
    EXPECT_EQ(context->getBitmap()->getPixel(10, 5), kWhiteCColor);
    EXPECT_EQ(context->getBitmap()->getPixel(0, 0), kBlackCColor);
}

TEST(DrawContextText, DrawsAtTheBaselineWithinTheMeasuredWidth)
{
    auto context = blackCanvas(200, 60);
    auto font = makeOwned<CFontDesc>("Arial", 24);
    context->setFont(font);
    context->setFontColor(kWhiteCColor);
    // A 24-point "Hello" should measure between 40 and 80 pixels.
    const CCoord width = context->getStringWidth("Hello");
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 80);
    // The point is the baseline origin, so glyphs rise above y 40.
    context->drawString("Hello", CPoint(20, 40));
    auto* out = context->getBitmap();
    const int ink = countPixelsDiffering(*out, CRect(0, 0, 200, 60), kBlackCColor);
    // The allowed box runs from 20 to 42 vertically, 2 pixels below the baseline for
    // anti-aliasing, and 1 pixel past the measured width.
    EXPECT_GT(ink, 100);
    // Everything above the baseline (no descenders in "Hello") and inside the advance.
    EXPECT_EQ(countPixelsDiffering(*out, CRect(20, 20, 20 + width + 1, 42), kBlackCColor), ink);
}

TEST(DrawContextText, ArialResolvesToAMetricCompatibleFaceAndBoldIsWider)
{
    CFontDesc arial("Arial", 20);
    CFontDesc liberation("Liberation Sans", 20);
    CFontDesc bold("Arial", 20, kBoldFace);
    const char* text = "Murmex Delay 1234";
    // Equal widths show that Arial resolves to a metric-compatible face.
    EXPECT_DOUBLE_EQ(arial.getStringWidth(text), liberation.getStringWidth(text));
    EXPECT_GT(bold.getStringWidth(text), arial.getStringWidth(text));
    CFontDesc large("Arial", 40);
    // Doubling the size should double the width, within a pixel.
    EXPECT_NEAR(large.getStringWidth(text), 2 * arial.getStringWidth(text), 1.0);
}

TEST(DrawContextText, AlignmentInARect)
{
    auto font = makeOwned<CFontDesc>("Arial", 16);
    const struct
    {
        CHoriTxtAlign align;
        CCoord expectedLeft;
    } cases[] = {{kLeftText, 0}, {kCenterText, 0.5}, {kRightText, 1}};
    for (const auto& c : cases)
    {
        auto context = blackCanvas(200, 30);
        context->setFont(font);
        context->setFontColor(kWhiteCColor);
        const CCoord width = context->getStringWidth("II");
        context->drawString("II", CRect(0, 0, 200, 30), c.align);
        int firstInk = -1;
        // The scan stops at the first column with any ink.
        for (int32_t x = 0; x < 200 && firstInk < 0; ++x)
            if (countPixelsDiffering(*context->getBitmap(), CRect(x, 0, x + 1, 30), kBlackCColor))
                firstInk = x;
        // Left ink should sit at the alignment's fraction of the free space, 200 - width. The
        // 4-pixel tolerance covers the glyph's side bearing.
        EXPECT_NEAR(firstInk, c.expectedLeft * (200 - width), 4) << c.align;
    }
}

TEST(OffscreenContext, SavesItsBitmapAsPng)
{
    auto context = blackCanvas(8, 8);
    const std::string path = ::testing::TempDir() + "kit_offscreen.png";
    EXPECT_TRUE(context->savePng(path));
    // A zero-width size gives no context.
    EXPECT_FALSE(COffscreenContext::create({0, 5}));
}
