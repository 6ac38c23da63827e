// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ControlDescription.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The delay's 36 controls as the user meets them, derived once from the plug-in's control
// table: names, units, ranges, defaults, list items and note labels, and the lookups between
// a control's id (the editor's tag) and its list position (the host parameter id). The host's
// parameter list, murmex-render and the editor all read it, so none of them restates the table.
// Converting values between plain, linear and host-normalized forms is ValueMapping's job.
class ControlCatalogue
{
public:
    // Every control, in list order: controls()[p].position == p.
    static std::span<const ControlDescription> controls();
    // Null when no control has this id (the assignable buttons have none).
    static const ControlDescription* byId(uint32_t id);
    static std::optional<uint32_t> positionOf(uint32_t id);

    // The items of a stored item list ("NORMAL,MIDSIDE,PINGPONG"), as shown: the switch states
    // stored as "SWITCH_OFF" and "SWITCH_ON" read "OFF" and "ON".
    static std::vector<std::string> itemsOf(std::string_view enumList);
    // The item a list control holds at a host-normalized value: the nearest one, as the plug-in
    // stores it. Null for a control without items and for a value between the last item and
    // the end of the range or not a number.
    static std::optional<uint32_t> itemAt(uint32_t id, float normalized);
    // The note label of a note-value control at a value ("1/8." for "Delay L Synced" at 10);
    // empty for other controls and for values off the table.
    static std::string noteLabel(uint32_t id, double value);
};
