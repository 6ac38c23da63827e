// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/WatchingRunLoop.h"

#include <functional>

namespace Kit
{

// A small run loop of the kit's own for stand-alone programs, tests and hosts that turn it from
// their idle calls: waits in poll() on the registered descriptors until the next timer is due.
class PollRunLoop : public WatchingRunLoop
{
public:
    // Runs until quit() is called.
    void run();
    // Runs until done() returns true or timeoutMs passed; returns done()'s last answer.
    bool runUntil(const std::function<bool()>& done, uint64_t timeoutMs);
    void quit() { quitRequested = true; }
    // One turn without waiting: the readable descriptors' handlers, then the due timers. For a
    // loop that a host turns from its own idle calls.
    void runPending() { iterate(0); }

private:
    void iterate(uint64_t maximumWaitMs);
    uint64_t clockMs() const override { return nowMs(); }
    static uint64_t nowMs();

    bool quitRequested = false;
};

} // namespace Kit
