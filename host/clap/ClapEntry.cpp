// SPDX-License-Identifier: GPL-3.0-or-later
// The library's one export: the CLAP entry with a factory of the one plug-in.
#include "core/ProductVersion.h"
#include "host/clap/ClapPlugIn.h"

#include "clap/entry.h"
#include "clap/factory/plugin-factory.h"
#include "clap/plugin-features.h"

#include <cstring>

namespace
{

// CLAP reads the feature list up to its null entry.
const char* const kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_DELAY,
                                 CLAP_PLUGIN_FEATURE_STEREO, nullptr};

// Hosts key projects and presets on the id: it never changes.
const clap_plugin_descriptor_t kDescriptor{
    CLAP_VERSION_INIT,
    "com.zarnikdale.murmexdelay",
    "MurmexDelay",
    "ZarnikDale",
    "",
    "",
    "",
    ProductVersion::kText,
    "A stereo delay: two echo lines, tempo sync, ducking, reverse, diffusion and modulation",
    kFeatures,
};

// The factory offers a single plug-in: count 1, the descriptor at index 0 only, and create_plugin
// for that id alone.
const clap_plugin_factory_t kFactory{
    [](const clap_plugin_factory_t*) { return uint32_t{1}; },
    [](const clap_plugin_factory_t*, uint32_t index)
    { return index == 0 ? &kDescriptor : nullptr; },
    [](const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
    {
        // A null id, another plug-in's id, a null host or a host with an incompatible CLAP version
        // gets no instance.
        if (!pluginId || std::strcmp(pluginId, kDescriptor.id) != 0 || !host ||
            !clap_version_is_compatible(host->clap_version))
            return static_cast<const clap_plugin_t*>(nullptr);
        return ClapBinding::ClapPlugIn::create(host, &kDescriptor);
    },
};

} // namespace

// The entry's init accepts every path and deinit has nothing to release; get_factory answers only
// the plug-in factory id and returns null for any other.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    CLAP_VERSION_INIT,
    [](const char*) { return true; },
    []() {},
    [](const char* factoryId) -> const void*
    {
        if (factoryId && std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
            return &kFactory;
        return nullptr;
    },
};
