// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/ParameterPublishing.h"

#include "core/ForEachControl.h"
#include "host/vst3/ControlParameterFactory.h"
#include "host/vst3/FixedParameters.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Overwrites the parameter's short title, which the host reads from its info, converting the ASCII
// text within 128 characters.
void giveShortTitle(Parameter& parameter, const char* shortTitle)
{
    UString128(shortTitle).copyTo(parameter.getInfo().shortTitle, 128);
}

void addRange(ParameterContainer& parameters, ParamID id, const char* title, const char* shortTitle,
              double defaultNormalized, int32 flags, int32 precision)
{
    // Each fixed parameter is a plain 0..1 range with no units and a step count of 0 in the root
    // unit, so its plain value equals its normalized value.
    auto* parameter = new RangeParameter(UString128(title), id, STR16(""), 0.0, 1.0,
                                         defaultNormalized, 0, flags, kRootUnitId);
    parameter->setPrecision(precision);
    giveShortTitle(*parameter, shortTitle);
    parameters.addParameter(parameter);
}

void addFixed(ParameterContainer& parameters, const FixedParameter& fixed)
{
    addRange(parameters, fixed.id, fixed.title, fixed.shortTitle, fixed.defaultNormalized,
             fixed.flags, fixed.precision);
}

// The plug-in's names for a control's whole values, or none when it names none.
std::vector<std::string> valueLabelsOf(const CPlugIn& plugIn, const ControlRecord& control)
{
    std::vector<std::string> labels;
    // Only integer controls get labels; all other data types return none.
    if (control.dataType != kControlDataInt)
        return labels;
    bool named = false;
    // Whole values inside the range. For example, min 0.5 and max 3.7 give values 1, 2 and 3.
    const auto first = static_cast<int32_t>(std::ceil(control.minValue));
    const auto last = static_cast<int32_t>(std::floor(control.maxValue));
    for (int32_t value = first; value <= last; ++value)
    {
        const char* label = plugIn.valueLabel(control.controlId, value);
        named = named || label;
        // Unnamed values keep an empty entry, so that entry k still lines up with value first + k.
        labels.emplace_back(label ? label : "");
    }
    // When the plug-in names no value at all, the control is published without labels.
    if (!named)
        labels.clear();
    return labels;
}

void publishFactoryPresets(ParameterContainer& parameters, const CPlugIn& plugIn)
{
    // The list appears only when at least one name is non-empty. Empty names are skipped, so names
    // {"A", "", "B"} become list entries "A" and "B".
    const bool anyPreset = std::any_of(plugIn.presetNames.begin(), plugIn.presetNames.end(),
                                       [](const std::string& name) { return !name.empty(); });
    if (!anyPreset)
        return;
    auto* presets = new StringListParameter(
        STR16("Factory Presets"), kFactoryPresetsId, nullptr,
        ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, kPresetsUnitId);
    for (const std::string& name : plugIn.presetNames)
    {
        if (!name.empty())
            presets->appendString(UString128(name.c_str()));
    }
    giveShortTitle(*presets, "Presets");
    parameters.addParameter(presets);
}

} // namespace

void publishControlParameters(ParameterContainer& parameters, const CPlugIn& plugIn,
                              const std::function<void(int32 id)>& meter)
{
    forEachControl(plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       // The parameter id is the control's list position, and it starts at the
                       // plug-in's current value.
                       Parameter* parameter = createControlParameter(
                           control, position, plugIn.getControlValue(position),
                           valueLabelsOf(plugIn, control));
                       // Controls for which the factory returns null are neither reported to meter
                       // nor published.
                       if (!parameter)
                           return;
                       if (control.controlType == kControlTypeMeter)
                           meter(static_cast<int32>(position));
                       giveShortTitle(*parameter, control.shortName);
                       parameters.addParameter(parameter);
                   });
}

// Follows the publishing order given in FixedParameters.h: joystick, buttons, bypass and MIDI,
// then presets.
void publishFixedParameters(ParameterContainer& parameters, const CPlugIn& plugIn)
{
    for (const FixedParameter& fixed : kJoystickParameters)
        addFixed(parameters, fixed);
    for (uint32_t button = 0; button < kAssignableButtonCount; ++button)
    {
        const std::string& name = plugIn.assignableButtonNames[button];
        // An unnamed button is left out, but the others keep their ids. For example, button 2
        // stays 32770 even when button 1 is absent.
        if (!name.empty())
            addRange(parameters, kFirstButtonId + button, name.c_str(), name.c_str(), 0.0,
                     kAutomate, kButtonPrecision);
    }
    for (const FixedParameter& fixed : kBypassAndMidiParameters)
        addFixed(parameters, fixed);
    publishFactoryPresets(parameters, plugIn);
}

} // namespace VST3Binding
