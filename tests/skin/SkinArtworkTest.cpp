// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinTestSupport.h"
#include "editor/skin/ColourSchemes.h"
#include "editor/views/ZDGUIBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
struct KnobStrip
{
    const char* name;
    double frameWidth;
    double frameHeight;
};

constexpr KnobStrip kKnobs[] = {
    {"KNOB_145", 180, 159}, {"KNOB_114", 130, 115}, {"KNOB_110", 110, 97}};
constexpr int32_t kKnobFrames = 101;

// The strip as the editor sees it at its stored size, each frame put together from the body
// and that frame's pointer layer.
Kit::SharedPointer<ZDGUIBitmap> knobStrip(const KnobStrip& knob)
{
    return ZDGUIBitmap::create(std::string(knob.name) + ".PNG",
                               static_cast<int32_t>(knob.frameWidth),
                               static_cast<int32_t>(knob.frameHeight) * kKnobFrames);
}

// Brightness of the knob face at `degrees` (0 at three o'clock, clockwise), halfway out on
// the cap, in the given frame. The centre is the centre of the value ring the editor draws:
// the square of side W - 24a at (12.5a, 8a), a = frame height / 100.
double knobFaceBrightness(const Kit::CBitmap& strip, const KnobStrip& knob, int frame,
                          double degrees)
{
    const double a = knob.frameHeight / 100.0;
    const double side = knob.frameWidth - 24.0 * a;
    const double centreX = 12.5 * a + side / 2.0;
    const double centreY = 8.0 * a + side / 2.0 + frame * knob.frameHeight;
    const double radius = 20.0 * a;
    const double radians = degrees * M_PI / 180.0;
    return brightnessAt(strip, static_cast<int32_t>(centreX + radius * std::cos(radians)),
                        static_cast<int32_t>(centreY + radius * std::sin(radians)));
}

// Mean absolute difference of the colour components of two pixels.
double pixelDistance(const Kit::CBitmap& bitmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const Kit::CColor p = bitmap.getPixel(x0, y0);
    const Kit::CColor q = bitmap.getPixel(x1, y1);
    return (std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue)) /
           3.0;
}

// Mean difference between column (or row) i and its successor, wrapping at the edge.
double lineStep(const Kit::CBitmap& tile, int32_t i, bool columns)
{
    const int32_t size = static_cast<int32_t>(columns ? tile.getWidth() : tile.getHeight());
    const int32_t length = static_cast<int32_t>(columns ? tile.getHeight() : tile.getWidth());
    const int32_t next = (i + 1) % size;
    double sum = 0.0;
    for (int32_t j = 0; j < length; ++j)
        sum += columns ? pixelDistance(tile, i, j, next, j) : pixelDistance(tile, j, i, j, next);
    return sum / length;
}
} // namespace

TEST(SkinArtworkTest, KnobPointerSweepsFromTheStartToTheEndOfTheScale)
{
    constexpr double kStartDegrees = 138.0;
    constexpr double kEndDegrees = 402.0;
    constexpr double kTopDegrees = 270.0;
    // Where the editor's value ring ends for a value (its ends are at 0.04 and 0.96): the
    // pointer of the frame showing that value points there too.
    auto ringEnd = [](double value)
    { return 138.0 + (std::clamp(value, 0.04, 0.96) - 0.04) * 264.0 / 0.92; };
    for (const KnobStrip& knob : kKnobs)
    {
        SCOPED_TRACE(knob.name);
        const auto strip = knobStrip(knob);
        ASSERT_TRUE(strip);
        struct Case
        {
            int frame;
            double pointerDegrees;
            double elsewhereDegrees;
        };
        const Case cases[] = {{0, kStartDegrees, kEndDegrees},
                              {100, kEndDegrees, kStartDegrees},
                              {50, kTopDegrees, kStartDegrees},
                              {25, ringEnd(0.25), kTopDegrees},
                              {80, ringEnd(0.80), kTopDegrees}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.frame);
            const double pointer = knobFaceBrightness(*strip, knob, c.frame, c.pointerDegrees);
            const double elsewhere = knobFaceBrightness(*strip, knob, c.frame, c.elsewhereDegrees);
            EXPECT_GT(pointer, 200.0) << "the light pointer is not where the frame points";
            EXPECT_LT(elsewhere, 120.0) << "the face is not dark away from the pointer";
        }
    }
}

TEST(SkinArtworkTest, KnobFramesLeaveTheValueRingTrackFreeOfThePointer)
{
    // The pointer must stay inside the ring the editor draws; the track at the ring radius
    // looks the same in every frame.
    const KnobStrip& knob = kKnobs[1];
    const auto strip = knobStrip(knob);
    ASSERT_TRUE(strip);
    const double a = knob.frameHeight / 100.0;
    const double side = knob.frameWidth - 24.0 * a;
    const double ringRadius = side / 2.0;
    for (double degrees : {138.0, 200.0, 270.0, 340.0, 402.0})
    {
        const double radians = degrees * M_PI / 180.0;
        const int32_t x = static_cast<int32_t>(12.5 * a + ringRadius * (1 + std::cos(radians)));
        const int32_t y = static_cast<int32_t>(8.0 * a + ringRadius * (1 + std::sin(radians)));
        const Kit::CColor first = strip->getPixel(x, y);
        const Kit::CColor last =
            strip->getPixel(x, y + 100 * static_cast<int32_t>(knob.frameHeight));
        EXPECT_EQ(first, last) << degrees;
        EXPECT_LT(brightnessAt(*strip, x, y), 100.0) << degrees;
    }
}

TEST(SkinArtworkTest, BorderTilesAreSeamless)
{
    std::vector<std::string> tiles = {"GREY_TEXTURE_TILE.PNG"};
    for (const char* prefix : kSchemePrefixes)
        tiles.push_back(std::string(prefix) + "TEXTURE_TILE.PNG");
    for (const std::string& name : tiles)
    {
        SCOPED_TRACE(name);
        const auto tile = decodeEmbedded(name);
        ASSERT_TRUE(tile);
        for (bool columns : {true, false})
        {
            const int32_t size =
                static_cast<int32_t>(columns ? tile->getWidth() : tile->getHeight());
            double largestInnerStep = 0.0;
            for (int32_t i = 0; i + 1 < size; ++i)
                largestInnerStep = std::max(largestInnerStep, lineStep(*tile, i, columns));
            // Where the last line meets the first of the next tile the texture must not jump
            // more than it does anywhere inside the tile.
            EXPECT_LE(lineStep(*tile, size - 1, columns), largestInnerStep)
                << (columns ? "left/right" : "top/bottom") << " seam";
        }
    }
}

TEST(SkinArtworkTest, ColourableImagesTakeTheirSchemeColour)
{
    // The lit frame of the power button glows in the scheme's primary colour: its most
    // saturated pixel has the primary's dominant channel.
    for (size_t scheme = 0; scheme < kSchemePrefixes.size(); ++scheme)
    {
        const std::string name = std::string(kSchemePrefixes[scheme]) + "BUTTONPOWER.PNG";
        SCOPED_TRACE(name);
        const auto strip = decodeEmbedded(name);
        ASSERT_TRUE(strip);
        const SchemeRgb primary = kSchemePrimaryColours[scheme];
        double bestSaturation = -1.0;
        Kit::CColor best;
        for (int32_t y = 110; y < 220; ++y)
            for (int32_t x = 0; x < 110; ++x)
            {
                const Kit::CColor p = strip->getPixel(x, y);
                const int high = std::max({p.red, p.green, p.blue});
                const int low = std::min({p.red, p.green, p.blue});
                const double saturation = (high - low) * (p.alpha / 255.0);
                if (saturation > bestSaturation)
                {
                    bestSaturation = saturation;
                    best = p;
                }
            }
        EXPECT_GT(bestSaturation, 100.0);
        auto dominant = [](int r, int g, int b) { return r >= g && r >= b ? 0 : (g >= b ? 1 : 2); };
        EXPECT_EQ(dominant(best.red, best.green, best.blue),
                  dominant(primary.red, primary.green, primary.blue));
    }
}
