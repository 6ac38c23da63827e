// SPDX-License-Identifier: GPL-3.0-or-later
// The library's one exported symbol, lv2_descriptor (C linkage through LV2_SYMBOL_EXPORT), and
// the entry points that lead into Lv2Plugin.
#include "host/lv2/Lv2Plugin.h"
#include "host/lv2/Lv2Protocol.h"

#include "lv2/core/lv2.h"
#include "lv2/state/state.h"

#include <cstring>

namespace
{

Lv2Plugin& of(LV2_Handle instance)
{
    // The handle is the Lv2Plugin pointer that create returned.
    return *static_cast<Lv2Plugin*>(instance);
}

// The flags and feature arguments of save and restore are ignored.
const LV2_State_Interface kStateInterface{
    [](LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
       const LV2_Feature* const*) { return of(instance).save(store, handle); },
    [](LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
       const LV2_Feature* const*) { return of(instance).restore(retrieve, handle); },
};

// Fields in LV2_Descriptor order: URI, instantiate, connect_port, activate, run, deactivate,
// cleanup, extension_data. A null from create reaches the host as a failed instantiation, and
// cleanup deletes the instance.
const LV2_Descriptor kDescriptor{
    Lv2Protocol::kPluginUri,
    [](const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features)
    { return static_cast<LV2_Handle>(Lv2Plugin::create(sampleRate, features)); },
    [](LV2_Handle instance, uint32_t port, void* data) { of(instance).connectPort(port, data); },
    [](LV2_Handle instance) { of(instance).activate(); },
    [](LV2_Handle instance, uint32_t frames) { of(instance).run(frames); },
    [](LV2_Handle instance) { of(instance).deactivate(); },
    [](LV2_Handle instance) { delete &of(instance); },
    [](const char* uri) -> const void*
    { return uri && std::strcmp(uri, LV2_STATE__interface) == 0 ? &kStateInterface : nullptr; },
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    // Index 0 is the only plug-in in the library; every other index ends the host's enumeration.
    return index == 0 ? &kDescriptor : nullptr;
}
