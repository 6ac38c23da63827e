// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ControlCatalogue.h"

#include "core/DelayControlIds.h"
#include "core/StereoDelayPlugIn.h"
#include "dsp/NoteTables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
struct ItemRename
{
    std::string_view stored;
    std::string_view shown;
};
// Only exact matches of the whole item are renamed; any other item passes through unchanged.
constexpr std::array itemRenames{ItemRename{"SWITCH_OFF", "OFF"}, ItemRename{"SWITCH_ON", "ON"}};

// What a control without a list of its own carries; nothing shows it.
constexpr const char* placeholderItems = "SEL1,SEL2,SEL3";

template <typename Entry> std::vector<std::string> labelsOf(std::span<const Entry> table)
{
    std::vector<std::string> labels;
    for (const auto& entry : table)
        labels.emplace_back(entry.label);
    return labels;
}

// The note-value controls count through the note tables; their steps go by the labels.
std::vector<std::string> noteLabelsFor(uint32_t controlId)
{
    // Both delay sides share the delay-note table; other controls get no labels.
    if (controlId == kDelayLeftSyncedId || controlId == kDelayRightSyncedId)
        return labelsOf<ZarnikCore::DelayNote>(ZarnikCore::delayNoteTable);
    if (controlId == kModSyncedRateId)
        return labelsOf<ZarnikCore::LfoNoteRate>(ZarnikCore::lfoRateTable);
    return {};
}

// The member's type decides how the control stores its value.
ControlValueKind kindOf(const StereoDelayPlugIn::BoundMember& member)
{
    // The order must match the order of BoundMember's alternatives, because the variant's index()
    // selects the kind.
    constexpr std::array kinds{ControlValueKind::integer, ControlValueKind::floating,
                               ControlValueKind::doublePrecision, ControlValueKind::enumeration};
    return kinds[member.index()];
}

ControlDescription describe(const StereoDelayPlugIn::ControlDefinition& definition,
                            uint32_t position)
{
    ControlDescription control;
    control.position = position;
    control.id = definition.controlId;
    control.name = definition.name;
    control.shortName = definition.shortName;
    control.units = definition.units;
    control.kind = kindOf(definition.member);
    control.isSwitch = definition.controlType == kControlTypeSwitch;
    control.minValue = definition.minValue;
    control.maxValue = definition.maxValue;
    control.defaultValue = definition.defaultValue;
    // Enumerations get items and no labels; a control without a list gets the placeholder items,
    // so its items are never empty.
    if (control.kind == ControlValueKind::enumeration)
        control.items =
            ControlCatalogue::itemsOf(definition.enumList ? definition.enumList : placeholderItems);
    else
        control.valueLabels = noteLabelsFor(definition.controlId);
    return control;
}

std::vector<ControlDescription> describeAll()
{
    std::vector<ControlDescription> controls;
    const auto definitions = StereoDelayPlugIn::controlDefinitions();
    // A control's position is its index in the definition table, which keeps
    // controls()[p].position == p.
    for (uint32_t position = 0; position < definitions.size(); ++position)
        controls.push_back(describe(definitions[position], position));
    return controls;
}
} // namespace

std::span<const ControlDescription> ControlCatalogue::controls()
{
    // The local static is built on the first call (thread-safe since C++11) and never changes, so
    // the returned span stays valid for the program's lifetime.
    static const std::vector<ControlDescription> catalogue = describeAll();
    return catalogue;
}

const ControlDescription* ControlCatalogue::byId(uint32_t id)
{
    // A linear search through all controls; the first control with the id wins.
    for (const ControlDescription& control : controls())
        if (control.id == id)
            return &control;
    return nullptr;
}

std::optional<uint32_t> ControlCatalogue::positionOf(uint32_t id)
{
    const ControlDescription* control = byId(id);
    return control ? std::optional<uint32_t>(control->position) : std::nullopt;
}

std::vector<std::string> ControlCatalogue::itemsOf(std::string_view enumList)
{
    std::vector<std::string> items;
    // An empty list yields no items. "A,,B" yields "A", "" and "B", and a trailing comma adds no
    // empty item.
    while (!enumList.empty())
    {
        const auto comma = enumList.find(',');
        std::string_view item = enumList.substr(0, comma);
        for (const auto& rename : itemRenames)
            if (item == rename.stored)
                item = rename.shown;
        items.emplace_back(item);
        enumList =
            comma == std::string_view::npos ? std::string_view{} : enumList.substr(comma + 1);
    }
    return items;
}

std::optional<uint32_t> ControlCatalogue::itemAt(uint32_t id, float normalized)
{
    const ControlDescription* control = byId(id);
    if (control == nullptr || control->items.empty() || std::isnan(normalized))
        return std::nullopt;
    // Single precision and rounding to the nearest, as the plug-in turns a host's value into
    // the one it stores.
    const auto low = static_cast<float>(control->minValue);
    const auto high = static_cast<float>(control->maxValue);
    // For a 0 to 2 range with three items, normalized 0.5 gives plain 1, item 1, and 0.74 gives
    // 1.48, still item 1.
    const float plain = std::clamp((high - low) * normalized + low, low, high);
    // Subtracting minValue turns the rounded plain value into an item index, so a range of 1 to 3
    // maps plain 1 to item 0.
    const double item = std::floor(static_cast<double>(plain) + 0.5) - control->minValue;
    // For a range of 0 to 3 with only three items, normalized 1 gives item 3, which has no item
    // and yields null.
    if (item >= static_cast<double>(control->items.size()))
        return std::nullopt;
    return static_cast<uint32_t>(item);
}

std::string ControlCatalogue::noteLabel(uint32_t id, double value)
{
    const ControlDescription* control = byId(id);
    if (control == nullptr || control->valueLabels.empty() || !std::isfinite(value))
        return {};
    // Rounding to the nearest step makes 10.4 above minValue name the label at index 10.
    const double step = std::round(value - control->minValue);
    // Values below minValue or past the last label are off the table and yield an empty text.
    if (step < 0.0 || step >= static_cast<double>(control->valueLabels.size()))
        return {};
    return control->valueLabels[static_cast<size_t>(step)];
}
