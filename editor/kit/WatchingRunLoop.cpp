// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/WatchingRunLoop.h"

namespace Kit
{

bool WatchingRunLoop::registerEventHandler(int fileDescriptor, IEventHandler* handler)
{
    // Null handlers and negative descriptors are refused; the same handler may watch several
    // descriptors.
    if (!handler || fileDescriptor < 0)
        return false;
    watches.push_back({fileDescriptor, handler});
    return true;
}

bool WatchingRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    // Removes every watch of the handler; true when there was at least one.
    return std::erase_if(watches, [handler](const Watch& w) { return w.handler == handler; }) > 0;
}

bool WatchingRunLoop::registerTimer(uint64_t intervalMs, ITimerHandler* handler)
{
    if (!handler)
        return false;
    // Counted from this loop's clock, so the first tick comes one interval later; registering
    // again restarts the timer.
    schedule.add(handler, intervalMs, clockMs());
    return true;
}

bool WatchingRunLoop::unregisterTimer(ITimerHandler* handler)
{
    // False when the handler had no timer.
    return schedule.remove(handler);
}

} // namespace Kit
