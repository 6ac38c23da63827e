// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows module entry points. Windows hands the library its instance handle in DllMain,
// before any export can be called, so that is where the module is entered; the editor later
// needs the handle. InitDll and ExitDll are what Windows VST3 hosts call after loading and
// before unloading, and have nothing left to do.
#include "host/vst3/sdk/PluginModule.h"

#include "pluginterfaces/base/fplatform.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        DisableThreadLibraryCalls(instance);
        return Steinberg::PluginModule::enter(instance) ? TRUE : FALSE;
    }
    // At process exit (reserved != null) other threads are already gone and the heap may be
    // in any state: only an explicit FreeLibrary releases the module's objects.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr)
        Steinberg::PluginModule::exit();
    return TRUE;
}

extern "C" SMTG_EXPORT_SYMBOL bool InitDll()
{
    return true;
}

extern "C" SMTG_EXPORT_SYMBOL bool ExitDll()
{
    return true;
}
