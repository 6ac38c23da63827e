// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/BlockEventList.h"

namespace Steinberg::Vst
{

// A non-positive capacity gives empty storage, so every addEvent fails.
BlockEventList::BlockEventList(int32 capacity)
    : events(static_cast<size_t>(capacity > 0 ? capacity : 0))
{
}

tresult PLUGIN_API BlockEventList::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IEventList)
    QUERY_INTERFACE(iid, obj, IEventList::iid, IEventList)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API BlockEventList::getEvent(int32 index, Event& e)
{
    // Only the first used slots are readable, even though the storage is larger.
    if (index < 0 || index >= used)
        return kInvalidArgument;
    e = events[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API BlockEventList::addEvent(Event& e)
{
    // When the list is full, the event is refused with kOutOfMemory and nothing is stored. clear
    // resets only the count, so the same storage serves block after block.
    if (used >= static_cast<int32>(events.size()))
        return kOutOfMemory;
    events[static_cast<size_t>(used++)] = e;
    return kResultOk;
}

} // namespace Steinberg::Vst
