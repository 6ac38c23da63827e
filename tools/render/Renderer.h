// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ControlDescription.h"
#include "tools/common/ControlSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a render is to start: everything here is in place before the first block.
struct RenderSetup
{
    int32_t sampleRate = 48000;
    int32_t maxBlockFrames = 512;
    std::optional<double> tempoBpm; // none: the plug-in's own default tempo stands
    std::vector<ControlValue> controlValues;
};

// One way of running the effect offline (the plug-in object itself, or a loaded bundle).
// Stereo in, stereo out, in blocks of at most maxBlockFrames.
class Renderer
{
public:
    virtual ~Renderer() = default;

    virtual std::vector<ControlDescription> describeControls() const = 0;
    // Writes the control values and prepares processing so that nothing glides from the
    // defaults; hands the tempo over before the first block.
    virtual bool start(const RenderSetup& setup, std::string& error) = 0;
    virtual bool process(float** inputs, float** outputs, int32_t frames) = 0;

    // A control's plain value for a normalized value that includes its taper (the values
    // hosts, the editor and preset files use), and back, as the effect itself maps them.
    virtual double plainFromNormalized(uint32_t position, double normalized) const = 0;
    virtual double normalizedFromPlain(uint32_t position, double plainValue) const = 0;

    // The controls as preset files name them: by the plug-in's control ids, which a host
    // interface does not carry. Positions match describeControls().
    virtual std::vector<ControlDescription> presetControls() const { return describeControls(); }

    // The effect's saved state (as a host stores it), read before start() and written after
    // the render. Only renderers that host the effect through its plug-in interface have one.
    virtual bool readStateFile(const std::string&, std::string& error)
    {
        error = "state files need --plugin BUNDLE";
        return false;
    }
    virtual bool writeStateFile(const std::string&, std::string& error)
    {
        error = "state files need --plugin BUNDLE";
        return false;
    }
};
