// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ControlDescription.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A control value ready to be written: list position and plain value in the control's units.
struct ControlValue
{
    uint32_t position = 0;
    double plainValue = 0.0;
};

// Turns "NAME=VALUE" texts into control values, checked against a plug-in's control list:
// the name must be a control's exact name; the value is a number in the control's units
// inside its range, or for an enumeration one of its items (by text or index).
class ControlSettings
{
public:
    explicit ControlSettings(std::vector<ControlDescription> controls);

    bool resolve(std::string_view setting, ControlValue& value, std::string& error) const;
    bool resolveAll(std::span<const std::string> settings, std::vector<ControlValue>& values,
                    std::string& error) const;
    const ControlDescription* findByName(std::string_view name) const;
    const std::vector<ControlDescription>& controls() const { return controlList; }

    // "0.12", "2000": short enough for messages and listings.
    static std::string formatNumber(double value);

private:
    std::string unknownNameMessage(std::string_view name) const;
    static bool resolveItem(const ControlDescription& control, std::string_view text,
                            double& plainValue, std::string& error);
    static bool resolveNumber(const ControlDescription& control, std::string_view text,
                              double& plainValue, std::string& error);

    std::vector<ControlDescription> controlList;
};
