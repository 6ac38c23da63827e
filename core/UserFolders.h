// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The per-user places of the plug-in's own files. Each platform supplies one implementation
// file; an empty result means the platform could not name the folder.
class UserFolders
{
public:
    // Full path of "Prefs.User.txt" in the user's settings folder; nothing is created here
    // (the file's writer makes its folders).
    static std::string prefsFilePath();
    // The user's preset folder with a trailing separator; not created here.
    static std::string presetsFolderPath();
};
