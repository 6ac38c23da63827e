// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: settings under the roaming application-data folder, presets under the documents
// folder. Paths are returned as UTF-8 rather than in the system code page, which cannot spell
// every user name; whoever opens a file converts back to a wide path (std::filesystem::path
// from a char8_t string does that).
#include "core/UserFolders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <string_view>

namespace
{
constexpr std::wstring_view kVendorFolder = L"ZarnikDale";
constexpr std::wstring_view kProductFolder = L"MurmexDelay";

// The known folder's path, or an empty one when the shell cannot name it.
std::wstring knownFolder(const KNOWNFOLDERID& id)
{
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &path);
    std::wstring folder = SUCCEEDED(result) && path ? std::wstring(path) : std::wstring();
    // The shell allocates the buffer even when the query fails.
    CoTaskMemFree(path);
    return folder;
}

std::string toUtf8(const std::wstring& path)
{
    const std::u8string text = std::filesystem::path(path).u8string();
    return std::string(text.begin(), text.end());
}
} // namespace

std::string UserFolders::prefsFilePath()
{
    std::wstring folder = knownFolder(FOLDERID_RoamingAppData);
    if (folder.empty())
        return {};
    folder.append(L"\\").append(kVendorFolder).append(L"\\").append(kProductFolder);
    return toUtf8(folder + L"\\Prefs.User.txt");
}

std::string UserFolders::presetsFolderPath()
{
    std::wstring folder = knownFolder(FOLDERID_Documents);
    if (folder.empty())
        return {};
    folder.append(L"\\").append(kVendorFolder).append(L"\\").append(kProductFolder);
    return toUtf8(folder + L"\\Presets\\");
}
