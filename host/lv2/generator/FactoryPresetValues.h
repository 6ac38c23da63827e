// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A factory preset as LV2 preset data: its name (the file's name without the extension) and
// the plain value of every control in list order, as the plug-in holds them once the preset
// is applied to a new instance.
struct FactoryPresetValues
{
    std::string name;
    std::vector<double> controlValues;

    // Every preset of the folder as the preset browser lists it, sorted by name. False with a
    // message when a file cannot be read or the plug-in object cannot be made.
    static bool readFolder(const std::string& folder, std::vector<FactoryPresetValues>& presets,
                           std::string& error);
};
