// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "userfiles/PresetData.h"

#include <string>

// Writes preset files: "Author:" and "Description:" lines, then one "name:id:value" line per
// parameter sorted by ascending control id, every line ending in CR LF. Values use the
// default stream format (6 significant digits, no trailing zeros).
class PresetWriter
{
public:
    static std::string toText(const PresetData& preset);

    // False when the file cannot be created or written (missing folder, no permission).
    static bool writeFile(const std::string& path, const PresetData& preset);
};
