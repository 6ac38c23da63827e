// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the folder of the library file that contains this code.
#include "host/vst3/sdk/PluginModule.h"

#include <windows.h>

#include <filesystem>
#include <vector>

namespace Steinberg
{

std::string PluginModule::libraryFolder()
{
    HMODULE module = nullptr;
    const auto flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&PluginModule::libraryFolder),
                            &module))
        return {};
    // Long paths do not fit MAX_PATH: grow until the name is not truncated.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;)
    {
        const DWORD length =
            GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        if (length < name.size())
            break;
        name.resize(name.size() * 2);
    }
    // UTF-8, as every narrow path in this program, so that any user name survives.
    const std::u8string folder = std::filesystem::path(name.data()).parent_path().u8string();
    return std::string(folder.begin(), folder.end());
}

} // namespace Steinberg
