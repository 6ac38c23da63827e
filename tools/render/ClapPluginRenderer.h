// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/common/ClapPluginLoader.h"
#include "tools/render/PlugInRenderer.h"
#include "tools/render/Renderer.h"

#include "clap/clap.h"

#include <memory>
#include <string>
#include <vector>

// Runs the effect from a built .clap, the way a CLAP host does: the library is loaded through
// clap_entry, one plug-in is created through the factory and driven through its CLAP
// extensions only. The controls are the product's, which the plug-in publishes under their
// control ids; their values go to it as parameter events.
class ClapPluginRenderer final : public Renderer
{
public:
    // Null, with `error` set, when the library cannot be loaded or its plug-in cannot start.
    static std::unique_ptr<ClapPluginRenderer> load(const std::string& path, std::string& error);
    ~ClapPluginRenderer() override;

    std::vector<ControlDescription> describeControls() const override;
    bool start(const RenderSetup& setup, std::string& error) override;
    bool process(float** inputs, float** outputs, int32_t frames) override;
    double plainFromNormalized(uint32_t position, double normalized) const override;
    double normalizedFromPlain(uint32_t position, double plainValue) const override;

    bool readStateFile(const std::string& path, std::string& error) override;
    bool writeStateFile(const std::string& path, std::string& error) override;

private:
    explicit ClapPluginRenderer(const std::string& path);
    void stop();
    bool processBlock(float** inputs, float** outputs, uint32_t frames,
                      const std::vector<clap_event_param_value_t>& events);
    template <typename Extension> const Extension* extension(const char* id) const
    {
        return static_cast<const Extension*>(plugin->get_extension(plugin, id));
    }

    // The product's own controls and value mappings.
    PlugInRenderer product;
    std::vector<ControlDescription> controls;
    clap_host_t host{};
    // After the host, which the plug-in may call until the loader destroys it.
    ClapPluginLoader loader;
    const clap_plugin_t* plugin = nullptr;
    bool active = false;
    double sampleRate = 48000.0;
    uint64_t framesDone = 0;
    clap_event_transport_t transport{};
};
