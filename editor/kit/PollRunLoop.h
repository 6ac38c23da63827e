// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"
#include "editor/kit/TimerSchedule.h"

#include <functional>
#include <vector>

namespace Kit
{

// A small run loop of the kit's own for stand-alone programs and tests: waits in
// poll() on the registered descriptors until the next timer is due.
class PollRunLoop : public IRunLoop
{
public:
    bool registerEventHandler(int fileDescriptor, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

    // Runs until quit() is called.
    void run();
    // Runs until done() returns true or timeoutMs passed; returns done()'s last answer.
    bool runUntil(const std::function<bool()>& done, uint64_t timeoutMs);
    void quit() { quitRequested = true; }

private:
    void iterate(uint64_t maximumWaitMs);
    static uint64_t nowMs();

    struct Watch
    {
        int fileDescriptor;
        IEventHandler* handler;
    };
    TimerSchedule schedule;
    std::vector<Watch> watches;
    bool quitRequested = false;
};

} // namespace Kit
