// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinTestSupport.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

TEST(ArtworkGeneratorTest, RepaintsTheEmbeddedSkinByteForByte)
{
    // The library embeds the images painted when it was built; painting them again must
    // give identical files (no time stamps, fixed seeds, fixed fonts).
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("murmex-artgen-test-" + std::to_string(getpid()));
    const std::string command =
        std::string("\"") + MURMEX_ARTGEN_PATH + "\" \"" + folder.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const SkinResource& resource : allSkinResources())
    {
        std::ifstream file(folder / resource.resourceName, std::ios::binary);
        const std::vector<uint8_t> painted{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
        const std::span<const uint8_t> embedded = EmbeddedResources::find(resource.resourceName);
        EXPECT_TRUE(std::equal(painted.begin(), painted.end(), embedded.begin(), embedded.end()))
            << resource.resourceName;
    }
    std::filesystem::remove_all(folder);
}
