// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/ControlListing.h"

#include "tools/common/ControlSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Pads with spaces to at least width and never cuts a longer text.
std::string padded(std::string text, size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// Returns the length of the longest text the column function gives over all controls, 0 for an
// empty list.
size_t widest(std::span<const ControlDescription> controls,
              std::string (*column)(const ControlDescription&))
{
    size_t width = 0;
    for (const auto& control : controls)
        width = std::max(width, column(control).size());
    return width;
}

std::string nameColumn(const ControlDescription& control)
{
    return control.name;
}

std::string unitsColumn(const ControlDescription& control)
{
    // An empty unit shows as "-", so the column never looks blank.
    return control.units.empty() ? "-" : control.units;
}
} // namespace

std::string ControlListing::typeName(const ControlDescription& control)
{
    // A switch is listed as such whatever its value kind.
    if (control.isSwitch)
        return "switch";
    switch (control.kind)
    {
    case ControlValueKind::integer:
        return "int";
    case ControlValueKind::floating:
        return "float";
    case ControlValueKind::doublePrecision:
        return "double";
    case ControlValueKind::enumeration:
        return "enum";
    }
    // Reached only by a kind value outside the enumeration's four cases.
    return "?";
}

std::string ControlListing::rangeText(const ControlDescription& control)
{
    // Numeric ranges give min and max, plus the names of the first and last steps in parentheses
    // when the steps have names; enumerations list their items joined by "|", e.g. "OFF|ON".
    if (control.kind != ControlValueKind::enumeration)
        return ControlSettings::formatNumber(control.minValue) + " to " +
               ControlSettings::formatNumber(control.maxValue) +
               (control.valueLabels.empty() ? ""
                                            : " (" + control.valueLabels.front() + " to " +
                                                  control.valueLabels.back() + ")");
    std::string text;
    for (const auto& item : control.items)
        text += (text.empty() ? "" : "|") + item;
    return text;
}

std::string ControlListing::defaultText(const ControlDescription& control)
{
    // The default is rounded to a whole index, with negative defaults counted as 0.
    const auto index = static_cast<size_t>(std::max(0.0, std::round(control.defaultValue)));
    if (control.kind == ControlValueKind::enumeration && index < control.items.size())
        return control.items[index];
    // valueLabels[0] names minValue, so with minValue 1 and default 4 the label is valueLabels[3];
    // a default below minValue wraps the unsigned subtraction to a huge index and falls through to
    // the plain number.
    const auto labelIndex = index - static_cast<size_t>(std::max(0.0, control.minValue));
    if (labelIndex < control.valueLabels.size())
        return ControlSettings::formatNumber(control.defaultValue) + " (" +
               control.valueLabels[labelIndex] + ")";
    return ControlSettings::formatNumber(control.defaultValue);
}

std::string ControlListing::format(std::span<const ControlDescription> controls)
{
    // The two added spaces keep adjacent columns apart.
    const size_t nameWidth = widest(controls, nameColumn) + 2;
    const size_t unitsWidth = widest(controls, unitsColumn) + 2;
    size_t rangeWidth = 0;
    for (const auto& control : controls)
        rangeWidth = std::max(rangeWidth, rangeText(control).size());
    std::string text;
    for (const auto& control : controls)
    {
        char prefix[32];
        // Position is right-aligned in three places and id left-aligned in three, so values up to
        // three digits keep the columns straight.
        std::snprintf(prefix, sizeof(prefix), "%3u  id %-3u  ", control.position, control.id);
        text += prefix + padded(control.name, nameWidth) +
                padded(unitsColumn(control), unitsWidth) + padded(typeName(control), 8) +
                padded(rangeText(control), rangeWidth + 2) + "default " + defaultText(control) +
                "\n";
    }
    return text;
}
