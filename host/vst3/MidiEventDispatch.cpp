// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/MidiEventDispatch.h"

#include "core/CPlugIn.h"
#include "core/MidiDispatch.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VST3Binding
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The text that marks a chord event as carrying raw MIDI bytes.
constexpr std::string_view kRawMidiChordName = "PLUGMIDI";

constexpr uint8_t kPolyPressure = 0xA0;

bool isRawMidiChord(const ChordEvent& chord)
{
    if (!chord.text)
        return false;
    size_t length = 0;
    // Counts at most one character past the name's length, so a longer or unterminated text stops
    // early. For example, "PLUGMIDIX" counts to 9 and is rejected.
    while (chord.text[length] != 0 && length <= kRawMidiChordName.size())
        ++length;
    if (length != kRawMidiChordName.size())
        return false;
    // Compares character by character, widening each expected ASCII character to TChar.
    return std::equal(kRawMidiChordName.begin(), kRawMidiChordName.end(), chord.text,
                      [](char expected, TChar actual)
                      { return actual == static_cast<TChar>(expected); });
}

} // namespace

uint32_t scaledTo127(double value)
{
    // NaN becomes 0, and values are clamped to 0..1 before scaling. For example, 1.0 gives 127,
    // 0.999 gives 126.87 truncated to 126, and -0.5 gives 0.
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
        // Polyphonic pressure goes out as a raw message with status 0xA0 on the event's channel,
        // with the pitch and the pressure on the 0..127 scale.
        plugIn.rawMidiMessage(static_cast<uint8_t>(event.polyPressure.channel), kPolyPressure,
                              static_cast<uint8_t>(event.polyPressure.pitch),
                              static_cast<uint8_t>(scaledTo127(event.polyPressure.pressure)));
        return true;
    // Returning false lets dispatchFrameEvent try the event as a raw-MIDI chord.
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
        // The raw message's four bytes travel in the chord's root, bassNote, mask and textLen
        // fields, each cut to 8 bits. Chord events with any other name are dropped.
        MidiDispatch::dispatchRawMidi(plugIn, static_cast<uint8_t>(event.chord.root),
                                      static_cast<uint8_t>(event.chord.bassNote),
                                      static_cast<uint8_t>(event.chord.mask),
                                      static_cast<uint8_t>(event.chord.textLen));
    }
}

} // namespace VST3Binding
