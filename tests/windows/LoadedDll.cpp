// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/windows/LoadedDll.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

// The handle is null when loading fails, which isLoaded reports and GetLastError explains.
LoadedDll::LoadedDll(const std::wstring& path) : module(LoadLibraryW(path.c_str())) {}

LoadedDll::~LoadedDll()
{
    if (module)
        FreeLibrary(module);
}

std::wstring LoadedDll::builtPluginPath()
{
    // A set but empty variable falls through to the path next to the test program.
    if (const wchar_t* installed = _wgetenv(L"MURMEX_TEST_PLUGIN"); installed && installed[0])
        return installed;
    std::vector<wchar_t> program(32768);
    const DWORD length =
        GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    // A length equal to the buffer size means the path was truncated, so an empty path is returned
    // instead.
    if (length == 0 || length >= program.size())
        return {};
    // LoadLibraryW wants backslashes in a path.
    std::wstring relative = MURMEX_PLUGIN_FROM_TEST_FOLDER;
    std::replace(relative.begin(), relative.end(), L'/', L'\\');
    const std::filesystem::path path =
        std::filesystem::path(program.data()).parent_path() / relative;
    // lexically_normal folds ".." segments without touching the disk.
    return path.lexically_normal().wstring();
}
