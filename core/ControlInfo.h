// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// One entry per list position: the shape of the snapshot and meter messages.
struct ControlInfo
{
    int32_t index = 0;
    uint32_t controlId = 0;
    float value = 0.0f;
    float auxValue = 0.0f;
    bool changed = false;
    bool auxFlag = false;
    int32_t reserved = 0;
};
