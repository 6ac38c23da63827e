// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The factory presets that travel with the plug-in, and their copy in the user's presets
// folder. A shipped bank is a folder of preset files and a marker file holding the bank's
// number; a newer bank carries a higher number.
class FactoryBank
{
public:
    static constexpr std::string_view kFolder = "Factory";
    // No ".txt" in the name: the preset browser never lists it.
    static constexpr std::string_view kMarkerFile = ".bank";

    // Copies the shipped bank into presetsRoot/Factory when that folder is missing or holds an
    // older bank, replacing only the files of the shipped bank: the user's own files stay.
    // Paths are UTF-8. True when the user's folder now holds the shipped bank.
    static bool installInto(const std::string& shippedFolder, const std::string& presetsRoot);
    // The number in a folder's marker; 0 when it has none.
    static int bankNumber(const std::string& folder);
};
