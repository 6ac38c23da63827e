// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: the per-user folders point into a fresh temporary folder for
// the whole run, so that no test writes into the real user's home.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// The editor and the tools write per-user files; keep them out of the real home.
// Windows known folders cannot be redirected this way; the Windows tests run in a throwaway
// wine prefix instead.
#ifndef _WIN32
namespace
{
class TemporaryHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "murmex-delay-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        folder = pattern;
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (folder + "/Documents").c_str(), 1);
    }
    void TearDown() override
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

private:
    std::string folder;
};

[[maybe_unused]] ::testing::Environment* const temporaryHome =
    ::testing::AddGlobalTestEnvironment(new TemporaryHome);
} // namespace
#endif
