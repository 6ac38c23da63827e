// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinTestSupport.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

TEST(ArtworkGeneratorTest, RepaintsTheEmbeddedSkinByteForByte)
{
    // The library embeds the images painted when it was built; painting them again must
    // give identical files (no time stamps, fixed seeds, fixed fonts).
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("murmex-artgen-test-" + std::to_string(getpid()));
    // The generator runs as a child process through the shell with the output folder as its one
    // argument; both paths are quoted so that spaces survive, and a nonzero exit status stops the
    // test before any file is compared.
    const std::string command =
        std::string("\"") + MURMEX_ARTGEN_PATH + "\" \"" + folder.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::set<std::string> paintedNames;
    // Only files with the upper-case ".PNG" extension count as painted, so anything else the
    // generator leaves in the folder is outside the name comparison at the end.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".PNG")
            paintedNames.insert(entry.path().filename().string());
    std::set<std::string> embeddedNames;
    for (const EmbeddedResource& resource : EmbeddedResources::all())
    {
        embeddedNames.insert(resource.name);
        // A painted file that is missing opens as a failed stream and reads as no bytes, so it
        // fails the emptiness check below rather than passing an empty comparison.
        std::ifstream file(folder / resource.name, std::ios::binary);
        const std::vector<uint8_t> painted{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
        EXPECT_FALSE(painted.empty()) << resource.name;
        EXPECT_TRUE(std::equal(painted.begin(), painted.end(), resource.begin, resource.end))
            << resource.name;
    }
    // The name sets must also match, so an extra painted image, or an embedded one no longer
    // painted, fails here.
    EXPECT_EQ(paintedNames, embeddedNames);
    std::filesystem::remove_all(folder);
}
