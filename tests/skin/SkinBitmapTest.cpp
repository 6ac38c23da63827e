// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinTestSupport.h"
#include "editor/skin/SkinProvider.h"
#include "editor/skin/SkinRegistry.h"
#include "editor/views/ZDGUIBitmap.h"
#include "editor/views/ZDGUITiledBitmap.h"

#include <gtest/gtest.h>

// Checks how ZDGUIBitmap and ZDGUITiledBitmap turn embedded skin images into bitmaps. Named images
// come out at exactly the size asked for, and resampled artwork keeps its colours. A name with no
// embedded resource gives a null pointer, or an object with no artwork. createNamed is called for
// "BUTTONAB" while a SkinProvider lease holds colour scheme 7, so the name goes through the
// scheme's resolution of colourable images.
TEST(ZDGUIBitmapTest, DecodesAtExactlyTheRequestedSize)
{
    const SkinProvider::Lease lease = SkinProvider::acquire();
    lease.helper().setColorScheme(7);
    for (float scale : {0.5f, 0.6f, 0.8f, 1.0f})
    {
        const SkinPixelSize size = SkinRegistry::scaledSizeFor("BUTTONAB", scale);
        // The height is doubled because the strip stacks two frames of the scaled size one above
        // the other.
        const auto bitmap = ZDGUIBitmap::createNamed("BUTTONAB", size.width, 2 * size.height);
        ASSERT_TRUE(bitmap) << scale;
        EXPECT_EQ(bitmap->getWidth(), size.width);
        EXPECT_EQ(bitmap->getHeight(), 2 * size.height);
    }
}

TEST(ZDGUIBitmapTest, ResampledImageKeepsItsPicture)
{
    // The purple A/B button at half size: its lit "A" segment still carries the purple.
    const auto bitmap = ZDGUIBitmap::create("PURPLE_BUTTONAB.PNG", 65, 30);
    ASSERT_TRUE(bitmap);
    // (16, 7) lies in the first frame; at 65 x 30 each 15-pixel frame is half of the 130 x 30
    // nominal frame.
    const Kit::CColor lit = bitmap->getPixel(16, 7);
    EXPECT_GT(lit.blue, lit.green + 20) << "purple has more blue than green";
}

TEST(ZDGUIBitmapTest, MissingResourcesYieldNoBitmap)
{
    EXPECT_FALSE(ZDGUIBitmap::create("NO_SUCH_IMAGE.PNG", 10, 10));
    EXPECT_FALSE(ZDGUIBitmap::create("", 10, 10));
    EXPECT_FALSE(ZDGUIBitmap::createNamed("NO_SUCH_IMAGE", 10, 10));
    // Direct construction does not fail: missing artwork shows as hasArtwork() false and a width
    // of 0.
    const ZDGUIBitmap empty("NO_SUCH_IMAGE.PNG", 10, 10);
    EXPECT_FALSE(empty.hasArtwork());
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_FALSE(ZDGUITiledBitmap::create("NO_SUCH_IMAGE.PNG", 57, 57));
}

TEST(ZDGUITiledBitmapTest, TileIsDecodedAtTheTileSizeWithoutInsets)
{
    const auto tiled = ZDGUITiledBitmap::create("GREY_TEXTURE_TILE.PNG", 57, 57);
    ASSERT_TRUE(tiled);
    EXPECT_EQ(tiled->getWidth(), 57);
    EXPECT_EQ(tiled->getHeight(), 57);
    const Kit::CNinePartTiledDescription& insets = tiled->getPartOffsets();
    // The four insets sum to zero, so the whole 57 x 57 tile repeats with no fixed border parts.
    EXPECT_EQ(insets.left + insets.top + insets.right + insets.bottom, 0);
}
