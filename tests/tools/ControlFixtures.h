// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ControlDescription.h"

#include <string>
#include <vector>

// Fills every field of a numeric control from the arguments. Any field not set here keeps the
// default of ControlDescription. The optional valueLabels name each step, so index 0 is "1/64" in
// the tests that use them.
inline ControlDescription numericControl(uint32_t position, uint32_t id, std::string name,
                                         std::string units, ControlValueKind kind, double minValue,
                                         double maxValue, double defaultValue,
                                         std::vector<std::string> valueLabels = {})
{
    ControlDescription control;
    control.position = position;
    control.id = id;
    control.name = std::move(name);
    control.units = std::move(units);
    control.kind = kind;
    control.minValue = minValue;
    control.maxValue = maxValue;
    control.defaultValue = defaultValue;
    control.valueLabels = std::move(valueLabels);
    return control;
}

// Builds an enumeration, or a switch when isSwitch is true. Its range is the item indices, and
// defaultValue is an index into items, so 2 with {"NORMAL", "MIDSIDE", "PINGPONG"} means PINGPONG.
inline ControlDescription enumControl(uint32_t position, uint32_t id, std::string name,
                                      std::vector<std::string> items, double defaultValue,
                                      bool isSwitch = false)
{
    ControlDescription control;
    control.position = position;
    control.id = id;
    control.name = std::move(name);
    control.kind = ControlValueKind::enumeration;
    control.isSwitch = isSwitch;
    control.minValue = 0.0;
    // This has to run before items is moved into the control two lines below. With three items it
    // gives 2.0, and with {"OFF", "ON"} it gives 1.0.
    control.maxValue = static_cast<double>(items.size() - 1);
    control.defaultValue = defaultValue;
    control.items = std::move(items);
    return control;
}
