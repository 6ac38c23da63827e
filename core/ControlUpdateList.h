// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Further controls a plug-in wants changed when one control changes (plain values).
struct ControlUpdate
{
    uint32_t controlId = 0;
    float value = 0.0f;
    bool applied = false;
};

struct ControlUpdateList
{
    std::vector<ControlUpdate> entries;
};
