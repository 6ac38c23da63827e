// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"

#include <cstdint>
#include <functional>

// Controls that follow other controls: the plug-in names them through linkedControlUpdates.
namespace LinkedControls
{

// List position of the control with `controlId`, or -1 when the list holds none.
int32_t positionOfControlId(const CPlugIn& plugIn, uint32_t controlId);

// Asks the plug-in, for every control at the plain value plainValueAt(position), which other
// controls follow it, and calls follow(position, plainValue) for each follower in the list.
void propagate(CPlugIn& plugIn, const std::function<double(uint32_t position)>& plainValueAt,
               const std::function<void(uint32_t position, float plainValue)>& follow);

} // namespace LinkedControls
