// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/PlugInControlCatalog.h"

#include "core/CPlugIn.h"
#include "core/DelayControlIds.h"
#include "dsp/NoteTables.h"

#include <array>
#include <span>

namespace
{
// Maps an item name as stored in a control's list to the text shown for it.
struct ItemAlias
{
    std::string_view stored;
    std::string_view shown;
};
constexpr std::array itemAliases{ItemAlias{"SWITCH_OFF", "OFF"}, ItemAlias{"SWITCH_ON", "ON"}};

// Copies each entry's label, keeping the table's order.
template <typename Entry> std::vector<std::string> labelsOf(std::span<const Entry> table)
{
    std::vector<std::string> labels;
    for (const auto& entry : table)
        labels.emplace_back(entry.label);
    return labels;
}

// The note-value controls count through the note tables; their steps go by the labels.
std::vector<std::string> valueLabelsFor(uint32_t controlId)
{
    // The two synced delay controls share the delay note table and the synced rate control uses
    // the LFO rate table; every other control gets no labels.
    if (controlId == kDelayLeftSyncedId || controlId == kDelayRightSyncedId)
        return labelsOf<ZarnikCore::DelayNote>(ZarnikCore::delayNoteTable);
    if (controlId == kModSyncedRateId)
        return labelsOf<ZarnikCore::LfoNoteRate>(ZarnikCore::lfoRateTable);
    return {};
}

// The data type indexes the kinds in this order; an unknown type gives false, and describe then
// skips the control.
bool describeKind(uint32_t dataType, ControlValueKind& kind)
{
    constexpr std::array kinds{ControlValueKind::integer, ControlValueKind::floating,
                               ControlValueKind::doublePrecision, ControlValueKind::enumeration};
    if (dataType >= kinds.size())
        return false;
    kind = kinds[dataType];
    return true;
}

double defaultOf(const ControlRecord& record)
{
    const std::array defaults{record.defaultInt, record.defaultFloat, record.defaultDouble,
                              record.defaultEnum};
    // Relies on describeKind having accepted dataType first, so the index is 0 to 3.
    return defaults[record.dataType];
}
} // namespace

std::vector<std::string> PlugInControlCatalog::itemsOf(std::string_view enumList)
{
    std::vector<std::string> items;
    // Splits on commas and swaps in aliases: "SWITCH_OFF,SWITCH_ON" gives OFF and ON. A trailing
    // comma adds no empty item, two commas in a row add one, and an empty list gives none.
    while (!enumList.empty())
    {
        const auto comma = enumList.find(',');
        std::string_view item = enumList.substr(0, comma);
        for (const auto& alias : itemAliases)
            if (item == alias.stored)
                item = alias.shown;
        items.emplace_back(item);
        enumList =
            comma == std::string_view::npos ? std::string_view{} : enumList.substr(comma + 1);
    }
    return items;
}

std::vector<ControlDescription> PlugInControlCatalog::describe(const CPlugIn& plugIn)
{
    std::vector<ControlDescription> controls;
    // A null control array yields an empty list.
    for (uint32_t position = 0; plugIn.controlArray != nullptr && position < plugIn.controlCount;
         ++position)
    {
        const ControlRecord* record = plugIn.controlArray[position];
        ControlDescription control;
        // Null records and unknown data types are skipped, but position stays the index in the
        // plug-in's array, so after a skipped record positions no longer match indexes in the
        // returned vector.
        if (record == nullptr || !describeKind(record->dataType, control.kind))
            continue;
        control.position = position;
        control.id = record->controlId;
        control.name = record->name;
        control.units = record->units;
        control.isSwitch = record->controlType == kControlTypeSwitch;
        control.minValue = record->minValue;
        control.maxValue = record->maxValue;
        control.defaultValue = defaultOf(*record);
        // Enumerations get items; numeric controls may get step labels instead.
        if (control.kind == ControlValueKind::enumeration)
            control.items = itemsOf(record->enumList);
        else
            control.valueLabels = valueLabelsFor(record->controlId);
        controls.push_back(std::move(control));
    }
    return controls;
}
