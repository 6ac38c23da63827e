// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/PlugInMessages.h"
#include "core/StereoDelayPlugIn.h"
#include "tools/render/Renderer.h"

#include <memory>

// Runs the delay by driving its plug-in object directly, the way the host binding does:
// sample rate, control values, prepare, then per block the time information and
// processBuffers.
class PlugInRenderer final : public Renderer
{
public:
    PlugInRenderer();

    std::vector<ControlDescription> describeControls() const override;
    bool start(const RenderSetup& setup, std::string& error) override;
    bool process(float** inputs, float** outputs, int32_t frames) override;
    double plainFromNormalized(uint32_t position, double normalized) const override;
    double normalizedFromPlain(uint32_t position, double plainValue) const override;

    StereoDelayPlugIn& plugInObject() { return *plugIn; }

private:
    void sendTimeInfo();
    void adoptTempo();

    std::unique_ptr<StereoDelayPlugIn> plugIn;
    std::optional<double> tempoBpm;
    HostTimeInfo timeInfo;
};
