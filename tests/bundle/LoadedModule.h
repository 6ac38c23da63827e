// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The built plug-in library, loaded the way a host loads it: dlopen of the binary inside the
// .vst3 bundle, symbols looked up by name.
class LoadedModule
{
public:
    explicit LoadedModule(const std::string& path = bundleBinaryPath());
    ~LoadedModule();

    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool isLoaded() const { return handle != nullptr; }
    void* libraryHandle() const { return handle; }
    const std::string& loadError() const { return error; }

    template <typename Function> Function function(const char* name) const
    {
        return reinterpret_cast<Function>(lookUp(name));
    }

    static std::string bundleBinaryPath();

private:
    void* lookUp(const char* name) const;

    void* handle = nullptr;
    std::string error;
};
