// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PlugInBundle.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

std::string PlugInBundle::libraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&PlugInBundle::libraryPath), &info) == 0 ||
        !info.dli_fname)
        return {};
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : resolved.string();
}

// Linux packages link the bundle's presets to wherever they keep them, and a VST2 host's link to
// the library resolves into the bundle.
std::string PlugInBundle::installedFactoryPresetsFolder()
{
    return {};
}
