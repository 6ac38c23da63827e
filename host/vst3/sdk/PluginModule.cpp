// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/PluginModule.h"

#include "host/vst3/sdk/CPluginFactory.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <mutex>

namespace Steinberg
{

namespace
{

std::mutex moduleMutex;
// entries counts enter calls not yet matched by exit; handle keeps the value from the first enter
// only.
int entries = 0;
void* handle = nullptr;

} // namespace

bool PluginModule::enter(void* libraryHandle)
{
    std::lock_guard lock(moduleMutex);
    // Later enters bump the count but do not replace the recorded handle.
    if (entries++ == 0)
        handle = libraryHandle;
    return true;
}

bool PluginModule::exit()
{
    {
        std::lock_guard lock(moduleMutex);
        // An exit without a matching enter fails instead of driving the count negative.
        if (entries == 0)
            return false;
        if (--entries > 0)
            return true;
        // The lock is dropped before releaseShared, which takes its own mutex and may destroy the
        // factory.
        handle = nullptr;
    }
    CPluginFactory::releaseShared();
    return true;
}

int PluginModule::entryCount()
{
    std::lock_guard lock(moduleMutex);
    return entries;
}

void* PluginModule::libraryHandle()
{
    std::lock_guard lock(moduleMutex);
    return handle;
}

// Windows finds its library file differently (PluginModuleWindows.cpp).
#ifndef _WIN32
std::string PluginModule::libraryFolder()
{
    Dl_info info{};
    // dladdr on a function of this library reports the file holding it, not the main program. A
    // name with no slash gives an empty folder.
    if (dladdr(reinterpret_cast<void*>(&PluginModule::libraryFolder), &info) == 0 ||
        !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
#endif

} // namespace Steinberg
