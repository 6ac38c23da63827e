// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <cstdint>

class CPlugIn;

// Turns the host's events into the plug-in's MIDI hooks.
namespace VST3Binding
{

// A 0..1 value on the 0..127 MIDI scale, truncated; values outside 0..1 (and NaN) are limited
// first so that the conversion stays defined.
uint32_t scaledTo127(double value);

// Note on, note off and polyphonic pressure; false for any other event type.
bool deliverNoteEvent(CPlugIn& plugIn, const Steinberg::Vst::Event& event);

// Everything the per-frame path understands: the note events above and raw MIDI messages that
// travel as chord events named "PLUGMIDI".
void dispatchFrameEvent(CPlugIn& plugIn, const Steinberg::Vst::Event& event);

} // namespace VST3Binding
