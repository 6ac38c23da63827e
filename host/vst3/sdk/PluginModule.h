// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace Steinberg
{

// Process-wide bookkeeping of the loaded plug-in library: the handle the host loaded it
// with and the balance of module entry and exit calls. The last exit drops the module's
// own reference to the shared factory. Safe to call from any thread.
class PluginModule
{
public:
    PluginModule() = delete;

    // Records the handle on the first entry. Always succeeds.
    static bool enter(void* libraryHandle);
    // False when there was no matching enter.
    static bool exit();

    static int entryCount();
    static void* libraryHandle();
    // Folder holding this library file, without a trailing slash; empty if unknown.
    static std::string libraryFolder();
};

} // namespace Steinberg
