// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user folders, computed from a temporary home and XDG variables on real folders, and
// the plug-in object, which leaves that home alone.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/StereoDelayPlugIn.h"
#include "core/UserFolders.h"

namespace
{
namespace fs = std::filesystem;

// Sets or clears one environment variable for the lifetime of the object.
class ScopedVariable
{
public:
    // Saves any current value first so the destructor can restore it; a null value unsets the
    // variable. Several objects for one name restore correctly because locals are destroyed in
    // reverse order of creation.
    ScopedVariable(const char* name, const char* value) : variableName(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts the saved value back, or removes the variable if it did not exist at construction.
    ~ScopedVariable()
    {
        if (previous)
            setenv(variableName.c_str(), previous->c_str(), 1);
        else
            unsetenv(variableName.c_str());
    }

private:
    std::string variableName;
    // Empty when the variable was unset at construction.
    std::optional<std::string> previous;
};

class UserFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable string. The
        // folder it creates serves as the fake home and is removed with its contents in TearDown.
        std::string pattern = (fs::temp_directory_path() / "murmex-home-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
    }
    void TearDown() override { fs::remove_all(home); }

    fs::path home;
};

TEST_F(UserFoldersTest, PrefsFileLivesInTheConfigFolderWhichIsNotCreatedHere)
{
    ScopedVariable homeVariable("HOME", home.c_str());
    // With XDG_CONFIG_HOME cleared, the path falls back to .config under HOME.
    ScopedVariable configVariable("XDG_CONFIG_HOME", nullptr);
    const std::string path = UserFolders::prefsFilePath();
    EXPECT_EQ(path, (home / ".config/ZarnikDale/MurmexDelay/Prefs.User.txt").string());
    // prefsFilePath only computes the path, so the fake home must still be empty.
    EXPECT_TRUE(fs::is_empty(home)) << "the preferences' writer makes the folders";
}

TEST_F(UserFoldersTest, ConfigHomeVariableWinsAndRelativeValuesAreIgnored)
{
    ScopedVariable homeVariable("HOME", home.c_str());
    {
        // An absolute XDG_CONFIG_HOME replaces .config under HOME. The inner scope restores the
        // unset state before the relative value is tried.
        ScopedVariable configVariable("XDG_CONFIG_HOME", (home / "settings").c_str());
        EXPECT_EQ(UserFolders::prefsFilePath(),
                  (home / "settings/ZarnikDale/MurmexDelay/Prefs.User.txt").string());
    }
    // A relative value is ignored, and the default under HOME comes back.
    ScopedVariable relativeConfig("XDG_CONFIG_HOME", "relative/settings");
    EXPECT_EQ(UserFolders::prefsFilePath(),
              (home / ".config/ZarnikDale/MurmexDelay/Prefs.User.txt").string());
}

TEST_F(UserFoldersTest, WithoutAnyHomeBothPathsStayEmpty)
{
    // With HOME and both XDG variables unset, both functions return an empty string.
    ScopedVariable homeVariable("HOME", nullptr);
    ScopedVariable configVariable("XDG_CONFIG_HOME", nullptr);
    ScopedVariable documentsVariable("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(UserFolders::prefsFilePath(), "");
    EXPECT_EQ(UserFolders::presetsFolderPath(), "");
}

TEST_F(UserFoldersTest, PresetFolderFollowsTheDocumentsFolderInOrderOfPrecedence)
{
    ScopedVariable homeVariable("HOME", home.c_str());
    ScopedVariable configVariable("XDG_CONFIG_HOME", nullptr);
    ScopedVariable documentsVariable("XDG_DOCUMENTS_DIR", nullptr);
    const std::string suffix = "/ZarnikDale/MurmexDelay/Presets/";

    // With no user-dirs.dirs file and no variable, the documents folder defaults to Documents
    // under HOME.
    EXPECT_EQ(UserFolders::presetsFolderPath(), (home / "Documents").string() + suffix);

    fs::create_directories(home / ".config");
    // A user-dirs.dirs file in the config folder names the documents folder. $HOME in it expands
    // to the fake home, and the comment line and the desktop entry must not get in the way.
    std::ofstream(home / ".config/user-dirs.dirs")
        << "# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
        << "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n";
    EXPECT_EQ(UserFolders::presetsFolderPath(), (home / "Papiere").string() + suffix);

    // An explicit XDG_DOCUMENTS_DIR takes precedence over the file, and a path containing a space
    // is kept as it is.
    ScopedVariable explicitDocuments("XDG_DOCUMENTS_DIR", "/srv/shared docs");
    EXPECT_EQ(UserFolders::presetsFolderPath(), "/srv/shared docs" + suffix);
    EXPECT_FALSE(fs::exists(home / "Papiere")) << "the preset folder is not created";
}

TEST_F(UserFoldersTest, UserDirsFileIsReadFromTheConfigHomeVariable)
{
    ScopedVariable homeVariable("HOME", home.c_str());
    ScopedVariable documentsVariable("XDG_DOCUMENTS_DIR", nullptr);
    // With XDG_CONFIG_HOME set, user-dirs.dirs is read from that folder, and an absolute path in
    // it is used without any $HOME expansion.
    ScopedVariable configVariable("XDG_CONFIG_HOME", (home / "cfg").c_str());
    fs::create_directories(home / "cfg");
    std::ofstream(home / "cfg/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/data/docs\"\n";
    EXPECT_EQ(UserFolders::presetsFolderPath(), "/data/docs/ZarnikDale/MurmexDelay/Presets/");
}
// The settings and preset folders are the editor's; a host that only processes audio must not
// find them made in the user's home.
TEST_F(UserFoldersTest, ThePlugInObjectLeavesTheHomeUntouched)
{
    ScopedVariable homeVariable("HOME", home.c_str());
    ScopedVariable configVariable("XDG_CONFIG_HOME", nullptr);
    ScopedVariable documentsVariable("XDG_DOCUMENTS_DIR", nullptr);
    // Only a sample rate and prepareToProcess are needed to run the processing setup; afterwards
    // the home must still be empty.
    StereoDelayPlugIn plugIn;
    plugIn.sampleRate = 48000;
    ASSERT_TRUE(plugIn.prepareToProcess());
    EXPECT_TRUE(fs::is_empty(home));
}
} // namespace
