// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ControlDescription.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The lv2:symbol of each control port. A symbol names the port in saved sessions and presets,
// so it is derived from the control's name by a fixed rule and never stored elsewhere: lower
// case letters, digits and single underscores, never a leading digit, and unique among the
// controls and the fixed ports.
class PortSymbols
{
public:
    // Symbols of the audio, atom and enabled ports, which no control may take.
    static std::span<const std::string_view> fixedPortSymbols();

    // "Dry / Wet" -> "dry_wet".
    static std::string fromName(std::string_view name);

    // One symbol per control, in list order; a symbol already taken gets "_2", "_3", ...
    static std::vector<std::string> forControls(std::span<const ControlDescription> controls);
};
