// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PresetBinding.h"

#include "core/CPlugIn.h"
#include "core/ValueMapping.h"

// Walks every control slot by index and skips empty ones. For each control it records the name,
// the id and the current plain value, converted through ValueMapping to the editor-normalized form
// that apply converts back.
PresetData PresetBinding::capture(const CPlugIn& plugIn, std::string author,
                                  std::string description)
{
    PresetData preset{std::move(author), std::move(description), {}};
    for (uint32_t index = 0; index < plugIn.controlCount; ++index)
    {
        const ControlRecord* record = plugIn.controlArray[index];
        if (record == nullptr)
            continue;
        const float plain = plugIn.getControlValue(index);
        preset.parameters.push_back({record->name, record->controlId,
                                     ValueMapping::normalizeControlValue(*record, plain, true)});
    }
    return preset;
}

// Matches parameters by control id, not by position, so a file still applies when the controls'
// order differs. A control without an editor index (uiIndex below 0) is skipped and not counted.
// Each value is turned back into a linear position before it is set.
size_t PresetBinding::apply(CPlugIn& plugIn, const PresetData& preset)
{
    size_t applied = 0;
    for (const PresetParameter& parameter : preset.parameters)
    {
        const ControlRecord* record =
            plugIn.findControlById(static_cast<int32_t>(parameter.controlId));
        if (record == nullptr || record->uiIndex < 0)
            continue;
        const float position =
            ValueMapping::controlLinearPosition(*record, parameter.normalized, true);
        plugIn.setNormalizedControlValue(static_cast<uint32_t>(record->uiIndex), position);
        ++applied;
    }
    return applied;
}
