// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/common/ControlSettings.h"
#include "tools/render/Renderer.h"

#include <string>
#include <vector>

// Preset files on the command line: a preset read becomes control values written before the
// render; the settings of a render can be saved as a preset. Values cross between the
// file's normalized form and plain values through the effect's own tapers.
class PresetSettings
{
public:
    PresetSettings(const Renderer& renderer, const std::vector<ControlDescription>& controls);

    // The file's values in file order, ids no control has skipped. The error is the message
    // a user sees for a file that cannot be used.
    bool read(const std::string& path, std::vector<ControlValue>& values, std::string& error) const;

    // Every control once: the last of `values` that names it, else its default.
    bool write(const std::string& path, const std::string& author, const std::string& description,
               const std::vector<ControlValue>& values, std::string& error) const;

private:
    const ControlDescription* findById(uint32_t id) const;
    double plainValueOf(const ControlDescription& control,
                        const std::vector<ControlValue>& values) const;

    const Renderer& renderer;
    const std::vector<ControlDescription>& controls;
};
