// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PresetLibrary.h"
#include "userfiles/PresetName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Builds a pid-named folder holding an empty Presets root, and removes it all again on
// destruction.
struct TemporaryRoot
{
    TemporaryRoot()
        : folder(fs::temp_directory_path() / ("murmex-library-" + std::to_string(::getpid())))
    {
        fs::remove_all(folder);
        fs::create_directories(folder / "Presets");
    }
    ~TemporaryRoot() { fs::remove_all(folder); }
    fs::path root() const { return folder / "Presets"; }
    void touch(const fs::path& relative) const
    {
        fs::create_directories((root() / relative).parent_path());
        // Header-only text, which the reader accepts as a preset with no parameters.
        std::ofstream(root() / relative) << "Author:\r\nDescription:\r\n";
    }
    fs::path folder;
};
} // namespace

TEST(PresetLibrary, ListsWithinTheLimitsAndSkipsWhatIsNotARealFolder)
{
    const TemporaryRoot temporary;
    // Makes 60 folders, F100 to F159, more than kMaxFolders. The numbers all have three digits, so
    // name order matches number order.
    for (int i = 0; i < 60; ++i)
        fs::create_directories(temporary.root() / ("F" + std::to_string(100 + i)));
    // Fills F100 with 50 presets, p100 to p149.
    for (int i = 0; i < 50; ++i)
        temporary.touch("F100/p" + std::to_string(100 + i) + ".txt");
    temporary.touch("stray.txt");
    fs::create_directories(temporary.folder / "Outside");
    // The ".." places secret.txt in Outside, beside the root rather than below it.
    temporary.touch("../Outside/secret.txt");
#ifndef _WIN32
    // Had the link been listed, "ALink" would sort before "F100"; front() being F100 shows that it
    // is skipped.
    fs::create_directory_symlink(temporary.folder / "Outside", temporary.root() / "ALink");
#endif
    const PresetLibrary library(temporary.root().string());

    const std::vector<std::string> folders = library.folders();
    ASSERT_EQ(folders.size(), PresetLibrary::kMaxFolders);
    EXPECT_EQ(folders.front(), "F100");
    EXPECT_EQ(folders.back(), "F149");
    EXPECT_EQ(library.presets("F100").size(), PresetLibrary::kMaxPresets);
    // Preset names come back without their .txt ending.
    EXPECT_EQ(library.presets("F100").front(), "p100");
    // A name is only ever one folder below the root.
    EXPECT_TRUE(library.presets("..").empty());
    EXPECT_TRUE(library.presets("../Outside").empty());
    EXPECT_EQ(library.presetPath("..", "secret"), "");
    // Not a folder, or gone: nothing, and no failure.
    EXPECT_TRUE(library.presets("stray.txt").empty());
    EXPECT_TRUE(library.presets("Missing").empty());
    // A root that does not exist lists no folders and does not fail.
    EXPECT_TRUE(PresetLibrary((temporary.folder / "Nowhere").string()).folders().empty());
}

#ifndef _WIN32
TEST(PresetLibrary, SavesNothingThroughAFolderThatIsALink)
{
    const TemporaryRoot temporary;
    fs::create_directories(temporary.folder / "Outside");
    fs::create_directory_symlink(temporary.folder / "Outside", temporary.root() / "User");
    const PresetLibrary library(temporary.root().string());

    // A User folder that is a link makes save report cannotWrite, and nothing appears in the
    // folder the link points to.
    EXPECT_EQ(library.save("User", "Escaped", PresetData{}), PresetSaveStatus::cannotWrite);
    EXPECT_FALSE(fs::exists(temporary.folder / "Outside" / "Escaped.txt"));
}
#endif

TEST(PresetLibrary, CellTextsAreCutAtACharacterBoundaryAndInvalidBytesReplaced)
{
    // 200 two-byte characters, 400 bytes in all.
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xc3\xa9";
    const std::string cut = PresetLibrary::cellText(accents);
    // 254 bytes keep 127 whole characters; with 255 bytes the last character would be split.
    EXPECT_EQ(cut.size(), 254u);
    EXPECT_EQ(cut, accents.substr(0, 254));
    // The literal is split in two because "\xffb" would otherwise read as a single hex escape. The
    // lone byte and the unfinished two-byte lead at the end each become the same three-byte
    // replacement sequence.
    EXPECT_EQ(PresetLibrary::cellText("a\xff"
                                      "b\xc3"),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
    EXPECT_EQ(PresetLibrary::cellText("Lead"), "Lead");
}

TEST(PresetName, RefusesNamesThatAreNoSingleFileName)
{
    // The NUL name is built with an explicit length of 5, because a C string literal would stop at
    // the NUL. Refused are an empty name, dot names, either path separator, a newline, DEL and 252
    // bytes; 251 bytes is still accepted.
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"),
          std::string("a\\b"), std::string("x\ny"), std::string("nul\0x", 5),
          std::string("del\x7f"), std::string(252, 'n')})
        EXPECT_FALSE(PresetName::problemWith(name).empty()) << name;
    for (const std::string& name : {std::string("My Sound"), std::string("..Dots.."),
                                    std::string("\xc3\xa9t\xc3\xa9"), std::string(251, 'n')})
        EXPECT_TRUE(PresetName::problemWith(name).empty()) << name;
}
