// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ControlDescription.h"

#include <span>
#include <string>

// The text of --list-params: one aligned line per control, in list order, giving position,
// id, name, units, type, range and default.
class ControlListing
{
public:
    static std::string format(std::span<const ControlDescription> controls);
    static std::string typeName(const ControlDescription& control);
    static std::string rangeText(const ControlDescription& control);
    static std::string defaultText(const ControlDescription& control);
};
