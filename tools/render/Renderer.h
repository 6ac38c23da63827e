// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/ControlDescription.h"
#include "tools/render/ControlSettings.h"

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
