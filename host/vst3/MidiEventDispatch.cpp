// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/MidiEventDispatch.h"

#include "core/CPlugIn.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

constexpr std::string_view kRawMidiChordName = "PLUGMIDI";

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kPolyPressure = 0xA0;
constexpr uint8_t kPitchBendStatus = 0xE0;
constexpr uint8_t kClock = 0xF8;
constexpr uint8_t kModWheelController = 1;
constexpr uint8_t kAllNotesOffController = 123;
constexpr int32_t kPitchBendCentre = 8192;
constexpr int32_t kPitchBendRange = 8191;

bool isRawMidiChord(const ChordEvent& chord)
{
    if (!chord.text)
        return false;
    size_t length = 0;
    while (chord.text[length] != 0 && length <= kRawMidiChordName.size())
        ++length;
    if (length != kRawMidiChordName.size())
        return false;
    return std::equal(kRawMidiChordName.begin(), kRawMidiChordName.end(), chord.text,
                      [](char expected, TChar actual)
                      { return actual == static_cast<TChar>(expected); });
}

} // namespace

uint32_t scaledTo127(double value)
{
    const double limited = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    return static_cast<uint32_t>(limited * 127.0);
}

bool deliverNoteEvent(CPlugIn& plugIn, const Event& event)
{
    switch (event.type)
    {
    case Event::kNoteOnEvent:
        plugIn.noteOn(static_cast<uint32_t>(event.noteOn.channel),
                      static_cast<uint32_t>(event.noteOn.pitch),
                      scaledTo127(event.noteOn.velocity));
        return true;
    case Event::kNoteOffEvent:
        plugIn.noteOff(static_cast<uint32_t>(event.noteOff.channel),
                       static_cast<uint32_t>(event.noteOff.pitch),
                       scaledTo127(event.noteOff.velocity), false);
        return true;
    case Event::kPolyPressureEvent:
        plugIn.rawMidiMessage(static_cast<uint8_t>(event.polyPressure.channel), kPolyPressure,
                              static_cast<uint8_t>(event.polyPressure.pitch),
                              static_cast<uint8_t>(scaledTo127(event.polyPressure.pressure)));
        return true;
    default:
        return false;
    }
}

void dispatchFrameEvent(CPlugIn& plugIn, const Event& event)
{
    if (deliverNoteEvent(plugIn, event))
        return;
    if (event.type == Event::kChordEvent && isRawMidiChord(event.chord))
    {
        dispatchRawMidi(plugIn, static_cast<uint8_t>(event.chord.root),
                        static_cast<uint8_t>(event.chord.bassNote),
                        static_cast<uint8_t>(event.chord.mask),
                        static_cast<uint8_t>(event.chord.textLen));
    }
}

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

} // namespace VST3Binding
