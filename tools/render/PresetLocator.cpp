// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/PresetLocator.h"

#include "userfiles/TextFile.h"

#include <filesystem>
#include <system_error>

namespace
{
// The extension is compared case-sensitively, so "Warm" and "Warm.txt" both become "Warm.txt", but
// "Warm.TXT" becomes "Warm.TXT.txt".
constexpr std::string_view kPresetExtension = ".txt";

// A missing path or any filesystem error sets the error code and gives false instead of throwing,
// so a failed check only means "not a file here".
bool isRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(TextFile::nativePath(path), error);
}

// Only a non-empty name with no separator of either kind, and not "." or "..", is looked up in the
// preset folders.
bool isBareName(const std::string& argument)
{
    return !argument.empty() && argument.find('/') == std::string::npos &&
           argument.find('\\') == std::string::npos && argument != "." && argument != "..";
}
} // namespace

PresetLocator::PresetLocator(std::string root, std::string bundledFolder)
    : presetsRoot(std::move(root)), bundledFactoryFolder(std::move(bundledFolder))
{
}

std::vector<std::string> PresetLocator::candidatesFor(const std::string& name) const
{
    const std::string fileName =
        name.ends_with(kPresetExtension) ? name : name + std::string(kPresetExtension);
    std::vector<std::string> candidates;
    // presetsRoot already ends with a separator, so the folder names are appended directly; an
    // empty root leaves out both user folders.
    if (!presetsRoot.empty())
    {
        candidates.push_back(presetsRoot + "User/" + fileName);
        candidates.push_back(presetsRoot + "Factory/" + fileName);
    }
    if (!bundledFactoryFolder.empty())
        candidates.push_back(bundledFactoryFolder + "/" + fileName);
    return candidates;
}

std::string PresetLocator::locate(const std::string& argument) const
{
    // An existing file wins, even a bare name in the working folder; a path with separators that
    // does not exist is returned unchanged and never searched.
    if (isRegularFile(argument) || !isBareName(argument))
        return argument;
    for (const std::string& candidate : candidatesFor(argument))
        if (isRegularFile(candidate))
            return candidate;
    return argument;
}
