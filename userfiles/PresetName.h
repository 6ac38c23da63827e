// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A preset name typed by the user becomes the file name name + ".txt" in one preset folder.
// Names that would leave that folder, or that no file system accepts, are refused.
class PresetName
{
public:
    // Longest file name, in bytes, the file systems we run on accept.
    static constexpr size_t kMaxFileNameBytes = 255;

    // Empty for a usable name; otherwise the sentence telling the user why it is refused.
    static std::string problemWith(std::string_view name);
    static std::string fileNameOf(std::string_view name);
};
