// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PreferencesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace
{
PreferencesReadResult readText(const std::string& text)
{
    std::istringstream in(text);
    return PreferencesFile::read(in);
}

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
    EXPECT_EQ(PreferencesFile::toText(preferences), "0:1\r\n1:1\r\n2:0\r\n3:2\r\n4:7\r\n");
}

TEST(PreferencesFile, KeyTextsDoNotMatterOnlyLinePositions)
{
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
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_EQ(valuesOf(result.preferences), c.values) << c.text;
        EXPECT_EQ(result.colorSchemeValid, c.schemeValid) << c.text;
    }
}

TEST(PreferencesFile, RoundTripThroughARealFile)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("murmex-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Prefs.User.txt").string();

    EXPECT_EQ(PreferencesFile::readFile(path).status, PreferencesReadStatus::cannotOpen);
    EditorPreferences written;
    written.defaultSize = 5;
    written.brightness = 4;
    written.colorScheme = 10;
    ASSERT_TRUE(PreferencesFile::writeFile(path, written));
    const PreferencesReadResult read = PreferencesFile::readFile(path);
    ASSERT_EQ(read.status, PreferencesReadStatus::ok);
    EXPECT_EQ(valuesOf(read.preferences), valuesOf(written));
    EXPECT_FALSE(PreferencesFile::writeFile((folder / "no" / "such" / "file").string(), written));
    std::filesystem::remove_all(folder);
}
