// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FactoryPresetRecall.h"

#include "core/ForEachControl.h"

#include <cmath>

namespace FactoryPresetRecall
{

namespace
{

// Presets store the joystick in the frame of the pad's corners: the pad turned by 45 degrees
// and scaled by 1.414 (about the square root of two), so that a stored corner (+-1, +-1) is the
// end of one joystick axis. Recall turns the position back, x = (x0 - y0) / sqrt 2 and
// y = (x0 + y0) / sqrt 2, and removes the scale; the joystick limits the slight overshoot.
constexpr double kSqrt2 = 1.41421356;
constexpr double kPresetCornerScale = 1.414;

float linearPosition(const ControlRecord& control, float plain)
{
    return (plain - control.minValue) / (control.maxValue - control.minValue);
}

} // namespace

std::optional<size_t> slotOf(double program)
{
    const double slot = std::trunc(program);
    if (!(slot >= 0.0 && slot < static_cast<double>(kPresetSlotCount)))
        return std::nullopt;
    return static_cast<size_t>(slot);
}

void recallControls(CPlugIn& plugIn, size_t slot, ControlNotification notification,
                    const std::function<void(uint32_t position, const ControlRecord& control,
                                             float presetValue)>& recalled)
{
    forEachControl(plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       const auto presetValue = static_cast<float>(control.presetValues[slot]);
                       plugIn.setNormalizedControlValue(
                           position, linearPosition(control, presetValue), notification);
                       recalled(position, control, presetValue);
                   });
}

JoystickPosition joystickPosition(const CPlugIn& plugIn, size_t slot)
{
    const double x0 = plugIn.joystickX.presetValues[slot];
    const double y0 = plugIn.joystickY.presetValues[slot];
    return {static_cast<float>((x0 - y0) / kSqrt2 / kPresetCornerScale),
            static_cast<float>((x0 + y0) / kSqrt2 / kPresetCornerScale)};
}

} // namespace FactoryPresetRecall
