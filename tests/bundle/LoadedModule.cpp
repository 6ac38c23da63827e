// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/bundle/LoadedModule.h"

#include <dlfcn.h>

LoadedModule::LoadedModule(const std::string& path)
{
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        error = dlerror();
}

LoadedModule::~LoadedModule()
{
    if (handle)
        dlclose(handle);
}

void* LoadedModule::lookUp(const char* name) const
{
    return handle ? dlsym(handle, name) : nullptr;
}

std::string LoadedModule::bundleBinaryPath()
{
    return std::string(MURMEX_BUNDLE_DIR) + "/Contents/x86_64-linux/MurmexDelay.so";
}
