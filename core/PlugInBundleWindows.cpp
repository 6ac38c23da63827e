// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PlugInBundle.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <vector>

namespace
{
std::string toUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
} // namespace

std::string PlugInBundle::libraryPath()
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&PlugInBundle::libraryPath), &module))
        return {};
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return {};
    return toUtf8(std::filesystem::path(std::wstring(path.data(), length)));
}

// The installer puts the VST2 library into a folder of the user's choice, outside the bundle;
// the bundle itself always goes into the common VST3 folder.
std::string PlugInBundle::installedFactoryPresetsFolder()
{
    PWSTR common = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_ProgramFilesCommon, 0, nullptr, &common);
    std::filesystem::path folder = SUCCEEDED(result) && common ? common : L"";
    CoTaskMemFree(common);
    if (folder.empty())
        return {};
    folder /= L"VST3\\MurmexDelay.vst3\\Contents\\Resources\\Presets\\Factory";
    return toUtf8(folder);
}
