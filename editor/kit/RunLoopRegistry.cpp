// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/RunLoopRegistry.h"

#include <algorithm>
#include <vector>

namespace Kit
{

namespace
{

// loop is null while the timer waits for a loop to be installed.
struct TimerEntry
{
    ITimerHandler* handler;
    uint64_t intervalMs;
    IRunLoop* loop;
};

std::vector<IRunLoop*>& loops()
{
    // Function-local statics exist on first use, whatever the order in which other files' statics
    // are initialised.
    static std::vector<IRunLoop*> installed;
    return installed;
}

std::vector<TimerEntry>& timers()
{
    static std::vector<TimerEntry> running;
    return running;
}

void attach(TimerEntry& entry)
{
    entry.loop = RunLoopRegistry::current();
    // A loop that refuses the timer leaves it waiting; the next install tries again.
    if (entry.loop && !entry.loop->registerTimer(entry.intervalMs, entry.handler))
        entry.loop = nullptr;
}

} // namespace

void RunLoopRegistry::install(IRunLoop* loop)
{
    if (!loop)
        return;
    loops().push_back(loop);
    // Only waiting timers move to the new loop; timers already attached stay where they are.
    for (auto& entry : timers())
        if (!entry.loop)
            attach(entry);
}

void RunLoopRegistry::uninstall(IRunLoop* loop)
{
    auto& all = loops();
    // Removed first, so attach below picks the next loop rather than the one leaving.
    all.erase(std::remove(all.begin(), all.end(), loop), all.end());
    for (auto& entry : timers())
    {
        if (entry.loop != loop)
            continue;
        // The leaving loop stops calling the handler before the timer moves on.
        loop->unregisterTimer(entry.handler);
        attach(entry);
    }
}

IRunLoop* RunLoopRegistry::current()
{
    // The latest installed loop wins.
    return loops().empty() ? nullptr : loops().back();
}

void RunLoopRegistry::startTimer(ITimerHandler* handler, uint64_t intervalMs)
{
    // One entry per handler: starting again replaces the interval and the loop.
    stopTimer(handler);
    timers().push_back({handler, intervalMs, nullptr});
    attach(timers().back());
}

void RunLoopRegistry::stopTimer(ITimerHandler* handler)
{
    auto& all = timers();
    auto it = std::find_if(all.begin(), all.end(),
                           [handler](const TimerEntry& entry) { return entry.handler == handler; });
    if (it == all.end())
        return;
    if (it->loop)
        it->loop->unregisterTimer(handler);
    all.erase(it);
}

} // namespace Kit
