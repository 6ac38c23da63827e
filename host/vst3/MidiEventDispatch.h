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

// A raw MIDI message: mod wheel, all notes off, clock and pitch bend go to their own hooks,
// everything else to rawMidiMessage when the plug-in wants all MIDI.
void dispatchRawMidi(CPlugIn& plugIn, uint8_t channel, uint8_t status, uint8_t data1,
                     uint8_t data2);

} // namespace VST3Binding
