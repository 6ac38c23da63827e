// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tools/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the XXXXXX in the buffer with unique characters and creates the folder; if
    // it fails, root stays empty and file() returns the bare name.
    std::string pattern = (std::filesystem::temp_directory_path() / "murmex-tools-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        root = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // Errors are collected rather than thrown while removing, and nothing is removed when creation
    // failed.
    std::error_code ignored;
    if (!root.empty())
        std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> TemporaryFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    // A directory iterator's order is unspecified, so the names are sorted to give tests a stable
    // list.
    std::sort(names.begin(), names.end());
    return names;
}
