// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

class TextFile
{
public:
    // Creates or truncates the file and writes the text byte for byte (line ends included).
    // False when the file cannot be created or fully written.
    static bool write(const std::string& path, std::string_view text);
};
