// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows per-user folders, and file names outside the system code page carried as UTF-8
// from the folder query to the file on disk.
#include "core/UserFolders.h"
#include "userfiles/PreferencesFile.h"
#include "userfiles/PresetReader.h"
#include "userfiles/TextFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string environmentUtf8(const wchar_t* name)
{
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    if (length == 0 || length >= 32768)
        return {};
    return utf8Of(fs::path(value));
}

TEST(WindowsUserFoldersTest, PrefsFileLivesInRoamingAppData)
{
    const std::string appData = environmentUtf8(L"APPDATA");
    ASSERT_FALSE(appData.empty());
    const std::string path = UserFolders::prefsFilePath();
    EXPECT_EQ(path, appData + "\\ZarnikDale\\MurmexDelay\\Prefs.User.txt");
    EXPECT_TRUE(path.ends_with("\\AppData\\Roaming\\ZarnikDale\\MurmexDelay\\Prefs.User.txt"))
        << path;
}

TEST(WindowsUserFoldersTest, PresetsFolderIsUnderDocumentsWithATrailingBackslash)
{
    const std::string profile = environmentUtf8(L"USERPROFILE");
    ASSERT_FALSE(profile.empty());
    const std::string folder = UserFolders::presetsFolderPath();
    EXPECT_EQ(folder, profile + "\\Documents\\ZarnikDale\\MurmexDelay\\Presets\\");
}

// A folder name no single-byte code page holds: written through the UTF-8 path, the file must
// appear under exactly that wide name, and the readers must find it again.
TEST(WindowsUserFoldersTest, FileNamesOutsideTheCodePageSurviveAsUtf8)
{
    const fs::path folder = fs::temp_directory_path() / L"murmex-\u03A9\u65E5\u672C-\u00FC";
    fs::create_directories(folder);
    const fs::path file = folder / L"Prefs.User.txt";
    const std::string path = utf8Of(file);

    const std::string text = "written through a UTF-8 path\r\n";
    ASSERT_TRUE(TextFile::write(path, text));
    std::ifstream wide(file, std::ios::binary);
    ASSERT_TRUE(wide.is_open()) << "no file under the wide name";
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(wide), {}), text);
    wide.close();
    EXPECT_NE(PresetReader::readFile(path).status, PresetReadStatus::cannotOpen);
    // The preferences' writer makes a missing settings folder under its wide name too.
    const fs::path nested = folder / L"\u03A9-settings" / L"Prefs.User.txt";
    ASSERT_TRUE(PreferencesFile::writeFile(utf8Of(nested), EditorPreferences{}));
    EXPECT_TRUE(fs::is_regular_file(nested));
    fs::remove_all(folder);
}

} // namespace
