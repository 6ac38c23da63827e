// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/TimerSchedule.h"

#include <algorithm>

namespace Kit
{

void TimerSchedule::add(ITimerHandler* handler, uint64_t intervalMs, uint64_t nowMs)
{
    // One entry per handler: adding again restarts the timer.
    remove(handler);
    // Zero becomes 1 ms, so every tick falls after now and the firing loops end.
    const uint64_t interval = std::max<uint64_t>(intervalMs, 1);
    // The first tick comes one interval after now, not at once.
    entries.push_back({handler, interval, nowMs + interval});
}

bool TimerSchedule::remove(ITimerHandler* handler)
{
    const auto before = entries.size();
    // erase_if removes every entry of the handler; comparing sizes tells whether any existed.
    std::erase_if(entries, [handler](const Entry& entry) { return entry.handler == handler; });
    return entries.size() != before;
}

std::optional<uint64_t> TimerSchedule::nextDueMs() const
{
    if (entries.empty())
        return std::nullopt;
    // Linear scan; on equal due times the entry added first wins.
    return std::min_element(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.dueMs < b.dueMs; })
        ->dueMs;
}

bool TimerSchedule::fireNextDue(uint64_t nowMs, bool catchUp)
{
    auto earliest =
        std::min_element(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.dueMs < b.dueMs; });
    if (earliest == entries.end() || earliest->dueMs > nowMs)
        return false;
    // The handler is read and the entry rescheduled before the call, because onTimer may add or
    // remove entries and invalidate earliest.
    ITimerHandler* handler = earliest->handler;
    earliest->dueMs += earliest->intervalMs;
    // Interval 10, due 100, now 135: catch-up gives 110, so ticks at 110, 120 and 130 follow;
    // otherwise the next is 145.
    if (!catchUp && earliest->dueMs <= nowMs)
        earliest->dueMs = nowMs + earliest->intervalMs;
    handler->onTimer();
    return true;
}

} // namespace Kit
