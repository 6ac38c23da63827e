// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: settings under the XDG configuration folder, presets under the XDG documents folder.
#include "core/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace
{
constexpr std::string_view kVendorFolder = "ZarnikDale";
constexpr std::string_view kProductFolder = "MurmexDelay";

// Relative values are invalid in the XDG variables and are treated as unset.
std::string absoluteEnvironmentPath(const char* variable)
{
    // Unset (null) and relative values, the empty string included, both come back empty.
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/')
        return {};
    return value;
}

std::string homeFolder()
{
    return absoluteEnvironmentPath("HOME");
}

std::string configHome()
{
    // Without an absolute XDG_CONFIG_HOME, falls back to $HOME/.config; stays empty when HOME is
    // also unusable.
    std::string folder = absoluteEnvironmentPath("XDG_CONFIG_HOME");
    if (folder.empty() && !homeFolder().empty())
        folder = homeFolder() + "/.config";
    return folder;
}

// user-dirs.dirs lines look like XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string documentsFolderFromUserDirs()
{
    const std::string config = configHome();
    if (config.empty())
        return {};
    // A missing or unreadable file makes the first getline fail, so the loop never runs and the
    // result is empty.
    std::ifstream file(config + "/user-dirs.dirs");
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    constexpr std::string_view homePrefix = "$HOME";
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.starts_with(key))
            continue;
        // Only the first XDG_DOCUMENTS_DIR line counts: every path below returns, even with an
        // empty result.
        std::string_view value = std::string_view(line).substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A quoted "$HOME/Documents" becomes $HOME/Documents here and then /home/u/Documents when
        // HOME is /home/u.
        if (value.starts_with(homePrefix))
        {
            const std::string home = homeFolder();
            return home.empty() ? std::string{}
                                : home + std::string(value.substr(homePrefix.size()));
        }
        // Any other relative value is rejected.
        return value.starts_with('/') ? std::string(value) : std::string{};
    }
    return {};
}

std::string documentsFolder()
{
    // Order of preference: the environment variable, then user-dirs.dirs, then $HOME/Documents.
    std::string folder = absoluteEnvironmentPath("XDG_DOCUMENTS_DIR");
    if (folder.empty())
        folder = documentsFolderFromUserDirs();
    if (folder.empty() && !homeFolder().empty())
        folder = homeFolder() + "/Documents";
    return folder;
}
} // namespace

std::string UserFolders::prefsFilePath()
{
    const std::string config = configHome();
    if (config.empty())
        return {};
    // With config /home/u/.config this gives
    // /home/u/.config/ZarnikDale/MurmexDelay/Prefs.User.txt.
    return (std::filesystem::path(config) / kVendorFolder / kProductFolder / "Prefs.User.txt")
        .string();
}

std::string UserFolders::presetsFolderPath()
{
    const std::string documents = documentsFolder();
    if (documents.empty())
        return {};
    // Built by string concatenation so the trailing separator promised in the header survives.
    return documents + "/" + std::string(kVendorFolder) + "/" + std::string(kProductFolder) +
           "/Presets/";
}
