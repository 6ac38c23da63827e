// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/skin/SkinRegistry.h"
#include "SkinTestSupport.h"
#include "editor/skin/DelayHelper.h"
#include "editor/skin/LayeredStrips.h"
#include "editor/skin/SkinProvider.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
// Checks the skin registry against the embedded image library. Every registered name, in each of
// six colour schemes, must resolve to a resource listed by allSkinResources whose PNG header gives
// the catalogued size times its frame count; double-density twins are optional, and knob strips
// are stored as layers. It also pins the entry counts and sizes, the scheme-prefix rules, the
// rounding of scaled sizes and exact-name lookup. The fixture fills the registry before each test
// because the lookups read its tables.
class SkinRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { SkinRegistry::fill(); }
};

// The knob strips are stored in layers: a body and one layer per frame, each at the frame's
// size, and each with a twin of the pixel size the editor asks for at scale 2. Returns how
// many images the strip takes in the library.
size_t expectLayeredStrip(const std::string& resourceName, const SkinEntry& entry, int32_t frames)
{
    // The body comes first, then one layer for each frame from 0 to frames - 1.
    std::vector<std::string> layers = {LayeredStrips::bodyName(resourceName)};
    for (int32_t frame = 0; frame < frames; ++frame)
        layers.push_back(LayeredStrips::frameName(resourceName, frame));
    // No layer may exist past the last frame, so a stray extra frame image fails here.
    EXPECT_TRUE(EmbeddedResources::find(LayeredStrips::frameName(resourceName, frames)).empty());
    for (const std::string& layer : layers)
    {
        SCOPED_TRACE(layer);
        const PngSize size = pngSizeOf(EmbeddedResources::find(layer));
        // Each layer holds a single frame at nominal size, unlike plain strips, whose height is
        // multiplied by the frame count.
        EXPECT_EQ(size.width, std::lround(entry.width));
        EXPECT_EQ(size.height, std::lround(entry.height));
        const PngSize twin =
            pngSizeOf(EmbeddedResources::find(layer.substr(0, layer.size() - 4) + "@2X.PNG"));
        const SkinPixelSize atTwo =
            SkinRegistry::scaledSizeFor(resourceName.substr(0, resourceName.size() - 4), 2.0f);
        EXPECT_EQ(twin.width, atTwo.width);
        EXPECT_EQ(twin.height, atTwo.height);
    }
    // Each layer counts once at each density: 101 frames plus the body give 2 x 102 = 204.
    return 2 * layers.size();
}
} // namespace

TEST_F(SkinRegistryTest, EveryNameResolvesToAnEmbeddedImageOfItsNominalSizeTimesItsFrames)
{
    const std::vector<SkinResource> resources = allSkinResources();
    std::set<std::string> resolved;
    std::set<std::string> doubled;
    size_t layeredImages = 0;
    // Plain names resolve to the same resource in every scheme; the sets keep each name once.
    for (int32_t scheme = 0; scheme < 6; ++scheme)
    {
        for (const auto* entries :
             {&SkinRegistry::plainEntries(), &SkinRegistry::colourableEntries()})
        {
            for (const auto& [name, entry] : *entries)
            {
                const std::string resourceName = SkinRegistry::resourceNameFor(name, scheme);
                SCOPED_TRACE(resourceName);
                const auto spec = std::find_if(resources.begin(), resources.end(),
                                               [&](const SkinResource& resource)
                                               { return resource.resourceName == resourceName; });
                ASSERT_NE(spec, resources.end());
                if (LayeredStrips::isLayered(name))
                {
                    // A layered strip is checked only the first time its name resolves, so its
                    // layers are counted once and not six times.
                    if (resolved.insert(resourceName).second)
                        layeredImages += expectLayeredStrip(resourceName, entry, spec->spec.frames);
                    continue;
                }
                const PngSize size = pngSizeOf(EmbeddedResources::find(resourceName));
                ASSERT_GT(size.width, 0) << "missing from the library";
                resolved.insert(resourceName);
                if (entry.width == 0) // "GREYOUT" is stretched by its user: any size will do
                    continue;
                EXPECT_EQ(size.width, std::lround(entry.width));
                // The stored strip stacks its frames vertically, so its height is the nominal
                // frame height times the frame count.
                EXPECT_EQ(size.height, std::lround(entry.height) * spec->spec.frames);
                // The high-density twin, where there is one, holds exactly twice the pixels
                // each way, frames included.
                const std::string twinName =
                    resourceName.substr(0, resourceName.size() - 4) + "@2X.PNG";
                const PngSize twin = pngSizeOf(EmbeddedResources::find(twinName));
                if (twin.width == 0)
                    continue;
                doubled.insert(twinName);
                EXPECT_EQ(twin.width, 2 * size.width);
                EXPECT_EQ(twin.height, 2 * size.height);
            }
        }
    }
    // 37 plain images and 20 colourable ones in six schemes; 27 plain and 19 colourable ones
    // also at double density (not the noise textures and brushed-metal panels); the three
    // knob strips in 102 layers at both densities; nothing else.
    EXPECT_EQ(resolved.size(), 157u);
    EXPECT_EQ(doubled.size(), 27u + 19u * 6u);
    EXPECT_EQ(layeredImages, 3u * 102u * 2u);
    EXPECT_TRUE(doubled.contains("LOGOPRODUCT@2X.PNG"));
    EXPECT_TRUE(doubled.contains("BLUE_BUTTONPOWER@2X.PNG"));
    EXPECT_FALSE(doubled.contains("METALBKGD@2X.PNG"));
    // Layered names are in resolved but have no single image, so they are taken out and their
    // layers added. With the three knob strips: 157 - 3 + 141 + 612 = 907.
    EXPECT_EQ(EmbeddedResources::all().size(),
              resolved.size() - LayeredStrips::kNames.size() + doubled.size() + layeredImages);
}

TEST_F(SkinRegistryTest, RegistryHoldsTheCataloguedSizes)
{
    EXPECT_EQ(SkinRegistry::plainEntries().size(), 37u);
    EXPECT_EQ(SkinRegistry::colourableEntries().size(), 20u);
    const SkinEntry& knob = SkinRegistry::plainEntries().at("KNOB_145");
    EXPECT_EQ(knob.width, 180);
    EXPECT_EQ(knob.height, 159);
    const SkinEntry& modList = SkinRegistry::colourableEntries().at("BUTTONMODLIST2");
    EXPECT_EQ(modList.width, 180);
    EXPECT_EQ(modList.height, 250);
}

TEST_F(SkinRegistryTest, ResourceNamesCarryTheSchemePrefixOnlyForColourableImages)
{
    struct Case
    {
        const char* name;
        int32_t scheme;
        const char* expected;
    };
    // Colourable names take the scheme's prefix. Plain names, even one starting with GREY_, only
    // gain ".PNG". Unknown, empty and lower-case names give an empty string.
    const Case cases[] = {
        {"BUTTONAB", 1, "PURPLE_BUTTONAB.PNG"},
        {"BUTTONAB", 0, "BLUE_BUTTONAB.PNG"},
        {"TEXTURE_TILE", 5, "MAGENTA_TEXTURE_TILE.PNG"},
        {"KNOB_145", 3, "KNOB_145.PNG"},
        {"GREY_TEXTURE_TILE", 4, "GREY_TEXTURE_TILE.PNG"},
        {"NO_SUCH_IMAGE", 0, ""},
        {"", 0, ""},
        {"knob_145", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkinRegistry::resourceNameFor(c.name, c.scheme), c.expected) << c.name;
}

TEST_F(SkinRegistryTest, ScaledSizesTruncateTheHalfPixelRoundedProduct)
{
    struct Case
    {
        const char* name;
        float scale;
        SkinPixelSize expected;
    };
    // With KNOB_114 at 130 x 115 nominal, scale 0.7 gives 91 x 80.5, which comes out as 91 x 80.
    // GREYOUT has width 0 and scales to 0 x 0, as does an unknown name.
    const Case cases[] = {
        {"BUTTONSAVE", 0.6f, {30, 30}},   {"METALBKGD", 0.5f, {855, 420}},
        {"METALBKGD", 1.0f, {1710, 840}}, {"TEXTURE_TILE", 0.6f, {57, 57}},
        {"KNOB_114", 0.7f, {91, 80}},     {"BUTTONAB", 1.0f, {130, 30}},
        {"GREYOUT", 0.8f, {0, 0}},        {"NO_SUCH_IMAGE", 1.0f, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkinRegistry::scaledSizeFor(c.name, c.scale), c.expected)
            << c.name << " at " << c.scale;
}

TEST_F(SkinRegistryTest, SchemeSevenUsesThePurpleImages)
{
    // The lease's helper holds the scheme that SkinProvider::resourceNameFor reads; scheme 7 gives
    // the same purple prefix as scheme 1.
    const SkinProvider::Lease lease = SkinProvider::acquire();
    lease.helper().setColorScheme(7);
    EXPECT_EQ(SkinProvider::resourceNameFor("BUTTONPOWER"), "PURPLE_BUTTONPOWER.PNG");
    EXPECT_EQ(SkinProvider::resourceNameFor("GREY_TEXTURE_TILE"), "GREY_TEXTURE_TILE.PNG");
    lease.helper().setColorScheme(1);
    EXPECT_EQ(SkinProvider::resourceNameFor("TEXTURE_TILE"), "PURPLE_TEXTURE_TILE.PNG");
}

TEST(EmbeddedResourcesTest, LooksUpExactNamesOnly)
{
    // Only the full stored name matches: the extension must be present and the case must agree.
    EXPECT_FALSE(EmbeddedResources::find("PURPLE_BUTTONAB.PNG").empty());
    EXPECT_TRUE(EmbeddedResources::find("PURPLE_BUTTONAB").empty());
    EXPECT_TRUE(EmbeddedResources::find("purple_buttonab.png").empty());
    EXPECT_TRUE(EmbeddedResources::find("").empty());
    EXPECT_TRUE(EmbeddedResources::find("ZZZ.PNG").empty());
}
