// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/IdlePlugFrame.h"

#include <poll.h>

#include <algorithm>

namespace Steinberg
{

IdlePlugFrame::IdlePlugFrame(ResizeRequest resize) : ResizingPlugFrame(std::move(resize)) {}

tresult PLUGIN_API IdlePlugFrame::queryInterface(const TUID iid, void** obj)
{
    // Adds IRunLoop on top of the IPlugFrame ids answered by the base, so a view asking its frame
    // for a run loop finds this object.
    QUERY_INTERFACE(iid, obj, Linux::IRunLoop::iid, Linux::IRunLoop)
    return ResizingPlugFrame::queryInterface(iid, obj);
}

tresult PLUGIN_API IdlePlugFrame::registerEventHandler(Linux::IEventHandler* handler,
                                                       Linux::FileDescriptor fd)
{
    // A negative descriptor is rejected. One handler may register several descriptors, each with
    // its own entry.
    if (!handler || fd < 0)
        return kInvalidArgument;
    eventHandlers.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API IdlePlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    // Removes every entry of the handler, whatever its descriptor; kInvalidArgument when it had
    // none.
    const auto removed = std::erase_if(eventHandlers, [handler](const EventHandler& entry)
                                       { return entry.handler == handler; });
    return removed > 0 ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IdlePlugFrame::registerTimer(Linux::ITimerHandler* handler,
                                                Linux::TimerInterval milliseconds)
{
    // A zero interval is rejected. The first call comes one interval after registration, e.g. 16
    // ms registered at time t is first due at t+16 ms.
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    const Clock::duration interval = std::chrono::milliseconds(milliseconds);
    timers.push_back({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API IdlePlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto removed =
        std::erase_if(timers, [handler](const Timer& entry) { return entry.handler == handler; });
    return removed > 0 ? kResultOk : kInvalidArgument;
}

bool IdlePlugFrame::isTimerRegistered(Linux::ITimerHandler* handler) const
{
    return std::any_of(timers.begin(), timers.end(),
                       [handler](const Timer& entry) { return entry.handler == handler; });
}

bool IdlePlugFrame::isEventHandlerRegistered(Linux::IEventHandler* handler) const
{
    return std::any_of(eventHandlers.begin(), eventHandlers.end(),
                       [handler](const EventHandler& entry) { return entry.handler == handler; });
}

void IdlePlugFrame::idle(Clock::time_point now)
{
    // Readable descriptors are served before timers in each pass.
    runReadableHandlers();
    runDueTimers(now);
}

// A handler may unregister itself or others while it runs, so the calls go through a copy
// and skip whoever has left in the meantime.
void IdlePlugFrame::runDueTimers(Clock::time_point now)
{
    std::vector<Linux::ITimerHandler*> due;
    // Worked case: interval 10 ms, due at 100 ms, idle at 135 ms → onTimer runs once and the next
    // due time is 145 ms.
    for (Timer& timer : timers)
        if (timer.due <= now)
        {
            due.push_back(timer.handler);
            // Missed periods are not made up: the next call is one interval from now.
            timer.due = now + timer.interval;
        }
    // A handler unregistered by an earlier callback in this pass is skipped. A timer registered
    // during the pass is not in `due`, so it waits for a later call.
    for (Linux::ITimerHandler* handler : due)
        if (isTimerRegistered(handler))
            handler->onTimer();
}

void IdlePlugFrame::runReadableHandlers()
{
    if (eventHandlers.empty())
        return;
    // One pollfd per entry, in list order, so descriptors[i] matches snapshot[i] below.
    std::vector<pollfd> descriptors;
    for (const EventHandler& entry : eventHandlers)
        descriptors.push_back({entry.fd, POLLIN, 0});
    // A zero timeout makes poll return at once, so idle never blocks the host. On an error or when
    // nothing is readable, no handler runs.
    if (poll(descriptors.data(), descriptors.size(), 0) <= 0)
        return;
    // The copy is taken before any callback can change eventHandlers, so indexes still line up
    // with descriptors.
    const std::vector<EventHandler> snapshot = eventHandlers;
    for (size_t i = 0; i < snapshot.size(); ++i)
        if ((descriptors[i].revents & POLLIN) != 0 && isEventHandlerRegistered(snapshot[i].handler))
            snapshot[i].handler->onFDIsSet(snapshot[i].fd);
}

} // namespace Steinberg
