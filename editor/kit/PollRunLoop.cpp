// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/PollRunLoop.h"

#include <algorithm>
#include <chrono>
#include <poll.h>

namespace Kit
{

uint64_t PollRunLoop::nowMs()
{
    using namespace std::chrono;
    // Steady clock: wall-clock changes don't move it, and only differences between readings
    // matter.
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PollRunLoop::iterate(uint64_t maximumWaitMs)
{
    uint64_t waitMs = maximumWaitMs;
    if (auto due = schedule.nextDueMs())
    {
        const uint64_t now = nowMs();
        // Wait no longer than the next timer: a timer due at 1050 with now at 1030 caps the wait
        // at 20; an overdue one makes it 0.
        waitMs = std::min(waitMs, *due > now ? *due - now : 0);
    }
    std::vector<pollfd> requests;
    for (const auto& watch : watches)
        requests.push_back({watch.fileDescriptor, POLLIN, 0});
    // The copy keeps indices in step with requests while handlers register or unregister
    // descriptors during dispatch.
    const std::vector<Watch> polled = watches;
    // With no descriptors, poll just sleeps for waitMs; a failure or timeout still goes on to the
    // timers.
    if (poll(requests.data(), requests.size(), static_cast<int>(waitMs)) > 0)
    {
        for (size_t i = 0; i < requests.size(); ++i)
        {
            // A handler unregistered by an earlier handler in this pass is skipped.
            const bool stillRegistered =
                std::any_of(watches.begin(), watches.end(),
                            [&](const Watch& w) { return w.handler == polled[i].handler; });
            if ((requests[i].revents & POLLIN) && stillRegistered)
                polled[i].handler->onEvent();
        }
    }
    const uint64_t now = nowMs();
    // Without catch-up an overdue timer is rescheduled past now, so each timer fires at most once
    // per turn and the loop ends.
    while (schedule.fireNextDue(now, false))
    {
    }
}

void PollRunLoop::run()
{
    quitRequested = false;
    // The one-second cap bounds the wait when no timer is due and no descriptor becomes readable.
    while (!quitRequested)
        iterate(1000);
}

bool PollRunLoop::runUntil(const std::function<bool()>& done, uint64_t timeoutMs)
{
    const uint64_t end = nowMs() + timeoutMs;
    quitRequested = false;
    while (!done() && !quitRequested)
    {
        const uint64_t now = nowMs();
        if (now >= end)
            break;
        // Slices of at most 20 ms make sure done() is checked again even if nothing wakes the
        // loop.
        iterate(std::min<uint64_t>(end - now, 20));
    }
    // Asked once more, so a condition met just at the timeout still counts.
    return done();
}

} // namespace Kit
