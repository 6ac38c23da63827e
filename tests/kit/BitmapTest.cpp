// SPDX-License-Identifier: GPL-3.0-or-later
#include "KitTestSupport.h"

#include "editor/kit/CNinePartTiledBitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Kit;
using KitTest::near;

namespace
{

const CColor kRed{255, 0, 0};
const CColor kBlue{0, 0, 255};

// A 16 x 8 PNG: left half (x < 8) red, right half blue.
std::vector<uint8_t> redBlueHalves()
{
    return KitTest::makePixelPng(16, 8, [](int32_t x, int32_t) { return x < 8 ? kRed : kBlue; });
}

// Decodes the PNG and resamples it to width x height; the tests below expect null on failure.
SharedPointer<CBitmap> bitmapFrom(const std::vector<uint8_t>& png, int32_t width, int32_t height)
{
    return CBitmap::createFromPng(png.data(), png.size(), width, height);
}

} // namespace

TEST(BitmapFromPng, IsResampledToExactlyTheRequestedSize)
{
    const auto png = redBlueHalves();
    const struct
    {
        int32_t width, height;
    } sizes[] = {{16, 8}, {5, 3}, {40, 20}, {7, 31}, {1, 1}};
    for (const auto& size : sizes)
    {
        auto bitmap = bitmapFrom(png, size.width, size.height);
        ASSERT_TRUE(bitmap) << size.width << "x" << size.height;
        EXPECT_EQ(bitmap->getWidth(), size.width);
        EXPECT_EQ(bitmap->getHeight(), size.height);
        // At 1 or 2 pixels wide the corners blend red and blue, so colour checks start at 3.
        if (size.width > 2)
        {
            // A tolerance of 40 per channel allows for filter blur near the borders.
            EXPECT_TRUE(near(bitmap->getPixel(0, 0), kRed, 40)) << size.width;
            EXPECT_TRUE(near(bitmap->getPixel(size.width - 1, size.height - 1), kBlue, 40))
                << size.width;
        }
    }
}

TEST(BitmapFromPng, DownscaleAveragesEverySourcePixel)
{
    // A one-pixel checkerboard: a point-sampling or two-tap filter would give black or
    // white; a proper windowed filter gives even grey everywhere.
    const auto png = KitTest::makePixelPng(
        64, 64, [](int32_t x, int32_t y) { return (x + y) % 2 ? kWhiteCColor : kBlackCColor; });
    // 64 to 8: each output pixel covers an 8 x 8 block of 32 white and 32 black pixels, so it
    // comes out about 128 grey.
    auto bitmap = bitmapFrom(png, 8, 8);
    ASSERT_TRUE(bitmap);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_TRUE(near(bitmap->getPixel(x, y), CColor(128, 128, 128), 24)) << x << "," << y;

    // A single pixel from the halves averages to half red and half blue.
    auto single = bitmapFrom(redBlueHalves(), 1, 1);
    EXPECT_TRUE(near(single->getPixel(0, 0), CColor(128, 0, 128), 24));
}

TEST(BitmapFromPng, RejectsBadInput)
{
    const auto png = redBlueHalves();
    const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The first half of a valid PNG.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(bitmapFrom(garbage, 4, 4));
    EXPECT_FALSE(bitmapFrom(truncated, 4, 4));
    EXPECT_FALSE(CBitmap::createFromPng(nullptr, 0, 4, 4));
    // Zero or negative target sizes are refused even for a valid PNG.
    EXPECT_FALSE(bitmapFrom(png, 0, 4));
    EXPECT_FALSE(bitmapFrom(png, 4, -1));
}

TEST(BitmapFromPng, AnEmptyBitmapStaysEmptyWhenLoadingFails)
{
    // A default bitmap. A failed load must leave it at width 0, and reads from it return
    // transparent.
    CBitmap bitmap;
    const std::vector<uint8_t> garbage(64, 0x42);
    EXPECT_FALSE(bitmap.loadPng(garbage.data(), garbage.size(), 4, 4));
    EXPECT_EQ(bitmap.getWidth(), 0);
    EXPECT_EQ(bitmap.getPixel(0, 0), kTransparentCColor);
    const auto png = redBlueHalves();
    // The same object loads normally after the failed attempt.
    EXPECT_TRUE(bitmap.loadPng(png.data(), png.size(), 6, 2));
    EXPECT_EQ(bitmap.getWidth(), 6);
    EXPECT_EQ(bitmap.getHeight(), 2);
}

TEST(BitmapFromPng, KeepsTranslucency)
{
    const auto png =
        KitTest::makePixelPng(4, 4, [](int32_t, int32_t) { return CColor(0, 255, 0, 100); });
    // A uniform 4 x 4 shrunk to 2 x 2 must keep alpha 100 within 3.
    auto bitmap = bitmapFrom(png, 2, 2);
    EXPECT_TRUE(near(bitmap->getPixel(1, 1), CColor(0, 255, 0, 100), 3));
}

TEST(MultiFrameBitmap, DrawsTheFrameAtItsVerticalOffset)
{
    const CColor frames[] = {kRed, CColor(0, 255, 0), kBlue};
    // A strip 4 wide and 12 high: rows 0-3 red, 4-7 green, 8-11 blue.
    const auto png =
        KitTest::makePixelPng(4, 12, [&](int32_t, int32_t y) { return frames[y / 4]; });
    auto strip = bitmapFrom(png, 4, 12);
    for (int frame = 0; frame < 3; ++frame)
    {
        auto context = COffscreenContext::create({4, 4});
        // The CPoint is the offset into the source, 4 rows per frame, so the 4 x 4 destination
        // shows exactly one frame.
        context->drawBitmap(strip, CRect(0, 0, 4, 4), CPoint(0, 4.0 * frame));
        for (int32_t y = 0; y < 4; ++y)
            EXPECT_EQ(context->getBitmap()->getPixel(2, y), frames[frame]) << frame;
    }
}

namespace
{
// Pixels made on demand from a PNG, counting how often they are asked for.
class OnDemandBitmap : public CBitmap
{
public:
    explicit OnDemandBitmap(std::vector<uint8_t> pngBytes) : png(std::move(pngBytes)) {}
    // Counts makePixels calls; it is mutable because makePixels is const.
    mutable int made = 0;

protected:
    std::shared_ptr<Platform::IPlatformBitmap> makePixels() const override
    {
        ++made;
        // Always decodes at 4 x 4; a failed decode hands back nullptr.
        const auto decoded = CBitmap::createFromPng(png.data(), png.size(), 4, 4);
        return decoded ? decoded->getPlatformBitmap() : nullptr;
    }

private:
    std::vector<uint8_t> png;
};
} // namespace

TEST(BitmapPixelsOnDemand, AreMadeOnceByTheirFirstUse)
{
    const auto red = KitTest::makePixelPng(4, 4, [](int32_t, int32_t) { return kRed; });
    struct Case
    {
        const char* use;
        std::function<void(CBitmap&)> firstUse;
    };
    // Three different first uses, each of which must make the pixels exactly once.
    const Case cases[] = {
        {"draw",
         [](CBitmap& bitmap)
         {
             auto context = COffscreenContext::create({4, 4});
             context->drawBitmap(&bitmap, CRect(0, 0, 4, 4));
             EXPECT_EQ(context->getBitmap()->getPixel(1, 1), kRed);
         }},
        {"getPixel", [](CBitmap& bitmap) { EXPECT_EQ(bitmap.getPixel(3, 3), kRed); }},
        {"encodePng",
         [](CBitmap& bitmap)
         {
             std::vector<uint8_t> png;
             EXPECT_TRUE(bitmap.encodePng(png));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.use);
        auto bitmap = makeOwned<OnDemandBitmap>(red);
        EXPECT_EQ(bitmap->made, 0);
        c.firstUse(*bitmap);
        EXPECT_EQ(bitmap->made, 1);
        // A later read reuses the pixels, so the count stays 1.
        EXPECT_EQ(bitmap->getPixel(0, 0), kRed);
        EXPECT_EQ(bitmap->made, 1);
    }
}

TEST(BitmapPixelsOnDemand, PixelsThatCannotBeMadeAreNotAskedForAgain)
{
    // Broken art must not be decoded anew on every repaint.
    auto broken = makeOwned<OnDemandBitmap>(std::vector<uint8_t>{1, 2, 3});
    // Three draws and a later getPixel all follow one failed makePixels call, and the read gives
    // transparent.
    auto context = COffscreenContext::create({4, 4});
    for (int repaint = 0; repaint < 3; ++repaint)
        context->drawBitmap(broken, CRect(0, 0, 4, 4));
    EXPECT_EQ(broken->getPixel(1, 1), kTransparentCColor);
    EXPECT_EQ(broken->made, 1);
}

TEST(NinePartTiledBitmap, ZeroInsetsRepeatTheWholeImage)
{
    const CColor quad[2][2] = {{kRed, kBlue}, {kWhiteCColor, CColor(0, 255, 0)}};
    const auto png = KitTest::makePixelPng(2, 2, [&](int32_t x, int32_t y) { return quad[y][x]; });
    // Empty insets leave no fixed borders, so the whole 2 x 2 image repeats.
    CNinePartTiledBitmap tiled(*bitmapFrom(png, 2, 2), {});
    auto context = COffscreenContext::create({9, 7});
    tiled.draw(context, CRect(1, 1, 8, 6));
    auto* out = context->getBitmap();
    for (int32_t y = 1; y < 6; ++y)
        for (int32_t x = 1; x < 8; ++x)
            EXPECT_EQ(out->getPixel(x, y), quad[(y - 1) % 2][(x - 1) % 2]) << x << "," << y;
    // Pixels outside the rect stay transparent: the tiling does not spill past it.
    EXPECT_EQ(out->getPixel(0, 0).alpha, 0);
    EXPECT_EQ(out->getPixel(8, 6).alpha, 0);
}

TEST(NinePartTiledBitmap, KeepsCornersAndStretchesTheMiddleByRepeating)
{
    // 3 x 3 image: corners red, edges blue, centre white; one-pixel insets.
    const auto png =
        KitTest::makePixelPng(3, 3,
                              [](int32_t x, int32_t y)
                              {
                                  const int edges = (x != 1) + (y != 1);
                                  return edges == 2 ? kRed : edges == 1 ? kBlue : kWhiteCColor;
                              });
    // 3 x 3 into 7 x 5 with one-pixel insets: corners stay single pixels, edge pixels repeat 5
    // wide or 3 high, and white fills the 5 x 3 middle.
    CNinePartTiledBitmap tiled(*bitmapFrom(png, 3, 3), {1, 1, 1, 1});
    auto context = COffscreenContext::create({7, 5});
    tiled.draw(context, CRect(0, 0, 7, 5));
    auto* out = context->getBitmap();
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
        {
            // Counts how many output borders, column 0 or 6 and row 0 or 4, the pixel lies on.
            const int edges = (x == 0 || x == 6) + (y == 0 || y == 4);
            const CColor expected = edges == 2 ? kRed : edges == 1 ? kBlue : kWhiteCColor;
            EXPECT_EQ(out->getPixel(x, y), expected) << x << "," << y;
        }
}

TEST(BitmapPng, SavedFileLoadsBackWithTheSamePixels)
{
    const auto png = KitTest::makePixelPng(
        5, 4, [](int32_t x, int32_t y) { return CColor(uint8_t(x * 50), uint8_t(y * 60), 7); });
    auto original = bitmapFrom(png, 5, 4);
    const std::string path = ::testing::TempDir() + "kit_bitmap_roundtrip.png";
    ASSERT_TRUE(original->savePng(path));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Reads at most 4096 bytes; the resize trims the buffer to what fread returned.
    std::vector<uint8_t> bytes(4096);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    auto reloaded = bitmapFrom(bytes, 5, 4);
    ASSERT_TRUE(reloaded);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(reloaded->getPixel(x, y), original->getPixel(x, y));
    // Saving into a folder that does not exist must fail.
    EXPECT_FALSE(original->savePng("/nonexistent-folder/x.png"));
}

// A bitmap that is drawn, painted over and drawn again shows its new pixels the second time
// (a back end keeping a copy of it on the device must notice the change), and a frame drawn
// from a strip after another frame shows its own part.
TEST(BitmapDrawing, AChangedSourceIsDrawnWithItsNewPixels)
{
    // A 4 x 8 source, top four rows white and bottom four black, used as a two-frame strip.
    auto source = COffscreenContext::create({4, 8});
    source->setFillColor(kWhiteCColor);
    source->drawRect(CRect(0, 0, 4, 4), kDrawFilled);
    source->setFillColor(kBlackCColor);
    source->drawRect(CRect(0, 4, 4, 8), kDrawFilled);
    source->endDraw();
    auto target = COffscreenContext::create({4, 4});
    target->drawBitmap(source->getBitmap(), CRect(0, 0, 4, 4), CPoint(0, 0));
    target->endDraw();
    EXPECT_EQ(target->getBitmap()->getPixel(1, 1), kWhiteCColor);
    // Offset (0,4) picks the bottom frame.
    target->drawBitmap(source->getBitmap(), CRect(0, 0, 4, 4), CPoint(0, 4));
    target->endDraw();
    EXPECT_EQ(target->getBitmap()->getPixel(1, 1), kBlackCColor) << "the strip's second frame";

    // The top frame is painted red after it has already been drawn once.
    source->setFillColor(kRedCColor);
    source->drawRect(CRect(0, 0, 4, 4), kDrawFilled);
    source->endDraw();
    target->drawBitmap(source->getBitmap(), CRect(0, 0, 4, 4), CPoint(0, 0));
    target->endDraw();
    EXPECT_EQ(target->getBitmap()->getPixel(1, 1), kRedCColor) << "the changed first frame";
}
