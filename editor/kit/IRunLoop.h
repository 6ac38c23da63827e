// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit
{

class IEventHandler
{
public:
    virtual ~IEventHandler() = default;
    // The registered file descriptor is readable.
    virtual void onEvent() = 0;
};

class ITimerHandler
{
public:
    virtual ~ITimerHandler() = default;
    virtual void onTimer() = 0;
};

// The GUI thread's event loop as the kit needs it: file descriptors to watch and
// repeating timers. A host binding adapts its host's loop to this; stand-alone
// programs and tests use PollRunLoop or ManualRunLoop. Every callback runs on the
// GUI thread and must return quickly.
class IRunLoop
{
public:
    virtual ~IRunLoop() = default;
    virtual bool registerEventHandler(int fileDescriptor, IEventHandler* handler) = 0;
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
    virtual bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

} // namespace Kit
