// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MidiDispatch.h"

#include "core/CPlugIn.h"
#include "core/ForEachControl.h"

#include <algorithm>

namespace MidiDispatch
{

namespace
{

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kPitchBendStatus = 0xE0;
constexpr uint8_t kClock = 0xF8;
constexpr uint8_t kModWheelController = 1;
constexpr uint8_t kAllNotesOffController = 123;
constexpr int32_t kPitchBendCentre = 8192;
constexpr int32_t kPitchBendRange = 8191;

} // namespace

void dispatchRawMidi(CPlugIn& plugIn, uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2)
{
    if (status == kControlChange && data1 == kModWheelController)
    {
        plugIn.modWheelChanged(channel, data2);
        return;
    }
    if (status == kControlChange && data1 == kAllNotesOffController)
    {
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
        const int32_t value = ((data2 & 0x7F) << 7 | (data1 & 0x7F)) - kPitchBendCentre;
        plugIn.pitchBendChanged(channel, value,
                                static_cast<float>(std::max(value, -kPitchBendRange) /
                                                   static_cast<double>(kPitchBendRange)));
        return;
    }
    if (plugIn.wantsAllMidi)
        plugIn.rawMidiMessage(channel, status, data1, data2);
}

std::optional<uint32_t> controlForController(const CPlugIn& plugIn, int32_t number)
{
    std::optional<uint32_t> found;
    forEachControl(plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       if (control.midiEnabled && number >= 0 &&
                           control.midiController == static_cast<uint32_t>(number))
                           found = position;
                   });
    return found;
}

} // namespace MidiDispatch
