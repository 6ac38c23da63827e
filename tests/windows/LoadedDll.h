// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

// A DLL loaded with LoadLibraryW for the lifetime of the object, the way a Windows host loads
// a plug-in.
class LoadedDll
{
public:
    explicit LoadedDll(const std::wstring& path);
    ~LoadedDll();

    LoadedDll(const LoadedDll&) = delete;
    LoadedDll& operator=(const LoadedDll&) = delete;

    bool isLoaded() const { return module != nullptr; }
    // The exported function `name` as type Function, or null.
    template <typename Function> Function entry(const char* name) const
    {
        return module ? reinterpret_cast<Function>(
                            reinterpret_cast<void*>(GetProcAddress(module, name)))
                      : nullptr;
    }

    // The built plug-in, found relative to the running test program, or an installed one named
    // by the environment variable MURMEX_TEST_PLUGIN (the packaging tests load what the
    // installer put in place).
    static std::wstring builtPluginPath();

private:
    HMODULE module = nullptr;
};
