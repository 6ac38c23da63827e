// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

#include <functional>

class CPlugIn;

// The host parameters a component publishes for its plug-in object, in publishing order: one
// per control (its id is the control's list position), then the framework's fixed parameters
// and the factory-preset list.
namespace VST3Binding
{

// One parameter per published control, at the plug-in's current values; meter(id) is told of
// every meter among them.
void publishControlParameters(Steinberg::Vst::ParameterContainer& parameters, const CPlugIn& plugIn,
                              const std::function<void(Steinberg::int32 id)>& meter);

// Joystick, the named assignable buttons, bypass, MIDI, and "Factory Presets" when the plug-in
// names at least one preset.
void publishFixedParameters(Steinberg::Vst::ParameterContainer& parameters, const CPlugIn& plugIn);

} // namespace VST3Binding
