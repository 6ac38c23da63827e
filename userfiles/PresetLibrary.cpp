// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PresetLibrary.h"

#include "userfiles/PresetName.h"
#include "userfiles/PresetWriter.h"
#include "userfiles/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Gives the entry's file name as UTF-8 bytes in a plain string, the form every name in this class
// uses.
std::string utf8Name(const fs::path& path)
{
    const std::u8string name = path.filename().u8string();
    return {name.begin(), name.end()};
}

// Calls visit(name, status) for each entry of folder, links not followed; stops quietly at
// the first error, so an unreadable folder lists what it could (usually nothing).
template <typename Visit> void forEachEntry(const std::string& folder, Visit visit)
{
    std::error_code error;
    fs::directory_iterator entry(TextFile::nativePath(folder), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error))
        visit(utf8Name(entry->path()), entry->symlink_status(error));
}

// Sorting before trimming means the names that survive the limit are the first in byte order,
// whatever order the directory listed them in.
void keepFirst(std::vector<std::string>& names, size_t limit)
{
    std::ranges::sort(names);
    if (names.size() > limit)
        names.resize(limit);
}

// Length of the valid UTF-8 sequence at text[at], 0 when the bytes there are not one.
size_t sequenceLength(std::string_view text, size_t at)
{
    // An ASCII byte is a whole character. The leads 0x80 to 0xc1, and 0xf5 and above, are rejected
    // outright.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    else
        return 0;
    // A sequence that would run past the end is invalid. A name cut inside a character therefore
    // ends in replacement characters.
    if (at + length > text.size())
        return 0;
    // Every byte after the lead must have the form 10xxxxxx.
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80)
            return 0;
    return length;
}
} // namespace

PresetLibrary::PresetLibrary(std::string root) : rootPath(std::move(root))
{
    // The separator is added once here, so every path below is built as rootPath plus folder. An
    // empty root stays empty and turns off listing, paths and saving.
    if (!rootPath.empty() && rootPath.back() != '/' && rootPath.back() != '\\')
        rootPath += '/';
}

std::vector<std::string> PresetLibrary::folders() const
{
    std::vector<std::string> names;
    if (rootPath.empty())
        return names;
    forEachEntry(rootPath,
                 [&](const std::string& name, const fs::file_status& status)
                 {
                     // symlink_status describes a link itself, so a link to a folder is not a
                     // directory here and is left out.
                     if (status.type() == fs::file_type::directory && isSingleFolderName(name))
                         names.push_back(name);
                 });
    keepFirst(names, kMaxFolders);
    return names;
}

std::vector<std::string> PresetLibrary::presets(std::string_view folder) const
{
    std::vector<std::string> names;
    if (rootPath.empty() || !isSingleFolderName(folder))
        return names;
    forEachEntry(rootPath + std::string(folder),
                 [&](const std::string& name, const fs::file_status&)
                 {
                     // The name is cut at its last dot, so "Warm.txt" lists as "Warm".
                     if (name.find(".txt") != std::string::npos)
                         names.push_back(name.substr(0, name.rfind('.')));
                 });
    keepFirst(names, kMaxPresets);
    return names;
}

std::string PresetLibrary::presetPath(std::string_view folder, std::string_view name) const
{
    // An empty path is how presetExists and save learn that the folder or name was refused.
    if (rootPath.empty() || !isSingleFolderName(folder) || !PresetName::problemWith(name).empty())
        return {};
    return rootPath + std::string(folder) + "/" + PresetName::fileNameOf(name);
}

bool PresetLibrary::presetExists(std::string_view folder, std::string_view name) const
{
    const std::string path = presetPath(folder, name);
    std::error_code error;
    // A failing exists check counts as no preset.
    return !path.empty() && fs::exists(TextFile::nativePath(path), error);
}

PresetSaveStatus PresetLibrary::save(std::string_view folder, std::string_view name,
                                     const PresetData& preset) const
{
    const std::string path = presetPath(folder, name);
    if (path.empty())
        return PresetSaveStatus::refusedName;
    const auto folderPath = TextFile::nativePath(rootPath + std::string(folder));
    std::error_code ignored;
    // Only "User" is created on demand. Any other missing folder makes the write below fail.
    if (folder == kUserFolder)
        fs::create_directories(folderPath, ignored);
    // A folder that is a link could lead out of the presets root; presets stay inside it.
    if (fs::is_symlink(folderPath, ignored))
        return PresetSaveStatus::cannotWrite;
    return PresetWriter::writeFile(path, preset) ? PresetSaveStatus::saved
                                                 : PresetSaveStatus::cannotWrite;
}

std::string PresetLibrary::cellText(std::string_view name)
{
    // The Unicode replacement character in UTF-8, three bytes long.
    constexpr std::string_view replacement = "\xef\xbf\xbd";
    std::string text;
    for (size_t at = 0; at < name.size();)
    {
        const size_t length = sequenceLength(name, at);
        const std::string_view piece = length ? name.substr(at, length) : replacement;
        // Stops before a piece would cross the limit, so the cut never splits a character.
        // Example: 254 kept bytes followed by a two-byte character leave 254 bytes.
        if (text.size() + piece.size() > kMaxCellBytes)
            break;
        text += piece;
        // An invalid byte uses up one input byte but adds three. A name of 100 invalid bytes
        // therefore stops after 85 replacements, which is 255 bytes.
        at += length ? length : 1;
    }
    return text;
}

bool PresetLibrary::isSingleFolderName(std::string_view folder)
{
    // These checks keep a folder name to one path component: not empty, not "." or "..", no
    // separator of either kind, and no embedded NUL.
    return !folder.empty() && folder != "." && folder != ".." &&
           folder.find_first_of("/\\") == std::string_view::npos &&
           folder.find('\0') == std::string_view::npos;
}
