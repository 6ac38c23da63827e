// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"
#include "editor/kit/TimerSchedule.h"

#include <vector>

namespace Kit
{

// A run loop whose clock only moves when told: advanceMs fires every timer tick that
// falls inside the step, in time order. File descriptors are polled without waiting.
class ManualRunLoop : public IRunLoop
{
public:
    bool registerEventHandler(int fileDescriptor, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

    void advanceMs(uint64_t milliseconds);
    uint64_t nowMs() const { return clockMs; }
    void dispatchPendingEvents();

private:
    struct Watch
    {
        int fileDescriptor;
        IEventHandler* handler;
    };
    TimerSchedule schedule;
    std::vector<Watch> watches;
    uint64_t clockMs = 0;
};

} // namespace Kit
