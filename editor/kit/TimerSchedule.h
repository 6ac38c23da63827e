// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kit
{

// Repeating timers against a millisecond clock supplied by the run loop that owns them.
// Handlers may add or remove timers (themselves included) while being called.
class TimerSchedule
{
public:
    void add(ITimerHandler* handler, uint64_t intervalMs, uint64_t nowMs);
    bool remove(ITimerHandler* handler);
    std::optional<uint64_t> nextDueMs() const;
    // Fires the earliest timer due at or before nowMs and schedules it again one
    // interval after its due time (or after nowMs when it fell behind by more than an
    // interval). False when nothing was due.
    bool fireNextDue(uint64_t nowMs, bool catchUp);
    bool isEmpty() const { return entries.empty(); }

private:
    struct Entry
    {
        ITimerHandler* handler;
        uint64_t intervalMs;
        uint64_t dueMs;
    };
    std::vector<Entry> entries;
};

} // namespace Kit
