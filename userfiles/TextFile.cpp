// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/TextFile.h"

#include <fstream>

std::filesystem::path TextFile::nativePath(const std::string& utf8Path)
{
    return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

bool TextFile::write(const std::string& path, std::string_view text)
{
    std::ofstream file(nativePath(path), std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return static_cast<bool>(file);
}
