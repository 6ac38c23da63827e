// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MidiDispatch.h"

#include "core/CPlugIn.h"
#include "core/ForEachControl.h"
#include "core/ValueMapping.h"

#include <algorithm>

namespace MidiDispatch
{

namespace
{

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kPitchBendStatus = 0xE0;
constexpr uint8_t kClock = 0xF8;
constexpr uint8_t kModWheelController = 1;
constexpr uint8_t kAllNotesOffController = 123;
// Pitch bend's 14-bit value runs from 0 to 16383. Subtracting the centre gives a range of -8192 to
// 8191.
constexpr int32_t kPitchBendCentre = 8192;
constexpr int32_t kPitchBendRange = 8191;

} // namespace

void dispatchRawMidi(CPlugIn& plugIn, uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2)
{
    // In messages that come through dispatchMessage, controller 1 reaches this hook only when no
    // control listens to controller 1.
    if (status == kControlChange && data1 == kModWheelController)
    {
        plugIn.modWheelChanged(channel, data2);
        return;
    }
    if (status == kControlChange && data1 == kAllNotesOffController)
    {
        // All notes off goes out as one note-off with note and velocity 0 and the flag set to
        // true. The per-note calls in dispatchMessage pass false instead.
        plugIn.noteOff(channel, 0, 0, true);
        return;
    }
    if (status == kClock)
    {
        plugIn.clockTick();
        return;
    }
    if (status == kPitchBendStatus)
    {
        // Example: data1 0 and data2 0x40 give 0x40 << 7 = 8192, and 8192 - 8192 = 0 (no bend).
        // Data 0/0 gives -8192, which the clamp below raises to -8191, so the normalized value is
        // exactly -1.0.
        const int32_t value = ((data2 & 0x7F) << 7 | (data1 & 0x7F)) - kPitchBendCentre;
        plugIn.pitchBendChanged(channel, value,
                                static_cast<float>(std::max(value, -kPitchBendRange) /
                                                   static_cast<double>(kPitchBendRange)));
        return;
    }
    // Only messages that match none of the checks above get here. They are dropped unless the
    // plug-in asked for all MIDI.
    if (plugIn.wantsAllMidi)
        plugIn.rawMidiMessage(channel, status, data1, data2);
}

std::optional<uint32_t> controlForController(const CPlugIn& plugIn, int32_t number)
{
    std::optional<uint32_t> found;
    forEachControl(plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       // A negative number matches nothing. If several controls listen to the same
                       // controller, the last one visited wins, because found is overwritten each
                       // time.
                       if (control.midiEnabled && number >= 0 &&
                           control.midiController == static_cast<uint32_t>(number))
                           found = position;
                   });
    return found;
}

bool dispatchMessage(CPlugIn& plugIn, const uint8_t (&message)[3])
{
    const auto status = static_cast<uint8_t>(message[0] & 0xF0);
    const auto channel = static_cast<uint8_t>(message[0] & 0x0F);
    // A note-on with velocity 0 falls through to the note-off branch below, as MIDI treats it.
    if (status == kNoteOn && message[2] > 0)
    {
        plugIn.noteOn(channel, message[1], message[2]);
        return false;
    }
    if (status == kNoteOn || status == kNoteOff)
    {
        plugIn.noteOff(channel, message[1], message[2], false);
        return false;
    }
    if (status == kControlChange)
    {
        // A controller that a control listens to never reaches dispatchRawMidi. So a control
        // listening to controller 1 or 123 takes those messages away from the mod-wheel and
        // all-notes-off hooks.
        if (const std::optional<uint32_t> position = controlForController(plugIn, message[1]))
        {
            const ControlRecord& control = *plugIn.controlArray[*position];
            // Data 0 to 127 maps to 0 to 1. For example, 64 gives about 0.504.
            const float normalized = static_cast<float>(message[2]) / 127.0f;
            plugIn.setNormalizedControlValue(
                *position, ValueMapping::controlLinearPosition(control, normalized, true));
            return true;
        }
    }
    dispatchRawMidi(plugIn, channel, status, message[1], message[2]);
    return false;
}

} // namespace MidiDispatch
