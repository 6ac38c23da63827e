// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace Kit
{
class CControl;
}
struct ControlRecord;

// The value display's texts for a control: its value with the unit suffix (a note label for
// synced values, "Off" at the ends of the filters and the sleep threshold) and its caption.
struct ValueText
{
    std::string value;
    std::string caption;

    // Knobs and sliders only; nothing for any other control. The value text is at most 24
    // characters.
    static std::optional<ValueText> of(const Kit::CControl& control, const ControlRecord& record);
};
