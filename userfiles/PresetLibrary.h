// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "userfiles/PresetData.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class PresetSaveStatus
{
    saved,
    refusedName,
    cannotWrite,
};

// The preset folders under one presets root: each immediate, real sub-folder of the root is a
// preset folder, and a preset named N in folder F is the file root/F/N.txt. Folder names are
// only ever used as one path component under the root, so nothing here reaches outside it.
class PresetLibrary
{
public:
    static constexpr size_t kMaxFolders = 50;
    static constexpr size_t kMaxPresets = 45;
    // Bytes a list cell shows of a name.
    static constexpr size_t kMaxCellBytes = 255;
    static constexpr std::string_view kUserFolder = "User";

    // root: the presets root folder, with or without a trailing separator.
    explicit PresetLibrary(std::string root);

    const std::string& root() const { return rootPath; }
    // The folders of the root in name order, at most kMaxFolders; links and anything that is
    // not a folder are left out, and a root that cannot be listed gives none.
    std::vector<std::string> folders() const;
    // The presets of one folder in name order, at most kMaxPresets: each entry whose name
    // contains ".txt", named up to its last ".". An unreadable folder gives none.
    std::vector<std::string> presets(std::string_view folder) const;
    // root/folder/name.txt; empty when the folder or the name is not a single usable part.
    std::string presetPath(std::string_view folder, std::string_view name) const;
    bool presetExists(std::string_view folder, std::string_view name) const;
    // Writes the preset through a temporary file renamed over the old one, so a failed save
    // leaves the old preset whole. The root and its "User" folder are created when saving into
    // "User"; any other missing folder is a failure.
    PresetSaveStatus save(std::string_view folder, std::string_view name,
                          const PresetData& preset) const;

    // A name as a list cell shows it: invalid UTF-8 bytes replaced, cut to kMaxCellBytes at a
    // character boundary.
    static std::string cellText(std::string_view name);
    static bool isSingleFolderName(std::string_view folder);

private:
    std::string rootPath;
};
