// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux module entry points a VST3 host calls right after loading and right before
// unloading the library.
#include "host/vst3/sdk/PluginModule.h"

#define MURMEX_EXPORT extern "C" __attribute__((visibility("default")))

MURMEX_EXPORT bool ModuleEntry(void* sharedLibraryHandle)
{
    return Steinberg::PluginModule::enter(sharedLibraryHandle);
}

MURMEX_EXPORT bool ModuleExit()
{
    return Steinberg::PluginModule::exit();
}
