// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace Steinberg::Vst
{

// The events of one block. Storage is reserved once for a fixed number of events so that
// filling the list on the audio thread allocates nothing; events past it are dropped.
class BlockEventList : public IEventList
{
public:
    explicit BlockEventList(int32 capacity);

    void clear() { used = 0; }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }

    int32 PLUGIN_API getEventCount() SMTG_OVERRIDE { return used; }
    tresult PLUGIN_API getEvent(int32 index, Event& e) SMTG_OVERRIDE;
    tresult PLUGIN_API addEvent(Event& e) SMTG_OVERRIDE;

private:
    std::vector<Event> events;
    int32 used = 0;
};

} // namespace Steinberg::Vst
