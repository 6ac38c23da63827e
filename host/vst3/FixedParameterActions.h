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

} // namespace VST3Binding
