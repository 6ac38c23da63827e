// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/ComponentState.h"

#include "core/ForEachControl.h"
#include "core/HostStateRecord.h"
#include "core/MainThreadWrites.h"
#include "host/vst3/AudioProcessing.h"
#include "host/vst3/FixedParameters.h"
#include "host/vst3/HostStateStream.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

bool isKnownDataType(uint32_t dataType)
{
    return dataType < kControlDataNone;
}

// Data types of the controls in list order: the layout of the state record.
std::vector<uint32_t> controlDataTypes(const CPlugIn& plugIn)
{
    std::vector<uint32_t> dataTypes(plugIn.controlCount, kControlDataNone);
    forEachControl(plugIn, [&](uint32_t position, const ControlRecord& control)
                   { dataTypes[position] = control.dataType; });
    return dataTypes;
}

DecodedHostState readRecord(IBStream& stream, const std::vector<uint32_t>& dataTypes)
{
    return DecodedHostState::decode(
        HostStateStream::readUpTo(stream, HostStateRecord::largestEncodedSize(dataTypes)),
        dataTypes);
}

bool loadParameters(const DecodedHostState& decoded, const CPlugIn& plugIn,
                    EditController& controller)
{
    // Plain values from the stream are limited to the control's range (NaN is skipped) before
    // the parameter's own curve maps them.
    auto setPlain = [&controller](ParamID id, double plain, double minValue, double maxValue)
    {
        Parameter* parameter = controller.getParameterObject(id);
        if (!parameter || std::isnan(plain))
            return;
        controller.EditController::setParamNormalized(
            id, parameter->toNormalized(std::clamp(plain, minValue, maxValue)));
    };
    for (size_t position = 0; position < decoded.controlValues.size(); ++position)
    {
        const ControlRecord* control = plugIn.controlArray[position];
        if (control && isKnownDataType(control->dataType))
            setPlain(static_cast<ParamID>(position), decoded.controlValues[position],
                     control->minValue, control->maxValue);
    }
    if (decoded.controlValues.size() < plugIn.controlCount || !decoded.bypass)
        return false;
    setPlain(kBypassId, *decoded.bypass ? 1.0 : 0.0, 0.0, 1.0);
    if (*decoded.stateVersion == 0)
        return true;
    if (decoded.joystickX)
        setPlain(kJoystickXId, 0.5 * *decoded.joystickX + 0.5, 0.0, 1.0);
    if (decoded.joystickY)
        setPlain(kJoystickYId, 0.5 * *decoded.joystickY + 0.5, 0.0, 1.0);
    return decoded.complete;
}

} // namespace

tresult writeComponentState(IBStream& stream, const CPlugIn& plugIn, const AudioProcessing& audio,
                            const MainThreadWrites& mainThreadWrites)
{
    HostStateRecord record;
    record.controlValues.resize(plugIn.controlCount);
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
        record.controlValues[position] = plugIn.getControlValue(position);
    record.bypass = audio.isBypassed();
    mainThreadWrites.currentJoystick(plugIn, record.joystickX, record.joystickY);
    record.presetName = plugIn.currentPresetName;
    const std::vector<uint8_t> bytes = record.encode(controlDataTypes(plugIn));
    return HostStateStream::writeAll(stream, bytes) ? kResultOk : kResultFalse;
}

tresult loadComponentState(IBStream& stream, CPlugIn& plugIn, AudioProcessing& audio,
                           MainThreadWrites& mainThreadWrites)
{
    const std::vector<uint32_t> dataTypes = controlDataTypes(plugIn);
    const DecodedHostState decoded = readRecord(stream, dataTypes);
    if (!decoded.stateVersion)
        return kResultFalse;

    const ControlNotification notification = mainThreadWrites.notification();
    for (size_t position = 0; position < decoded.controlValues.size(); ++position)
    {
        if (isKnownDataType(dataTypes[position]))
            plugIn.setControlValue(static_cast<uint32_t>(position),
                                   static_cast<float>(decoded.controlValues[position]),
                                   notification);
    }
    if (decoded.controlValues.size() < dataTypes.size())
        return kResultFalse;

    audio.setBypassed(decoded.bypass.value_or(false));
    if (!decoded.bypass)
        return kResultFalse;
    // Records from before the name was kept tell no name.
    plugIn.currentPresetName = decoded.presetName.value_or("");
    if (*decoded.stateVersion == 0)
        return kResultOk;
    if (decoded.joystickX)
        mainThreadWrites.setJoystick(plugIn, PendingJoystick::kX, *decoded.joystickX);
    if (decoded.joystickY)
        mainThreadWrites.setJoystick(plugIn, PendingJoystick::kY, *decoded.joystickY);
    return decoded.complete ? kResultOk : kResultFalse;
}

tresult loadControllerState(IBStream& stream, const CPlugIn& plugIn, EditController& controller)
{
    const DecodedHostState decoded = readRecord(stream, controlDataTypes(plugIn));
    if (!decoded.stateVersion || !loadParameters(decoded, plugIn, controller))
        return kResultFalse;
    return kResultOk;
}

} // namespace VST3Binding
