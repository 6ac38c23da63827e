// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/ClapPluginLoader.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <dlfcn.h>
#endif

namespace
{
#ifdef _WIN32
// Loads through the wide-character loader, using std::filesystem::path to give the path its wide
// form.
void* openLibrary(const std::string& path)
{
    return LoadLibraryW(std::filesystem::path(path).wstring().c_str());
}

std::string lastLibraryError()
{
    // Only the numeric code from GetLastError goes into the message, not its system text.
    return "error " + std::to_string(GetLastError());
}

void* librarySymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}
#else
void* openLibrary(const std::string& path)
{
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved symbols fails here
    // rather than on a later call; RTLD_LOCAL keeps its symbols out of the resolution of libraries
    // loaded afterwards.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

std::string lastLibraryError()
{
    const char* message = dlerror();
    // dlerror returns null when no error is pending, hence the fallback text.
    return message ? message : "unknown error";
}

void* librarySymbol(void* library, const char* name)
{
    return dlsym(library, name);
}

void closeLibrary(void* library)
{
    dlclose(library);
}
#endif
} // namespace

ClapPluginLoader::ClapPluginLoader(const std::string& path) : libraryPath(path)
{
    // open stops at the first step that fails, so every member after that step stays null and the
    // destructor releases only what was set up.
    open(path);
}

void ClapPluginLoader::open(const std::string& path)
{
    library = openLibrary(path);
    if (!library)
    {
        failure = "cannot load \"" + path + "\": " + lastLibraryError();
        return;
    }
    // clap_entry is the entry structure itself, not a function, so the symbol's address is cast
    // straight to it.
    entryPoint = static_cast<const clap_plugin_entry_t*>(librarySymbol(library, "clap_entry"));
    if (!entryPoint || !entryPoint->init(path.c_str()))
    {
        // An entry whose init failed must not be deinitialised.
        entryPoint = nullptr;
        failure = "\"" + path + "\" has no usable clap_entry";
        return;
    }
    // Only the plug-in factory is requested; a null result leaves the loader with an entry but
    // nothing to create.
    pluginFactory =
        static_cast<const clap_plugin_factory_t*>(entryPoint->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!pluginFactory)
        failure = "\"" + path + "\" offers no plug-in factory";
}

const clap_plugin_t* ClapPluginLoader::createPlugin(const clap_host_t& host)
{
    // Only the factory's first descriptor is used; a null factory, after a failed open, or an
    // empty one yields no descriptor and so no plug-in.
    const clap_plugin_descriptor_t* descriptor =
        pluginFactory && pluginFactory->get_plugin_count(pluginFactory) > 0
            ? pluginFactory->get_plugin_descriptor(pluginFactory, 0)
            : nullptr;
    instance =
        descriptor ? pluginFactory->create_plugin(pluginFactory, &host, descriptor->id) : nullptr;
    // A plug-in whose init fails is destroyed at once, so the destructor only ever sees an
    // initialised instance.
    if (instance && !instance->init(instance))
    {
        instance->destroy(instance);
        instance = nullptr;
    }
    // A message already left by open is kept, since it names the earlier cause.
    if (!instance && failure.empty())
        failure = "the plug-in in \"" + libraryPath + "\" could not be created";
    return instance;
}

ClapPluginLoader::~ClapPluginLoader()
{
    // Teardown runs in the reverse order of setup, plug-in then entry then library, because the
    // plug-in and entry code live inside the library being closed.
    if (instance)
        instance->destroy(instance);
    if (entryPoint)
        entryPoint->deinit();
    if (library)
        closeLibrary(library);
}
