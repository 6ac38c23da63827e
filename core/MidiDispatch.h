// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

class CPlugIn;

// MIDI as the plug-in object takes it, whatever format brought it.
namespace MidiDispatch
{

// A raw MIDI message: mod wheel, all notes off, clock and pitch bend go to their own hooks,
// everything else to rawMidiMessage when the plug-in wants all MIDI.
void dispatchRawMidi(CPlugIn& plugIn, uint8_t channel, uint8_t status, uint8_t data1,
                     uint8_t data2);

// List position of the control that MIDI controller `number` drives, or none.
std::optional<uint32_t> controlForController(const CPlugIn& plugIn, int32_t number);

// A whole MIDI message from a format that carries MIDI as it is: notes go to the note hooks, a
// controller that a control listens to sets that control across its tapered range (as a host's
// mapping of the controller to the control's parameter would), everything else goes on as in
// dispatchRawMidi. True when a control changed.
bool dispatchMessage(CPlugIn& plugIn, const uint8_t (&message)[3]);

} // namespace MidiDispatch
