// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/ComponentState.h"

#include "core/HostStateRecord.h"
#include "core/MainThreadWrites.h"
#include "core/PlugInState.h"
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
    // Data types ordered below kControlDataNone are taken as carrying a value; controls of any
    // other type are skipped on load.
    return dataType < kControlDataNone;
}

DecodedHostState readRecord(IBStream& stream, const CPlugIn& plugIn)
{
    // Reads no more than one record's worth of bytes for this plug-in and decodes them against the
    // plug-in's control data types.
    return DecodedHostState::decode(
        HostStateStream::readUpTo(stream, PlugInState::recordSize(plugIn)),
        PlugInState::controlDataTypes(plugIn));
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
        // A control's position in the array is its parameter id; empty slots and controls without
        // a known data type keep their values.
        const ControlRecord* control = plugIn.controlArray[position];
        if (control && isKnownDataType(control->dataType))
            setPlain(static_cast<ParamID>(position), decoded.controlValues[position],
                     control->minValue, control->maxValue);
    }
    // A record holding fewer values than the plug-in has controls, or no bypass, fails here, yet
    // the values set above stay applied.
    if (decoded.controlValues.size() < plugIn.controlCount || !decoded.bypass)
        return false;
    setPlain(kBypassId, *decoded.bypass ? 1.0 : 0.0, 0.0, 1.0);
    // Version 0 records end with the bypass, so they succeed without joystick values; the caller
    // has already checked that a version exists.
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
    const std::vector<uint8_t> bytes =
        PlugInState::write(plugIn, audio.isBypassed(), mainThreadWrites);
    return HostStateStream::writeAll(stream, bytes) ? kResultOk : kResultFalse;
}

tresult loadComponentState(IBStream& stream, CPlugIn& plugIn, AudioProcessing& audio,
                           MainThreadWrites& mainThreadWrites)
{
    const std::vector<uint8_t> bytes =
        HostStateStream::readUpTo(stream, PlugInState::recordSize(plugIn));
    // The load writes the bypass straight into the audio side's atomic flag.
    return PlugInState::load(bytes, plugIn, audio.bypassFlag(), mainThreadWrites) ? kResultOk
                                                                                   : kResultFalse;
}

tresult loadControllerState(IBStream& stream, const CPlugIn& plugIn, EditController& controller)
{
    const DecodedHostState decoded = readRecord(stream, plugIn);
    // A record without a version fails before any parameter is touched.
    if (!decoded.stateVersion || !loadParameters(decoded, plugIn, controller))
        return kResultFalse;
    return kResultOk;
}

} // namespace VST3Binding
