// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TextFile
{
public:
    // Paths are carried as UTF-8; this is the path to open them with. On Windows a narrow
    // path would be read in the system code page, which cannot spell every user name.
    static std::filesystem::path nativePath(const std::string& utf8Path);
    // Replaces the file with the text, byte for byte (line ends included), by writing a
    // temporary file in the same folder and renaming it over the old one. False when the
    // text cannot be fully written; the old file is then untouched.
    static bool write(const std::string& path, std::string_view text);
};
