// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/PresetSettings.h"

#include "userfiles/PresetReader.h"
#include "userfiles/PresetWriter.h"

#include <cmath>

PresetSettings::PresetSettings(const Renderer& renderer,
                               const std::vector<ControlDescription>& controls)
    : renderer(renderer), controls(controls)
{
}

// Linear search: the first control with the id is returned, and null when none has it.
const ControlDescription* PresetSettings::findById(uint32_t id) const
{
    for (const ControlDescription& control : controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

bool PresetSettings::read(const std::string& path, std::vector<ControlValue>& values,
                          std::string& error) const
{
    const PresetReadResult result = PresetReader::readFile(path);
    if (result.status != PresetReadStatus::ok)
    {
        // The message pairs the quoted path with the reader's text for the failing status.
        error = "\"" + path + "\": " + PresetReader::messageFor(result.status);
        return false;
    }
    for (const PresetParameter& parameter : result.preset.parameters)
    {
        const ControlDescription* control = findById(parameter.controlId);
        // A parameter whose id matches no control is dropped without an error, and reading goes on
        // with the next.
        if (control == nullptr)
            continue;
        // The normalized value goes through the renderer's own mapping for that control; an
        // enumeration whose mapping gives 2.4 is then rounded to item 2.
        double plainValue = renderer.plainFromNormalized(control->position, parameter.normalized);
        // Whole-number controls take the nearest step, as a host's rounding write would.
        if (control->kind == ControlValueKind::integer ||
            control->kind == ControlValueKind::enumeration)
            plainValue = std::round(plainValue);
        // Values are appended after anything already in values, and a later entry for the same
        // control wins when they are applied.
        values.push_back({control->position, plainValue});
    }
    return true;
}

double PresetSettings::plainValueOf(const ControlDescription& control,
                                    const std::vector<ControlValue>& values) const
{
    // Searching from the end picks the last value for a control: values {position 3: 100, position
    // 3: 250} give 250.
    for (auto value = values.rbegin(); value != values.rend(); ++value)
        if (value->position == control.position)
            return value->plainValue;
    return control.defaultValue;
}

bool PresetSettings::write(const std::string& path, const std::string& author,
                           const std::string& description, const std::vector<ControlValue>& values,
                           std::string& error) const
{
    PresetData preset{author, description, {}};
    for (const ControlDescription& control : controls)
    {
        const double normalized =
            renderer.normalizedFromPlain(control.position, plainValueOf(control, values));
        // Each control is written once, in catalogue order, with its name, id and normalized
        // value.
        preset.parameters.push_back({control.name, control.id, static_cast<float>(normalized)});
    }
    if (PresetWriter::writeFile(path, preset))
        return true;
    error = "cannot write the preset file \"" + path + "\"";
    return false;
}
