// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "userfiles/EditorPreferences.h"

#include <istream>
#include <string>

enum class PreferencesReadStatus
{
    ok,
    cannotOpen,
    // Fewer than five values: the file is to be rewritten and nothing applied.
    incomplete,
};

struct PreferencesReadResult
{
    PreferencesReadStatus status = PreferencesReadStatus::ok;
    // Only meaningful with status ok; every option limited to its range.
    EditorPreferences preferences;
    // False when the file's colour scheme lies outside 0..11: the current scheme then stays.
    bool colorSchemeValid = true;
};

// The preferences file: one "key:value" line per option, the value of line i belonging to
// option i whatever the key says. Written with the keys 0 to 4 and CR LF line ends.
class PreferencesFile
{
public:
    static PreferencesReadResult read(std::istream& in);
    static PreferencesReadResult readFile(const std::string& path);

    static std::string toText(const EditorPreferences& preferences);
    // Replaces the file whole, making its folders first; false when it could not, the old
    // file then left as it was.
    static bool writeFile(const std::string& path, const EditorPreferences& preferences);
};
