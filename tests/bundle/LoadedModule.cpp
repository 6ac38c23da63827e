// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/bundle/LoadedModule.h"

#include <cstdlib>
#include <dlfcn.h>

LoadedModule::LoadedModule(const std::string& path)
{
    // RTLD_NOW resolves every symbol at load time, so an unresolved one makes dlopen fail here and
    // not on a later call; RTLD_LOCAL keeps the library's symbols out of the global namespace.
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

std::string LoadedModule::bundleDirectory()
{
    const char* installed = std::getenv("MURMEX_TEST_BUNDLE");
    // An empty variable counts as unset, and the build-time bundle directory is used.
    return installed && installed[0] ? installed : MURMEX_BUNDLE_DIR;
}

std::string LoadedModule::bundleBinaryPath()
{
    return bundleDirectory() + "/Contents/x86_64-linux/MurmexDelay.so";
}
