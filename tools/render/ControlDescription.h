// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ControlValueKind
{
    integer,
    floating,
    doublePrecision,
    enumeration
};

// What the tools need to know about one control, whichever way the plug-in was loaded.
struct ControlDescription
{
    uint32_t position = 0; // list position, the index value writes use
    uint32_t id = 0;
    std::string name;
    std::string units;
    ControlValueKind kind = ControlValueKind::floating;
    bool isSwitch = false;
    double minValue = 0.0;
    double maxValue = 1.0;
    double defaultValue = 0.0;
    std::vector<std::string> items; // enumerations only, as shown to the user
    // Names of the values of a numeric control whose steps have names (note values):
    // valueLabels[i] names the value minValue + i.
    std::vector<std::string> valueLabels;
};
