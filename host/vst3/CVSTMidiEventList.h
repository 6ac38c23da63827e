// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <cstdint>

class CPlugIn;

// The plug-in's view of one block's host events. The host binding sets the block's list before
// each block; a plug-in that holds this object can then pull the note events frame by frame.
class CVSTMidiEventList
{
public:
    explicit CVSTMidiEventList(CPlugIn* plugIn) : plugIn(plugIn) {}
    virtual ~CVSTMidiEventList() = default;

    // 0 when the block has no list.
    virtual int32_t eventCount();

    // Delivers the note events at `sampleOffset` that follow the read position; true when at
    // least one was delivered. Offsets are expected in increasing order within a block.
    virtual bool fireEventsAt(int32_t sampleOffset);

    void startBlock(Steinberg::Vst::IEventList* events);

private:
    bool readEvent(int32_t index, Steinberg::Vst::Event& event);

    CPlugIn* plugIn;
    Steinberg::Vst::IEventList* eventList = nullptr;
    int32_t readPosition = 0;
};
