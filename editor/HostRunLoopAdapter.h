// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"

#include <memory>
#include <vector>

namespace Steinberg::Linux
{
class IRunLoop;
}

// The host's GUI run loop (the Linux run loop a VST3 host offers through its plug-in frame)
// as the kit's run loop: the editor's timers and the X connection's descriptor run in the
// host's own event loop, and the editor starts no thread.
class HostRunLoopAdapter final : public Kit::IRunLoop
{
public:
    // The loop the editor runs in: the host's, when it offers one (hostLoop is its
    // Steinberg::Linux::IRunLoop), else the window system's own messages (Windows hosts
    // offer none). Null when there is neither.
    static std::unique_ptr<Kit::IRunLoop> forHost(void* hostLoop);

    explicit HostRunLoopAdapter(Steinberg::Linux::IRunLoop& hostLoop);
    ~HostRunLoopAdapter() override;
    HostRunLoopAdapter(const HostRunLoopAdapter&) = delete;
    HostRunLoopAdapter& operator=(const HostRunLoopAdapter&) = delete;

    bool registerEventHandler(int fileDescriptor, Kit::IEventHandler* handler) override;
    bool unregisterEventHandler(Kit::IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, Kit::ITimerHandler* handler) override;
    bool unregisterTimer(Kit::ITimerHandler* handler) override;

private:
    class EventBridge;
    class TimerBridge;

    Steinberg::Linux::IRunLoop& hostLoop;
    std::vector<std::unique_ptr<EventBridge>> events;
    std::vector<std::unique_ptr<TimerBridge>> timers;
};
