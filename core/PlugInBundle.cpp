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
        // A VST3 bundle keeps its files in Contents/Resources, above the platform's folder of
        // libraries; an LV2 bundle keeps them beside its libraries.
        const std::filesystem::path folder = fromUtf8(library).parent_path();
        for (const std::filesystem::path& shipped :
             {folder.parent_path() / "Resources" / "Presets" / "Factory",
              folder / "Presets" / "Factory"})
            if (isFolder(shipped))
                return toUtf8(shipped);
    }
    const std::string installed = installedFactoryPresetsFolder();
    return !installed.empty() && isFolder(fromUtf8(installed)) ? installed : std::string();
}
