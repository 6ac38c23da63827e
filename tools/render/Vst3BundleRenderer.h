// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/RenderHostContext.h"
#include "tools/render/Renderer.h"
#include "tools/render/Vst3Bundle.h"
#include "tools/render/Vst3Effect.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <memory>
#include <string>
#include <vector>

// Runs the effect from a built .vst3 bundle, the way a VST3 host does: the library is loaded
// through its entry points, one instance is created through the factory and driven through
// its VST3 interfaces only. Controls are the instance's parameters, in parameter order.
class Vst3BundleRenderer final : public Renderer
{
public:
    // Null, with `error` set, when the bundle cannot be loaded or its effect cannot start.
    static std::unique_ptr<Vst3BundleRenderer> load(const std::string& bundlePath,
                                                    std::string& error);
    ~Vst3BundleRenderer() override;

    std::vector<ControlDescription> describeControls() const override;
    bool start(const RenderSetup& setup, std::string& error) override;
    bool process(float** inputs, float** outputs, int32_t frames) override;
    double plainFromNormalized(uint32_t position, double normalized) const override;
    double normalizedFromPlain(uint32_t position, double plainValue) const override;
    std::vector<ControlDescription> presetControls() const override { return productControls; }
    // The product's own control table (ids and positions), for preset files.
    void setProductControls(std::vector<ControlDescription> controls)
    {
        productControls = std::move(controls);
    }

    // The effect's state record as a host stores it in a project, to and from a file.
    // Loading is meant for before start(); the control values of start() are applied on top.
    bool readStateFile(const std::string& path, std::string& error) override;
    bool writeStateFile(const std::string& path, std::string& error) override;

private:
    Vst3BundleRenderer() = default;
    bool createInstance(std::string& error);
    ControlDescription describeParameter(Steinberg::int32 index) const;
    std::vector<std::string> labelsOfWholeValues(Steinberg::Vst::ParamID id,
                                                 const ControlDescription& control) const;
    bool activate(const RenderSetup& setup, std::string& error);
    void primeWithSetup(const RenderSetup& setup);
    Steinberg::tresult processBlock(float** inputs, float** outputs, Steinberg::int32 frames,
                                    Steinberg::Vst::IParameterChanges* changes);

    Vst3Bundle bundle; // declared first: the library outlives the instance
    RenderHostContext hostContext;
    Vst3Effect effect;
    std::vector<Steinberg::Vst::ParamID> parameterIds; // by control position
    Steinberg::Vst::ProcessContext context{};
    bool hasTempo = false;
    std::vector<ControlDescription> productControls;
};
