// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <atomic>

class CPlugIn;

namespace VST3Binding
{

// What the audio side does with a change of one of the framework's fixed parameters (buttons,
// joystick, bypass, MIDI). Any other id is ignored.
void applyFixedParameterChange(CPlugIn& plugIn, std::atomic<bool>& bypass,
                               Steinberg::Vst::ParamID id, double normalized);

// The bypass parameter's normalized value as the bypass switch.
inline bool bypassOf(double normalized)
{
    return normalized != 0.0;
}

// The joystick parameters' 0..1 as the joystick's -1..1.
inline double joystickPositionOf(double normalized)
{
    return 2.0 * normalized - 1.0;
}

} // namespace VST3Binding
