// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/base/ibstream.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

class CPlugIn;
class MainThreadWrites;

// The host state record between the host's stream and the component: written from the plug-in
// object, loaded into the plug-in object (the audio side) or into the controller's parameter
// objects. Both loads apply every value read before a short record ends and then fail.
namespace VST3Binding
{

class AudioProcessing;

Steinberg::tresult writeComponentState(Steinberg::IBStream& stream, const CPlugIn& plugIn,
                                       const AudioProcessing& audio,
                                       const MainThreadWrites& mainThreadWrites);

Steinberg::tresult loadComponentState(Steinberg::IBStream& stream, CPlugIn& plugIn,
                                      AudioProcessing& audio, MainThreadWrites& mainThreadWrites);

// Sets the controller's parameters with the base setter, so nothing is echoed to the editor.
Steinberg::tresult loadControllerState(Steinberg::IBStream& stream, const CPlugIn& plugIn,
                                       Steinberg::Vst::EditController& controller);

} // namespace VST3Binding
