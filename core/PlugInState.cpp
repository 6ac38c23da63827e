// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PlugInState.h"

#include "core/ForEachControl.h"
#include "core/HostStateRecord.h"
#include "core/MainThreadWrites.h"

namespace PlugInState
{

namespace
{

// Types below kControlDataNone are real data types. None marks positions where controlDataTypes
// found no control, and load skips their values.
bool isKnownDataType(uint32_t dataType)
{
    return dataType < kControlDataNone;
}

} // namespace

std::vector<uint32_t> controlDataTypes(const CPlugIn& plugIn)
{
    // Every position starts as kControlDataNone, and only the controls that forEachControl visits
    // overwrite it.
    std::vector<uint32_t> dataTypes(plugIn.controlCount, kControlDataNone);
    forEachControl(plugIn, [&](uint32_t position, const ControlRecord& control)
                   { dataTypes[position] = control.dataType; });
    return dataTypes;
}

size_t recordSize(const CPlugIn& plugIn)
{
    // The size is worked out from the data types alone, so it does not depend on the current
    // values or the current preset name.
    return HostStateRecord::largestEncodedSize(controlDataTypes(plugIn));
}

std::vector<uint8_t> write(const CPlugIn& plugIn, bool bypassed,
                           const MainThreadWrites& mainThreadWrites)
{
    HostStateRecord record;
    record.controlValues.resize(plugIn.controlCount);
    // Values are read in list order, which matches the layout that controlDataTypes hands to
    // encode.
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
        record.controlValues[position] = plugIn.getControlValue(position);
    record.bypass = bypassed;
    // Read through mainThreadWrites so that a joystick move still waiting for the audio thread is
    // saved, rather than the older position.
    mainThreadWrites.currentJoystick(plugIn, record.joystickX, record.joystickY);
    record.presetName = plugIn.currentPresetName;
    return record.encode(controlDataTypes(plugIn));
}

bool load(std::span<const uint8_t> bytes, CPlugIn& plugIn, std::atomic<bool>& bypass,
          MainThreadWrites& mainThreadWrites)
{
    const std::vector<uint32_t> dataTypes = controlDataTypes(plugIn);
    const DecodedHostState decoded = DecodedHostState::decode(bytes, dataTypes);
    // Without a version nothing has been touched yet, so the plug-in keeps all its settings.
    if (!decoded.stateVersion)
        return false;

    // Taken once, so every value in this load goes the same way.
    const ControlNotification notification = mainThreadWrites.notification();
    for (size_t position = 0; position < decoded.controlValues.size(); ++position)
    {
        if (isKnownDataType(dataTypes[position]))
            plugIn.setControlValue(static_cast<uint32_t>(position),
                                   static_cast<float>(decoded.controlValues[position]),
                                   notification);
    }
    // A short record still applies the values it held, but the bypass is only applied when every
    // control was read.
    const bool allControls = decoded.controlValues.size() >= dataTypes.size();
    if (allControls)
        bypass.store(decoded.bypass.value_or(false), std::memory_order_relaxed);
    // This is set even for a partial record. The audio thread's followSwitches clears it and
    // settles the crossfade, so the loaded power and bypass take effect at once instead of fading
    // in.
    plugIn.switchesLoaded.store(true, std::memory_order_release);
    if (!allControls)
        return false;
    // A record that holds every control but no bypass counts as incomplete. In that case the
    // preset name and joystick are left as they were.
    if (!decoded.bypass)
        return false;
    // Records from before the name was kept tell no name.
    plugIn.currentPresetName = decoded.presetName.value_or("");
    // Version 0 records carry no joystick, so they stop here and count as complete.
    if (*decoded.stateVersion == 0)
        return true;
    // Sent through mainThreadWrites, so the move waits for the next block while the audio thread
    // is processing and applies at once otherwise.
    if (decoded.joystickX)
        mainThreadWrites.setJoystick(plugIn, PendingJoystick::kX, *decoded.joystickX);
    if (decoded.joystickY)
        mainThreadWrites.setJoystick(plugIn, PendingJoystick::kY, *decoded.joystickY);
    // The final answer comes from the decoder's complete flag.
    return decoded.complete;
}

} // namespace PlugInState
