// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One parameter line of a preset file: the control's name (informative only), its id and
// its editor-normalized value (taper included), 0..1.
struct PresetParameter
{
    std::string name;
    uint32_t controlId = 0;
    float normalized = 0.0f;
};

// What a preset file holds, independent of any plug-in object.
struct PresetData
{
    std::string author;
    std::string description;
    std::vector<PresetParameter> parameters;
};
