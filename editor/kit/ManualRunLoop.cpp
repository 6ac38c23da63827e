// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/ManualRunLoop.h"

#include <algorithm>
#include <poll.h>

namespace Kit
{

bool ManualRunLoop::registerEventHandler(int fileDescriptor, IEventHandler* handler)
{
    if (!handler || fileDescriptor < 0)
        return false;
    watches.push_back({fileDescriptor, handler});
    return true;
}

bool ManualRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    return std::erase_if(watches, [handler](const Watch& w) { return w.handler == handler; }) > 0;
}

bool ManualRunLoop::registerTimer(uint64_t intervalMs, ITimerHandler* handler)
{
    if (!handler)
        return false;
    schedule.add(handler, intervalMs, clockMs);
    return true;
}

bool ManualRunLoop::unregisterTimer(ITimerHandler* handler)
{
    return schedule.remove(handler);
}

void ManualRunLoop::advanceMs(uint64_t milliseconds)
{
    const uint64_t target = clockMs + milliseconds;
    while (auto due = schedule.nextDueMs())
    {
        if (*due > target)
            break;
        clockMs = std::max(clockMs, *due);
        schedule.fireNextDue(clockMs, true);
    }
    clockMs = target;
    dispatchPendingEvents();
}

void ManualRunLoop::dispatchPendingEvents()
{
    for (size_t i = 0; i < watches.size(); ++i)
    {
        pollfd request{watches[i].fileDescriptor, POLLIN, 0};
        if (poll(&request, 1, 0) > 0 && (request.revents & POLLIN))
            watches[i].handler->onEvent();
    }
}

} // namespace Kit
