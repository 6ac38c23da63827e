// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/WatchingRunLoop.h"

namespace Kit
{

// A run loop whose clock only moves when told: advanceMs fires every timer tick that
// falls inside the step, in time order. File descriptors are polled without waiting.
class ManualRunLoop : public WatchingRunLoop
{
public:
    void advanceMs(uint64_t milliseconds);
    uint64_t nowMs() const { return currentMs; }
    void dispatchPendingEvents();

private:
    uint64_t clockMs() const override { return currentMs; }

    uint64_t currentMs = 0;
};

} // namespace Kit
