// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CPlugIn.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// A joystick position in the joystick's own axes, each -1..1.
struct JoystickPosition
{
    float x = 0.0f;
    float y = 0.0f;
};

// Factory presets live in the control records: slot k of every control's presetValues, and of
// the two joystick records, together make preset k.
namespace FactoryPresetRecall
{

// The preset slot a program number names, or none when it names no slot.
std::optional<size_t> slotOf(double program);

// Writes preset `slot` into every control the way a host writes a normalized value (so an
// integer control rounds to its stored value), notified as `notification` says, and calls
// recalled(position, control, presetValue) right after each write.
void recallControls(CPlugIn& plugIn, size_t slot, ControlNotification notification,
                    const std::function<void(uint32_t position, const ControlRecord& control,
                                             float presetValue)>& recalled);

// The joystick position stored with preset `slot`. Moving the joystick is audio-side work, so
// the caller decides when the plug-in receives it.
JoystickPosition joystickPosition(const CPlugIn& plugIn, size_t slot);

} // namespace FactoryPresetRecall
