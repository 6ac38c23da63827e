// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/ControlDescription.h"

#include <string_view>
#include <vector>

class CPlugIn;

// Describes a plug-in object's controls, in list order, for the tools.
class PlugInControlCatalog
{
public:
    static std::vector<ControlDescription> describe(const CPlugIn& plugIn);
    // Splits an enumeration's item list; switch states read "OFF" and "ON".
    static std::vector<std::string> itemsOf(std::string_view enumList);
};
