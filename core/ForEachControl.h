// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"

#include <cstdint>

// Calls visit(position, control) for every control of the plug-in's list in list order;
// positions that hold no control are skipped. The position is the control's host parameter id.
template <typename Visit> void forEachControl(const CPlugIn& plugIn, Visit&& visit)
{
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
    {
        if (ControlRecord* control = plugIn.controlArray[position])
            visit(position, *control);
    }
}
