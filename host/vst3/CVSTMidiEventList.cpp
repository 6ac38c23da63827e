// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/CVSTMidiEventList.h"

#include "host/vst3/MidiEventDispatch.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

int32_t CVSTMidiEventList::eventCount()
{
    return eventList ? eventList->getEventCount() : 0;
}

bool CVSTMidiEventList::fireEventsAt(int32_t sampleOffset)
{
    Event event{};
    // The read position moves only when the next event falls exactly on this offset; otherwise it
    // stays for a later frame.
    if (!plugIn || !readEvent(readPosition, event) || event.sampleOffset != sampleOffset)
        return false;
    bool delivered = false;
    do
    {
        // The delivery call comes first, so every event at the offset is sent even after one
        // succeeded.
        delivered = VST3Binding::deliverNoteEvent(*plugIn, event) || delivered;
        ++readPosition;
    } while (readEvent(readPosition, event) && event.sampleOffset == sampleOffset);
    return delivered;
}

void CVSTMidiEventList::startBlock(IEventList* events)
{
    eventList = events;
    readPosition = 0;
}

bool CVSTMidiEventList::readEvent(int32_t index, Event& event)
{
    return eventList && eventList->getEvent(index, event) == kResultOk;
}
