// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PreferencesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace
{
// Parses a string through an istringstream, so the line rules can be tested without touching the
// disk.
PreferencesReadResult readText(const std::string& text)
{
    std::istringstream in(text);
    return PreferencesFile::read(in);
}

// Lists the fields in key order 0 to 4, matching the line positions of the file.
std::vector<int> valuesOf(const EditorPreferences& p)
{
    return {p.defaultSize, p.tooltips, p.lfoAnimation, p.brightness, p.colorScheme};
}
} // namespace

TEST(PreferencesFile, WritesTheFiveKeysWithCrLf)
{
    EditorPreferences preferences;
    preferences.defaultSize = 1;
    preferences.tooltips = 1;
    preferences.lfoAnimation = 0;
    preferences.brightness = 2;
    preferences.colorScheme = 7;
    // One "position:value" line per key, in the order defaultSize, tooltips, lfoAnimation,
    // brightness, colorScheme, each ending in CR LF.
    EXPECT_EQ(PreferencesFile::toText(preferences), "0:1\r\n1:1\r\n2:0\r\n3:2\r\n4:7\r\n");
}

TEST(PreferencesFile, KeyTextsDoNotMatterOnlyLinePositions)
{
    // The text before each colon is ignored; a line's position decides its key. A defaultSize of 2
    // yields a defaultScale of 0.75.
    const PreferencesReadResult result = readText("a:2\nb:0\nc:1\nd:4\ne:3\n");
    ASSERT_EQ(result.status, PreferencesReadStatus::ok);
    EXPECT_EQ(valuesOf(result.preferences), (std::vector<int>{2, 0, 1, 4, 3}));
    EXPECT_DOUBLE_EQ(result.preferences.defaultScale(), 0.75) << "\"125%\"";
}

TEST(PreferencesFile, LineRules)
{
    struct Case
    {
        std::string text;
        PreferencesReadStatus status;
        std::vector<int> values;
        bool schemeValid;
    };
    // Fewer than five lines is incomplete, and the defaults (1, 0, 0, 0, 0) stay. A line without a
    // colon, or one whose value does not start with a number, reads as 0, while " 1", "1z" and
    // "+2" read as 1, 1 and 2. Lines after the fifth are ignored. Out-of-range values are clamped:
    // 99 to 5, -4 to 0, 7 to 1, 1000000000000 to 4. A scheme of 12 or -1 becomes 0 and marks the
    // scheme invalid.
    const std::vector<Case> cases{
        {"0:1\r\n1:0\r\n2:0\r\n3:0\r\n", PreferencesReadStatus::incomplete, {1, 0, 0, 0, 0}, true},
        {"", PreferencesReadStatus::incomplete, {1, 0, 0, 0, 0}, true},
        {"no colon\n1:1\n2:1\n3:3\n4:5\n", PreferencesReadStatus::ok, {0, 1, 1, 3, 5}, true},
        {"0:x\n1: 1\n2:1z\n3:+2\n4:11\n", PreferencesReadStatus::ok, {0, 1, 1, 2, 11}, true},
        {"0:3\n1:0\n2:0\n3:0\n4:2\n5:9\n6:9\n", PreferencesReadStatus::ok, {3, 0, 0, 0, 2}, true},
        // Hand-edited values are limited so the editor can never open giant or invisible.
        {"0:99\n1:-4\n2:7\n3:1000000000000\n4:1\n",
         PreferencesReadStatus::ok,
         {5, 0, 1, 4, 1},
         true},
        {"0:-1\n1:0\n2:0\n3:-9\n4:12\n", PreferencesReadStatus::ok, {0, 0, 0, 0, 0}, false},
        {"0:1\n1:0\n2:0\n3:0\n4:-1\n", PreferencesReadStatus::ok, {1, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        const PreferencesReadResult result = readText(c.text);
        // Every case checks status, values and scheme validity together, so a clamp that also
        // changed the status would be caught.
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_EQ(valuesOf(result.preferences), c.values) << c.text;
        EXPECT_EQ(result.colorSchemeValid, c.schemeValid) << c.text;
    }
}

// Removes any leftover pid-named folder before creating it again, so each test starts with an
// empty folder.
class PreferencesFileOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder =
            std::filesystem::temp_directory_path() / ("murmex-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

// The settings folders do not exist before the first write, which makes them.
TEST_F(PreferencesFileOnDisk, FirstWriteMakesTheFoldersAndReadsBack)
{
    const std::string path = (folder / "config" / "Vendor" / "Product" / "Prefs.User.txt").string();
    // Before the first write the file, and the folders above it, are missing, so reading reports
    // cannotOpen rather than defaults.
    EXPECT_EQ(PreferencesFile::readFile(path).status, PreferencesReadStatus::cannotOpen);
    EditorPreferences written;
    written.defaultSize = 5;
    written.brightness = 4;
    written.colorScheme = 10;
    // tooltips and lfoAnimation keep their default values, and valuesOf still compares all five
    // keys after the round trip.
    ASSERT_TRUE(PreferencesFile::writeFile(path, written));
    const PreferencesReadResult read = PreferencesFile::readFile(path);
    ASSERT_EQ(read.status, PreferencesReadStatus::ok);
    EXPECT_EQ(valuesOf(read.preferences), valuesOf(written));
}

// A folder that cannot be made (a file stands in its place) fails the write and leaves nothing,
// not even an empty file.
TEST_F(PreferencesFileOnDisk, AnUnmakeableFolderFailsAndLeavesNoFile)
{
    // A regular file named "blocked" makes any folder below that path impossible to create.
    std::ofstream(folder / "blocked") << "a file, not a folder";
    // Tried both one and two levels below the blocking file.
    for (const auto& path :
         {folder / "blocked" / "Prefs.User.txt", folder / "blocked" / "deeper" / "Prefs.User.txt"})
    {
        EXPECT_FALSE(PreferencesFile::writeFile(path.string(), EditorPreferences{})) << path;
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    // Only "blocked" itself remains in the folder, so the failed writes left no temporary file
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}
