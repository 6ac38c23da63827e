// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/Vst3Bundle.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

using namespace Steinberg;

namespace
{
using EntryFunction = bool (*)(void*);
using ExitFunction = bool (*)();
using FactoryFunction = IPluginFactory*(PLUGIN_API*)();

constexpr char kLinuxBinaryFolder[] = "Contents/x86_64-linux";
} // namespace

Vst3Bundle::~Vst3Bundle()
{
    close();
}

std::string Vst3Bundle::binaryPathOf(const std::string& bundlePath)
{
    std::filesystem::path path(bundlePath);
    if (path.filename().empty())
        path = path.parent_path(); // "X.vst3/" names the same bundle as "X.vst3"
    // Only the extension decides: "effect.so" is returned unchanged.
    if (path.extension() != ".vst3")
        return bundlePath;
    // "Echo.vst3" becomes "Echo.vst3/Contents/x86_64-linux/Echo.so".
    return (path / kLinuxBinaryFolder / path.stem()).string() + ".so";
}

bool Vst3Bundle::open(const std::string& bundlePath, std::string& error)
{
    // Opening again first closes any library already held, so one object never holds two.
    close();
    const std::string binary = binaryPathOf(bundlePath);
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than during
    // a render. RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
    library = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        const char* reason = dlerror();
        error =
            "cannot load the plug-in \"" + binary + "\": " + (reason ? reason : "unknown error");
        return false;
    }
    const auto entry = reinterpret_cast<EntryFunction>(dlsym(library, "ModuleEntry"));
    const auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(library, "GetPluginFactory"));
    if (!entry || !getFactory)
    {
        error =
            "\"" + binary + "\" is not a VST3 plug-in (ModuleEntry or GetPluginFactory missing)";
        close();
        return false;
    }
    // entered is recorded before the factory is asked for. This way close calls ModuleExit exactly
    // when ModuleEntry succeeded, even if no factory follows.
    entered = entry(library);
    pluginFactory = entered ? getFactory() : nullptr;
    if (!pluginFactory)
    {
        error = "\"" + binary + "\" refused to start or gave no plug-in factory";
        close();
        return false;
    }
    return true;
}

void Vst3Bundle::close()
{
    // Teardown runs in the reverse order of open: the factory is released, then ModuleExit runs,
    // then the library is unloaded. Calling close on an already closed object does nothing.
    if (pluginFactory)
        pluginFactory->release();
    pluginFactory = nullptr;
    if (entered)
    {
        if (const auto exit = reinterpret_cast<ExitFunction>(dlsym(library, "ModuleExit")))
            exit();
    }
    entered = false;
    if (library)
        dlclose(library);
    library = nullptr;
}

bool Vst3Bundle::findEffectClass(TUID classId, std::string& error) const
{
    // Without a factory the loop is skipped and the error is reported. Classes are scanned in
    // factory order, and any class whose info cannot be read is passed over.
    const int32 count = pluginFactory ? pluginFactory->countClasses() : 0;
    for (int32 index = 0; index < count; ++index)
    {
        PClassInfo info{};
        if (pluginFactory->getClassInfo(index, &info) == kResultOk &&
            std::strcmp(info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy(classId, info.cid, sizeof(TUID));
            return true;
        }
    }
    error = "the plug-in offers no audio effect class";
    return false;
}
