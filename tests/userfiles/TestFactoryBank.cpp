// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/FactoryBank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A shipped bank of two presets and a user's presets root beside it.
struct BankFolders
{
    // Removes anything left in the pid-named folder, then builds a shipped bank of two presets
    // with marker "3\n", and a user preset in User, outside Factory.
    BankFolders()
        : folder(fs::temp_directory_path() / ("murmex-bank-" + std::to_string(::getpid())))
    {
        fs::remove_all(folder);
        write(shipped() / "Slapback.txt", "shipped slapback");
        write(shipped() / "Ping-Pong.txt", "shipped ping-pong");
        write(shipped() / ".bank", "3\n");
        write(root() / "User" / "Mine.txt", "my own");
    }
    // Each test or loop pass builds its own BankFolders, and this removes the folder again, so the
    // next one starts from the same empty state.
    ~BankFolders() { fs::remove_all(folder); }

    // The bank ships in bundle/Factory and is installed into Presets/Factory, which lies beside
    // the user's own folders under the same root.
    fs::path shipped() const { return folder / "bundle" / "Factory"; }
    fs::path root() const { return folder / "Presets"; }
    fs::path userFactory() const { return root() / "Factory"; }

    // Creates any missing parent folders first, so a file can be written at any depth.
    static void write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Returns the whole file byte for byte; a file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    bool install() const
    {
        // The root is passed with a trailing "/".
        return FactoryBank::installInto(shipped().string(), root().string() + "/");
    }

    fs::path folder;
};
} // namespace

TEST(FactoryBank, FillsAMissingOrOlderFolderAndLeavesTheUsersOwnFilesAlone)
{
    // The user's Factory folder before the editor opens: missing, from a copy without a marker,
    // or from an older bank; each time with an edited factory preset and a file of the user's.
    for (const std::optional<std::string>& userMarker :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("2\n")})
    {
        const BankFolders folders;
        if (userMarker)
        {
            BankFolders::write(folders.userFactory() / "Slapback.txt", "old slapback");
            BankFolders::write(folders.userFactory() / "My Tweak.txt", "user's tweak");
            // An empty marker stands for a Factory folder that holds presets but no .bank file.
            if (!userMarker->empty())
                BankFolders::write(folders.userFactory() / ".bank", *userMarker);
        }

        EXPECT_TRUE(folders.install());

        // In all three cases the shipped text replaces the edited Slapback, the missing Ping-Pong
        // is added, and the marker afterwards reads 3.
        EXPECT_EQ(BankFolders::read(folders.userFactory() / "Slapback.txt"), "shipped slapback");
        EXPECT_EQ(BankFolders::read(folders.userFactory() / "Ping-Pong.txt"), "shipped ping-pong");
        EXPECT_EQ(FactoryBank::bankNumber(folders.userFactory().string()), 3);
        EXPECT_EQ(BankFolders::read(folders.root() / "User" / "Mine.txt"), "my own");
        if (userMarker)
        {
            // Only checked where the file was written; a user's file that is not in the shipped
            // bank survives the install.
            EXPECT_EQ(BankFolders::read(folders.userFactory() / "My Tweak.txt"), "user's tweak");
        }
    }
}

TEST(FactoryBank, LeavesTheSameOrANewerBankAsTheUserKeptIt)
{
    // Markers 3 and 7 equal or exceed the shipped 3: install still reports success, but copies
    // nothing, so the edit stays and Ping-Pong never appears.
    for (const char* userMarker : {"3\n", "7\n"})
    {
        const BankFolders folders;
        BankFolders::write(folders.userFactory() / "Slapback.txt", "edited by the user");
        BankFolders::write(folders.userFactory() / ".bank", userMarker);

        EXPECT_TRUE(folders.install());

        EXPECT_EQ(BankFolders::read(folders.userFactory() / "Slapback.txt"), "edited by the user");
        EXPECT_FALSE(fs::exists(folders.userFactory() / "Ping-Pong.txt"));
    }
}

TEST(FactoryBank, WithoutAShippedBankOrAPresetsFolderNothingIsWritten)
{
    const BankFolders folders;
    fs::remove(folders.shipped() / ".bank");
    // With no shipped marker the install fails even though the preset files are still there, and
    // an empty shipped path fails too.
    EXPECT_FALSE(folders.install());
    EXPECT_FALSE(FactoryBank::installInto("", folders.root().string()));
    EXPECT_FALSE(fs::exists(folders.userFactory()));

    // The marker is written back so the last call can fail only because of its empty root.
    BankFolders::write(folders.shipped() / ".bank", "3\n");
    EXPECT_FALSE(FactoryBank::installInto(folders.shipped().string(), ""));
}
