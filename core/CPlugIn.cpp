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
constexpr float kSmootherTwoPi = 6.2831855f;

// Values arrive from hosts, state records, preset files and renderers; none of them may push a
// control outside its range (a delay of 1e9 ms would read outside the echo buffer).
std::optional<double> limitedToRange(const ControlRecord& control, float plain)
{
    if (std::isnan(plain))
        return std::nullopt;
    const double low = std::min(control.minValue, control.maxValue);
    const double high = std::max(control.minValue, control.maxValue);
    return std::clamp(static_cast<double>(plain), low, high);
}

float smootherCoefficient(int32_t sampleRate, float smoothingMs)
{
    return std::exp(-kSmootherTwoPi / (static_cast<float>(sampleRate) * smoothingMs * 0.001f));
}
} // namespace

CPlugIn::CPlugIn()
{
    ControlRecord::copyText(joystickX.name, "MIDI JS X");
    ControlRecord::copyText(joystickY.name, "MIDI JS Y");
}

CPlugIn::~CPlugIn() = default;

bool CPlugIn::prepareToProcess()
{
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        if (controlArray[index]->smoothingEnabled)
            prepareControlSmoother(*controlArray[index], getControlValue(index));
    }
    prepareControlSmoother(joystickX, loadRelaxed(joystickX.auxValue));
    prepareControlSmoother(joystickY, loadRelaxed(joystickY.auxValue));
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

bool CPlugIn::processSingleBuffer(const float*, float*, uint32_t, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::processBuffers(float**, float**, uint32_t, uint32_t)
{
    return true;
}

bool CPlugIn::processDoubleBuffers(double**, double**, uint32_t, uint32_t)
{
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

bool CPlugIn::initControls()
{
    return true;
}

bool CPlugIn::hostMessage(int32_t type, HostMessage* msg)
{
    if (!msg)
        return true;
    switch (type)
    {
    case kHostMessageApplySnapshot:
        if (messageMatchesControls(*msg) && msg->controlEntries && msg->timeInfo)
            applySnapshot(*msg);
        break;
    case kHostMessageCollectMeters:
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

void CPlugIn::setNormalizedControlValue(uint32_t index, float normalized, bool immediate,
                                        ControlNotification notification)
{
    if (!controlArray || index >= controlCount || !controlArray[index])
        return;
    const ControlRecord& control = *controlArray[index];
    const float plain = (control.maxValue - control.minValue) * normalized + control.minValue;
    writeControlValue(index, plain, IntConversion::Round, immediate, notification);
}

void CPlugIn::setControlValue(uint32_t index, float plain, ControlNotification notification)
{
    writeControlValue(index, plain, IntConversion::Truncate, false, notification);
}

void CPlugIn::writeControlValue(uint32_t index, float plain, IntConversion intConversion,
                                bool immediate, ControlNotification notification)
{
    if (!controlArray || index >= controlCount || !controlArray[index])
        return;
    ControlRecord& control = *controlArray[index];
    const std::optional<double> value = limitedToRange(control, plain);
    if (!value)
        return;
    const bool toSmoother = control.smoothingEnabled && !immediate;

    switch (control.dataType)
    {
    case kControlDataInt:
        if (!control.boundInt)
            return;
        storeRelaxed(*control.boundInt, static_cast<int32_t>(intConversion == IntConversion::Round
                                                                 ? std::floor(*value + 0.5)
                                                                 : std::trunc(*value)));
        break;
    case kControlDataEnum:
    {
        if (!control.boundEnum)
            return;
        const auto enumIndex = static_cast<uint32_t>(std::max(0.0, std::floor(*value + 0.5)));
        if (enumIndex == loadRelaxed(*control.boundEnum))
            return;
        storeRelaxed(*control.boundEnum, enumIndex);
        break;
    }
    case kControlDataFloat:
        if (!control.boundFloat)
            return;
        if (toSmoother)
            storeRelaxed(control.smoothTarget, static_cast<float>(*value));
        else
            storeRelaxed(*control.boundFloat, static_cast<float>(*value));
        break;
    case kControlDataDouble:
        if (!control.boundDouble)
            return;
        if (toSmoother)
            storeRelaxed(control.smoothTarget, static_cast<float>(*value));
        else
            storeRelaxed(*control.boundDouble, *value);
        break;
    default:
        return;
    }
    notifyControlChanged(index, notification);
}

void CPlugIn::notifyControlChanged(uint32_t index, ControlNotification notification)
{
    if (notification == ControlNotification::Now)
    {
        controlChanged(controlArray[index]->controlId);
        return;
    }
    controlChangePending[index].store(true, std::memory_order_release);
    anyControlChangePending.store(true, std::memory_order_release);
}

void CPlugIn::applyPendingControlChanges()
{
    if (!anyControlChangePending.exchange(false, std::memory_order_acquire))
        return;
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        if (controlChangePending[index].exchange(false, std::memory_order_acquire))
            controlChanged(controlArray[index]->controlId);
    }
}

float CPlugIn::getControlValue(uint32_t index) const
{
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
        return control.boundEnum ? static_cast<float>(loadRelaxed(*control.boundEnum)) : 0.0f;
    default:
        return 0.0f;
    }
}

ControlRecord* CPlugIn::findControlById(int32_t id) const
{
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        if (controlArray[index] && static_cast<int64_t>(controlArray[index]->controlId) == id)
            return controlArray[index];
    }
    return nullptr;
}

void CPlugIn::getJoystick(float* x, float* y) const
{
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
    if (std::isnan(value))
        return;
    storeJoystickAxis(axis, value, axis.smoothingEnabled);
    axis.auxFlag = fromHost;
    // A smoothing X axis reports the mix from the smoothing step instead.
    if (!joystickX.smoothingEnabled)
        reportJoystick();
}

void CPlugIn::storeJoystickAxis(ControlRecord& axis, float value, bool toSmoother)
{
    const std::optional<double> limited = limitedToRange(axis, value);
    if (limited)
        storeRelaxed(toSmoother ? axis.smoothTarget : axis.auxValue, static_cast<float>(*limited));
}

void CPlugIn::reportJoystick()
{
    const JoystickMix mix = computeJoystickMix(loadRelaxed(joystickX.auxValue),
                                               loadRelaxed(joystickY.auxValue), joystickX.auxFlag);
    joystickChanged(mix.a, mix.b, mix.c, mix.d, mix.acMix, mix.bdMix);
}

void CPlugIn::prepareControlSmoother(ControlRecord& control, float currentValue)
{
    const float coefficient = smootherCoefficient(sampleRate, control.smoothingMs);
    control.smoothCoeff = coefficient;
    control.smoothOneMinus = 1.0f - coefficient;
    control.smoothCoeffD = coefficient;
    control.smoothOneMinusD = 1.0 - static_cast<double>(coefficient);
    control.smoothState = control.smoothLast = currentValue;
    control.smoothStateD = control.smoothLastD = currentValue;
    storeRelaxed(control.smoothTarget, currentValue);
}

void CPlugIn::advanceControlSmoothing()
{
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        if (controlArray[index]->smoothingEnabled)
            advanceSmoothedControl(*controlArray[index]);
    }
    if (joystickX.smoothingEnabled || joystickY.smoothingEnabled)
    {
        advanceJoystickAxis(joystickX);
        advanceJoystickAxis(joystickY);
        reportJoystick();
    }
}

void CPlugIn::advanceSmoothedControl(ControlRecord& control)
{
    const float target = loadRelaxed(control.smoothTarget);
    if (control.dataType == kControlDataFloat && control.boundFloat)
    {
        const float s = target * control.smoothOneMinus + control.smoothState * control.smoothCoeff;
        control.smoothState = s;
        if (s == control.smoothLast)
        {
            storeRelaxed(*control.boundFloat, target);
            return;
        }
        control.smoothLast = s;
        storeRelaxed(*control.boundFloat, s);
        controlChanged(control.controlId);
    }
    else if (control.dataType == kControlDataDouble && control.boundDouble)
    {
        const double s =
            target * control.smoothOneMinusD + control.smoothStateD * control.smoothCoeffD;
        control.smoothStateD = s;
        if (s == control.smoothLastD)
        {
            storeRelaxed(*control.boundDouble, static_cast<double>(target));
            return;
        }
        control.smoothLastD = s;
        storeRelaxed(*control.boundDouble, s);
        controlChanged(control.controlId);
    }
}

void CPlugIn::advanceJoystickAxis(ControlRecord& axis)
{
    if (!axis.smoothingEnabled)
        return;
    const float target = loadRelaxed(axis.smoothTarget);
    axis.smoothState = target * axis.smoothOneMinus + axis.smoothState * axis.smoothCoeff;
    storeRelaxed(axis.auxValue, axis.smoothState);
}

bool CPlugIn::messageMatchesControls(const HostMessage& msg) const
{
    return controlArray && msg.count >= 0 && static_cast<uint32_t>(msg.count) == controlCount + 2;
}

void CPlugIn::applySnapshot(const HostMessage& msg)
{
    hostTimeInfo = *msg.timeInfo;
    const ControlInfo* entries = msg.controlEntries;
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        if (entries[index].changed)
            setNormalizedControlValue(index, entries[index].value, msg.immediate);
    }
    const ControlInfo& xEntry = entries[controlCount];
    const ControlInfo& yEntry = entries[controlCount + 1];
    if (!xEntry.changed && !yEntry.changed)
        return;
    storeJoystickAxis(joystickX, xEntry.auxValue, joystickX.smoothingEnabled && !msg.immediate);
    storeJoystickAxis(joystickY, yEntry.auxValue, joystickY.smoothingEnabled && !msg.immediate);
    joystickX.auxFlag = joystickY.auxFlag = xEntry.auxFlag;
    if (!joystickX.smoothingEnabled || msg.immediate)
        reportJoystick();
}

void CPlugIn::collectMeters(HostMessage& msg)
{
    for (uint32_t entry = 0; entry < controlCount + 2; ++entry)
        controlInfoArray[entry].changed = false;
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        const ControlRecord& control = *controlArray[index];
        if (control.controlType != kControlTypeMeter || !control.meterSource ||
            control.uiIndex < 0 || static_cast<uint32_t>(control.uiIndex) >= controlCount + 2)
            continue;
        ControlInfo& info = controlInfoArray[control.uiIndex];
        info.value = loadRelaxed(*control.meterSource);
        info.changed = true;
    }
    msg.controlInfoResult = controlInfoArray;
}

void CPlugIn::finishControlSetup()
{
    for (size_t button = 0; button < kAssignableButtonCount; ++button)
    {
        // Built apart and moved in: g++ 12 at -O2 warns falsely (-Wrestrict) when a literal is
        // copied into an existing string.
        std::string name("B");
        name += std::to_string(button + 1);
        assignableButtonNames[button] = std::move(name);
    }
    hasCustomEditor = true;
    tailMs = 500.0f;
    latencySamples = 0.0f;

    const auto setUpAxis =
        [](ControlRecord& axis, uint32_t controlId, uint32_t midiController, int32_t uiIndex)
    {
        axis.controlId = controlId;
        axis.minValue = -1.0f;
        axis.maxValue = 1.0f;
        axis.midiEnabled = false;
        axis.midiStatus = 176;
        axis.midiController = midiController;
        axis.uiIndex = uiIndex;
        axis.smoothingEnabled = false;
        axis.smoothingMs = 100.0f;
        axis.auxValue = 0.0f;
        axis.auxFlag = true;
    };
    setUpAxis(joystickX, kJoystickXControlId, 16, 36);
    setUpAxis(joystickY, kJoystickYControlId, 17, 37);
    joystickX.dataType = kControlDataFloat;

    presetNames.fill("");
    presetNames[0] = "Factory Preset";

    controlCount = static_cast<uint32_t>(controlList.size());
    controlPointers.assign(controlCount + 2, nullptr);
    controlInfos.assign(controlCount + 2, ControlInfo{});
    controlChangePending = std::make_unique<std::atomic<bool>[]>(controlCount);
    for (uint32_t index = 0; index < controlCount; ++index)
    {
        controlPointers[index] = controlList.at(index);
        controlInfos[index].index = static_cast<int32_t>(index);
        controlInfos[index].controlId = controlPointers[index]->controlId;
    }
    controlArray = controlPointers.data();
    controlInfoArray = controlInfos.data();
}
