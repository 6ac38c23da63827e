// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"
#include "editor/kit/TimerSchedule.h"

#include <vector>

namespace Kit
{

// The bookkeeping the kit's own run loops share: the watched file descriptors and the timer
// schedule, with timers counted from the loop's clock. The loops differ in how they wait and
// in what their clock is.
class WatchingRunLoop : public IRunLoop
{
public:
    bool registerEventHandler(int fileDescriptor, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

protected:
    struct Watch
    {
        int fileDescriptor;
        IEventHandler* handler;
    };

    virtual uint64_t clockMs() const = 0;

    TimerSchedule schedule;
    std::vector<Watch> watches;
};

} // namespace Kit
