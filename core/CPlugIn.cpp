// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CPlugIn.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/JoystickMix.h"
#include "core/RelaxedAtomic.h"

namespace
{
// Values arrive from hosts, state records, preset files and renderers; none of them may push a
// control outside its range (a delay of 1e9 ms would read outside the echo buffer).
std::optional<double> limitedToRange(const ControlRecord& control, float plain)
{
    // NaN is not ordered against the range, so std::clamp cannot limit it; it is rejected here and
    // the caller drops the whole write.
    if (std::isnan(plain))
        return std::nullopt;
    // Sorting the bounds keeps std::clamp's precondition low <= high even for a record whose
    // minValue exceeds maxValue.
    const double low = std::min(control.minValue, control.maxValue);
    const double high = std::max(control.minValue, control.maxValue);
    // For a range of 0 to 2000, a plain 1e9 becomes 2000 and -5 becomes 0.
    return std::clamp(static_cast<double>(plain), low, high);
}
} // namespace

CPlugIn::CPlugIn()
{
    // The axes get their names here; finishControlSetup sets their ids, ranges and MIDI
    // controllers.
    ControlRecord::copyText(joystickX.name, "MIDI JS X");
    ControlRecord::copyText(joystickY.name, "MIDI JS Y");
}

CPlugIn::~CPlugIn() = default;

bool CPlugIn::prepareToProcess()
{
    return true;
}

bool CPlugIn::processFrame(const float*, float*, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::controlChanged(uint32_t)
{
    return true;
}

bool CPlugIn::initialize()
{
    return true;
}

bool CPlugIn::joystickChanged(float, float, float, float, float, float)
{
    return true;
}

bool CPlugIn::processBuffers(float**, float**, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::processDoubleBuffers(double**, double**, uint32_t, uint32_t)
{
    // Unlike the other processing defaults, this one returns false.
    return false;
}

const char* CPlugIn::valueLabel(uint32_t, int32_t) const
{
    return nullptr;
}

bool CPlugIn::noteOn(uint32_t, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::noteOff(uint32_t, uint32_t, uint32_t, bool)
{
    return true;
}

bool CPlugIn::modWheelChanged(uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::pitchBendChanged(uint32_t, int32_t, float)
{
    return true;
}

bool CPlugIn::clockTick()
{
    return true;
}

bool CPlugIn::rawMidiMessage(uint8_t, uint8_t, uint8_t, uint8_t)
{
    return true;
}

bool CPlugIn::hostMessage(int32_t type, HostMessage* msg)
{
    // A null message is accepted and ignored, like any unknown type.
    if (!msg)
        return true;
    switch (type)
    {
    case kHostMessageApplySnapshot:
        // applySnapshot dereferences both controlEntries and timeInfo and reads controlCount + 2
        // entries, so all three checks must pass first.
        if (messageMatchesControls(*msg) && msg->controlEntries && msg->timeInfo)
            applySnapshot(*msg);
        break;
    case kHostMessageCollectMeters:
        // collectMeters writes into controlInfoArray, which exists only after finishControlSetup.
        if (messageMatchesControls(*msg) && controlInfoArray)
            collectMeters(*msg);
        break;
    case kHostMessageTimeInfo:
        if (msg->timeInfo)
            hostTimeInfo = *msg->timeInfo;
        break;
    default:
        break;
    }
    return true;
}

bool CPlugIn::linkedControlUpdates(uint32_t, float, ControlUpdateList*, bool)
{
    return false;
}

void CPlugIn::freeControlUpdateList(ControlUpdateList* list)
{
    // Only the entries are cleared; the list object itself stays with the caller.
    if (list)
        list->entries.clear();
}

void* CPlugIn::guiMessage(GuiMessage*)
{
    return nullptr;
}

bool CPlugIn::processAuxInput(AuxInputInfo*)
{
    return true;
}

void CPlugIn::setNormalizedControlValue(uint32_t index, float normalized,
                                        ControlNotification notification)
{
    // An unknown index or an empty slot is ignored, as in every value write.
    if (!controlArray || index >= controlCount || !controlArray[index])
        return;
    const ControlRecord& control = *controlArray[index];
    // For a range of 0 to 2000, normalized 0.25 gives plain 500. A normalized value outside 0..1
    // is not limited here; writeControlValue limits the plain result.
    const float plain = (control.maxValue - control.minValue) * normalized + control.minValue;
    // Host-normalized values round to the nearest whole number, so a host's float error cannot
    // drop an integer one step.
    writeControlValue(index, plain, IntConversion::Round, notification);
}

void CPlugIn::setControlValue(uint32_t index, float plain, ControlNotification notification)
{
    // Plain writes truncate: 2.7 stores 2 and -2.7 stores -2.
    writeControlValue(index, plain, IntConversion::Truncate, notification);
}

void CPlugIn::writeControlValue(uint32_t index, float plain, IntConversion intConversion,
                                ControlNotification notification)
{
    if (!controlArray || index >= controlCount || !controlArray[index])
        return;
    ControlRecord& control = *controlArray[index];
    // The value is limited before the type switch, so every stored kind stays within the record's
    // range.
    const std::optional<double> value = limitedToRange(control, plain);
    if (!value)
        return;

    switch (control.dataType)
    {
    case kControlDataInt:
        // Each branch needs the matching bound pointer; a control without one is skipped and not
        // notified.
        if (!control.boundInt)
            return;
        // floor(v + 0.5) rounds halves upwards: 2.5 gives 3 and -2.5 gives -2.
        storeRelaxed(*control.boundInt, static_cast<int32_t>(intConversion == IntConversion::Round
                                                                 ? std::floor(*value + 0.5)
                                                                 : std::trunc(*value)));
        break;
    case kControlDataEnum:
    {
        if (!control.boundEnum)
            return;
        // The index is rounded and kept at zero or above: 2.4 gives item 2 and 2.6 gives item 3.
        const auto enumIndex = static_cast<uint32_t>(std::max(0.0, std::floor(*value + 0.5)));
        // An enumeration that keeps its index returns here, so neither the store nor
        // controlChanged runs.
        if (enumIndex == loadRelaxed(*control.boundEnum))
            return;
        storeRelaxed(*control.boundEnum, enumIndex);
        break;
    }
    case kControlDataFloat:
        if (!control.boundFloat)
            return;
        storeRelaxed(*control.boundFloat, static_cast<float>(*value));
        break;
    case kControlDataDouble:
        if (!control.boundDouble)
            return;
        storeRelaxed(*control.boundDouble, *value);
        break;
    default:
        return;
    }
    // Integer, float and double writes reach here even when the value did not change, so they
    // always notify.
    notifyControlChanged(index, notification);
}

void CPlugIn::notifyControlChanged(uint32_t index, ControlNotification notification)
{
    // Now runs controlChanged synchronously on the calling thread.
    if (notification == ControlNotification::Now)
    {
        controlChanged(controlArray[index]->controlId);
        return;
    }
    // The bound value was stored before these release stores, so the audio thread's acquire
    // exchanges also see that value. controlChangePending holds only controlCount flags; the
    // callers' index checks keep index below that.
    controlChangePending[index].store(true, std::memory_order_release);
    anyControlChangePending.store(true, std::memory_order_release);
}

void CPlugIn::applyPendingControlChanges()
{
    // The summary flag is cleared before the scan. A write that lands during the scan sets it
    // again, so its control is notified in this call or the next; at worst the next call scans and
    // finds nothing.
    if (!anyControlChangePending.exchange(false, std::memory_order_acquire))
        return;
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        // Exchanging clears each flag as it is read, so several deferred writes to one control
        // between calls produce a single controlChanged.
        if (controlChangePending[index].exchange(false, std::memory_order_acquire))
            controlChanged(controlArray[index]->controlId);
    }
}

float CPlugIn::getControlValue(uint32_t index) const
{
    // An unknown index or a control without a bound variable reads as 0.
    if (!controlArray || index >= controlCount || !controlArray[index])
        return 0.0f;
    const ControlRecord& control = *controlArray[index];
    switch (control.dataType)
    {
    case kControlDataInt:
        return control.boundInt ? static_cast<float>(loadRelaxed(*control.boundInt)) : 0.0f;
    case kControlDataFloat:
        return control.boundFloat ? loadRelaxed(*control.boundFloat) : 0.0f;
    case kControlDataDouble:
        return control.boundDouble ? static_cast<float>(loadRelaxed(*control.boundDouble)) : 0.0f;
    case kControlDataEnum:
        // An enumeration reads as its item index, such as 2.0f for the third item.
        return control.boundEnum ? static_cast<float>(loadRelaxed(*control.boundEnum)) : 0.0f;
    default:
        return 0.0f;
    }
}

ControlRecord* CPlugIn::findControlById(int32_t id) const
{
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        // Widening both sides to 64 bits means a negative id matches no control instead of
        // wrapping to a large unsigned id.
        if (controlArray[index] && static_cast<int64_t>(controlArray[index]->controlId) == id)
            return controlArray[index];
    }
    return nullptr;
}

void CPlugIn::getJoystick(float* x, float* y) const
{
    // A null pointer skips that axis, so a caller may ask for one axis alone.
    if (x)
        *x = loadRelaxed(joystickX.auxValue);
    if (y)
        *y = loadRelaxed(joystickY.auxValue);
}

void CPlugIn::setJoystickX(float x, bool fromHost)
{
    setJoystickAxis(joystickX, x, fromHost);
}

void CPlugIn::setJoystickY(float y, bool fromHost)
{
    setJoystickAxis(joystickY, y, fromHost);
}

void CPlugIn::setJoystickAxis(ControlRecord& axis, float value, bool fromHost)
{
    // NaN leaves the axis, its flag and the report untouched.
    if (std::isnan(value))
        return;
    storeJoystickAxis(axis, value);
    // reportJoystick passes on only joystickX.auxFlag, so a Y write's flag affects the mix only
    // through the snapshot path, which copies one flag to both axes.
    axis.auxFlag = fromHost;
    reportJoystick();
}

void CPlugIn::storeJoystickAxis(ControlRecord& axis, float value)
{
    // The axes' range is -1 to 1 from finishControlSetup, so 1.5 is stored as 1 and a NaN is not
    // stored.
    const std::optional<double> limited = limitedToRange(axis, value);
    if (limited)
        storeRelaxed(axis.auxValue, static_cast<float>(*limited));
}

void CPlugIn::reportJoystick()
{
    // Both axes are read afresh, so a change to one axis reports the full mix of both.
    const JoystickMix mix = computeJoystickMix(loadRelaxed(joystickX.auxValue),
                                               loadRelaxed(joystickY.auxValue), joystickX.auxFlag);
    joystickChanged(mix.a, mix.b, mix.c, mix.d, mix.acMix, mix.bdMix);
}

bool CPlugIn::messageMatchesControls(const HostMessage& msg) const
{
    // The message must cover every control plus the two axes; with 36 controls count must be 38. A
    // negative count is rejected before the unsigned cast.
    return controlArray && msg.count >= 0 && static_cast<uint32_t>(msg.count) == controlCount + 2;
}

void CPlugIn::applySnapshot(const HostMessage& msg)
{
    // The host's time info is taken before the values, so the controlChanged calls that follow see
    // the snapshot's timing.
    hostTimeInfo = *msg.timeInfo;
    const ControlInfo* entries = msg.controlEntries;
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        // Only entries marked changed are written, each with the default immediate notification on
        // the caller's thread.
        if (entries[index].changed)
            setNormalizedControlValue(index, entries[index].value);
    }
    // The two axis entries sit right after the controls, at controlCount and controlCount + 1.
    const ControlInfo& xEntry = entries[controlCount];
    const ControlInfo& yEntry = entries[controlCount + 1];
    // If either axis changed, both are stored and one report is sent; if neither changed, nothing
    // is reported.
    if (!xEntry.changed && !yEntry.changed)
        return;
    storeJoystickAxis(joystickX, xEntry.auxValue);
    storeJoystickAxis(joystickY, yEntry.auxValue);
    // Both axes take the X entry's flag.
    joystickX.auxFlag = joystickY.auxFlag = xEntry.auxFlag;
    reportJoystick();
}

void CPlugIn::collectMeters(HostMessage& msg)
{
    // Every changed flag is cleared first, including the axis entries, so a meter skipped in this
    // pass does not report a stale value.
    for (uint32_t entry = 0; entry < controlCount + 2; ++entry)
        controlInfoArray[entry].changed = false;
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        const ControlRecord& control = *controlArray[index];
        // A meter lands in the slot its uiIndex names, not at its own position, so an out-of-range
        // uiIndex is skipped.
        if (control.controlType != kControlTypeMeter || !control.meterSource ||
            control.uiIndex < 0 || static_cast<uint32_t>(control.uiIndex) >= controlCount + 2)
            continue;
        ControlInfo& info = controlInfoArray[control.uiIndex];
        info.value = loadRelaxed(*control.meterSource);
        info.changed = true;
    }
    // The result points into the plug-in's own array, which stays valid until finishControlSetup
    // runs again.
    msg.controlInfoResult = controlInfoArray;
}

void CPlugIn::finishControlSetup()
{
    // The derived class must append all its controls before this call; the count fixes the axis
    // positions and the size of every array below.
    controlCount = static_cast<uint32_t>(controlList.size());
    // The axes follow the controls in the list.
    const auto setUpAxis =
        [](ControlRecord& axis, uint32_t controlId, uint32_t midiController, uint32_t position)
    {
        axis.controlId = controlId;
        axis.minValue = -1.0f;
        axis.maxValue = 1.0f;
        axis.midiEnabled = false;
        axis.midiStatus = kMidiControlChangeStatus;
        axis.midiController = midiController;
        axis.uiIndex = static_cast<int32_t>(position);
        // Both axes start centred, with the flag raised.
        axis.auxValue = 0.0f;
        axis.auxFlag = true;
    };
    setUpAxis(joystickX, kJoystickXControlId, kMidiGeneralPurpose1Controller, controlCount);
    setUpAxis(joystickY, kJoystickYControlId, kMidiGeneralPurpose2Controller, controlCount + 1);
    joystickX.dataType = kControlDataFloat;

    presetNames.fill("");
    // Only the first slot has a name; the remaining kPresetSlotCount - 1 stay empty.
    presetNames[0] = "Factory Preset";

    // Two extra slots for the axes. Their pointer slots stay null, and the index checks against
    // controlCount keep value writes away from them.
    controlPointers.assign(controlCount + 2, nullptr);
    controlInfos.assign(controlCount + 2, ControlInfo{});
    // Pending flags exist for the controls only; the axes never use deferred notification.
    controlChangePending = std::make_unique<std::atomic<bool>[]>(controlCount);
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        // These pointers stay valid because ControlList owns each record behind its own
        // allocation.
        controlPointers[index] = controlList.at(index);
        controlInfos[index].index = static_cast<int32_t>(index);
        controlInfos[index].controlId = controlPointers[index]->controlId;
    }
    // The public raw pointers alias the vectors' storage, so the vectors must not be resized
    // afterwards.
    controlArray = controlPointers.data();
    controlInfoArray = controlInfos.data();
}
