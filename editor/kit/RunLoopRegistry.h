// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"

namespace Kit
{

// The run loops available to the GUI thread, latest installed first. Timers started
// before any loop is installed wait and begin with the first one; timers of a loop
// that is uninstalled move to the next one (or wait again).
class RunLoopRegistry
{
public:
    static void install(IRunLoop* loop);
    static void uninstall(IRunLoop* loop);
    static IRunLoop* current();

    static void startTimer(ITimerHandler* handler, uint64_t intervalMs);
    static void stopTimer(ITimerHandler* handler);
};

} // namespace Kit
