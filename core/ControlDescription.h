// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a control stores its value, which decides how a text becomes a value.
enum class ControlValueKind
{
    integer,
    floating,
    doublePrecision,
    enumeration
};

// One control as the user meets it: in the host's parameter list, on murmex-render's command
// line and in the editor.
struct ControlDescription
{
    uint32_t position = 0; // list position: the host parameter id and the index value writes use
    uint32_t id = 0;       // the editor's control tag
    std::string name;
    std::string shortName; // at most seven characters, unique among the controls
    std::string units;
    ControlValueKind kind = ControlValueKind::floating;
    bool isSwitch = false; // an on/off button rather than a knob or a list
    double minValue = 0.0;
    double maxValue = 1.0;
    double defaultValue = 0.0;
    std::vector<std::string> items; // enumerations only, as shown to the user
    // Names of the values of a numeric control whose steps have names (note values):
    // valueLabels[i] names the value minValue + i.
    std::vector<std::string> valueLabels;
};
