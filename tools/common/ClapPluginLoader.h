// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clap/clap.h"

#include <string>

// A built .clap opened the way a CLAP host opens it: the library is loaded, clap_entry started
// and the plug-in factory fetched; the factory's first plug-in is then created for a host and
// initialised. The destructor destroys the plug-in, stops the entry and closes the library;
// whoever activated the plug-in deactivates it first.
class ClapPluginLoader
{
public:
    // On failure error() says why, and what could not be opened is null.
    explicit ClapPluginLoader(const std::string& path);
    // Called once. Null, with error() set, when the factory has no plug-in or it fails to start.
    const clap_plugin_t* createPlugin(const clap_host_t& host);
    ~ClapPluginLoader();
    ClapPluginLoader(const ClapPluginLoader&) = delete;
    ClapPluginLoader& operator=(const ClapPluginLoader&) = delete;

    const clap_plugin_entry_t* entry() const { return entryPoint; }
    const clap_plugin_factory_t* factory() const { return pluginFactory; }
    const clap_plugin_t* plugin() const { return instance; }
    const std::string& error() const { return failure; }

private:
    void open(const std::string& path);

    std::string libraryPath;
    void* library = nullptr;
    const clap_plugin_entry_t* entryPoint = nullptr;
    const clap_plugin_factory_t* pluginFactory = nullptr;
    const clap_plugin_t* instance = nullptr;
    std::string failure;
};
