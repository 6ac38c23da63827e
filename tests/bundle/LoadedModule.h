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

    // The bundle under test: the build's own, or an installed one named by the environment
    // variable MURMEX_TEST_BUNDLE (the packaging tests load what a package installed).
    static std::string bundleDirectory();
    static std::string bundleBinaryPath();

private:
    void* lookUp(const char* name) const;

    void* handle = nullptr;
    std::string error;
};
