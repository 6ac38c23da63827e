// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PlugInBundle.h"

#include <filesystem>
#include <system_error>

namespace
{
std::filesystem::path fromUtf8(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string toUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}
} // namespace

std::string PlugInBundle::factoryPresetsFolder()
{
    const std::string library = libraryPath();
    if (!library.empty())
    {
        const std::filesystem::path contents = fromUtf8(library).parent_path().parent_path();
        const std::filesystem::path shipped = contents / "Resources" / "Presets" / "Factory";
        if (isFolder(shipped))
            return toUtf8(shipped);
    }
    const std::string installed = installedFactoryPresetsFolder();
    return !installed.empty() && isFolder(fromUtf8(installed)) ? installed : std::string();
}
