// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/ManualRunLoop.h"

#include <algorithm>
#include <poll.h>

namespace Kit
{

void ManualRunLoop::advanceMs(uint64_t milliseconds)
{
    const uint64_t target = currentMs + milliseconds;
    // Fires one tick at a time and asks again for the earliest, so ticks of several timers
    // interleave in time order. catchUp keeps every missed tick: a 10 ms timer advanced by 35
    // fires at 10, 20 and 30.
    while (auto due = schedule.nextDueMs())
    {
        if (*due > target)
            break;
        // The clock never moves backwards, even for a tick due earlier.
        currentMs = std::max(currentMs, *due);
        schedule.fireNextDue(currentMs, true);
    }
    currentMs = target;
    dispatchPendingEvents();
}

void ManualRunLoop::dispatchPendingEvents()
{
    // The size is read on each pass because handlers may change the list.
    for (size_t i = 0; i < watches.size(); ++i)
    {
        pollfd request{watches[i].fileDescriptor, POLLIN, 0};
        // A zero timeout only checks and never waits.
        if (poll(&request, 1, 0) > 0 && (request.revents & POLLIN))
            watches[i].handler->onEvent();
    }
}

} // namespace Kit
