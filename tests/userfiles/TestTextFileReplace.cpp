// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PreferencesFile.h"
#include "userfiles/TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Reads the file's bytes unchanged; a missing file yields an empty string.
std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Lowers this process's file-size limit for one scope, as a nearly full disk would: writes
// past the limit fail (also for root, whom read-only folders do not stop).
class FileSizeLimit
{
public:
    // Keeps the current limit and the old SIGXFSZ handler. SIGXFSZ is ignored because by default
    // it ends the process, while an ignored signal makes the oversized write simply fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the saved limit and handler, so the lowered limit never reaches later tests.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

class TextFileReplace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("murmex-textfile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Counts the entries in the folder, including any temporary file left behind by a write.
    size_t filesInFolder() const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                 std::filesystem::directory_iterator()));
    }

    std::filesystem::path folder;
};
} // namespace

TEST_F(TextFileReplace, AFailedWriteLeavesTheOldFileWholeAndNoLitter)
{
    const std::filesystem::path path = folder / "Prefs.User.txt";
    ASSERT_TRUE(TextFile::write(path.string(), "0:1\r\n1:1\r\n2:0\r\n3:2\r\n4:7\r\n"));
    {
        // An 8-byte limit lets the 4096-byte write fail partway through, after the old file
        // already exists.
        const FileSizeLimit nearlyFullDisk(8);
        EXPECT_FALSE(TextFile::write(path.string(), std::string(4096, 'x')));
    }
    EXPECT_EQ(contentsOf(path), "0:1\r\n1:1\r\n2:0\r\n3:2\r\n4:7\r\n");
    // The preferences file alone remains; the failed write's temporary file was removed.
    EXPECT_EQ(filesInFolder(), 1u) << "the temporary file is removed";
}

TEST_F(TextFileReplace, ReplacesAnExistingFileAndFailsIntoAMissingFolder)
{
    const std::filesystem::path path = folder / "Preset.txt";
    ASSERT_TRUE(TextFile::write(path.string(), "old text, longer than the new"));
    // The shorter text replaces the whole old file, with no tail of the longer old text left after
    // it.
    ASSERT_TRUE(TextFile::write(path.string(), "new"));
    EXPECT_EQ(contentsOf(path), "new");
    // A missing folder is not created here: the write fails and the folder still holds only
    // Preset.txt.
    EXPECT_FALSE(TextFile::write((folder / "gone" / "Preset.txt").string(), "x"));
    EXPECT_EQ(filesInFolder(), 1u);
}
