// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/HostRunLoopAdapter.h"

#include "editor/kit/platform/WindowFactory.h"
#include "pluginterfaces/gui/iplugview.h"

#include <algorithm>

using namespace Steinberg;

// On Linux a non-null host loop is wrapped. In every other case, and on every other platform, the
// window system's loop from the platform layer is returned.
std::unique_ptr<Kit::IRunLoop> HostRunLoopAdapter::forHost([[maybe_unused]] void* hostLoop)
{
#if SMTG_OS_LINUX
    if (hostLoop)
        return std::make_unique<HostRunLoopAdapter>(*static_cast<Linux::IRunLoop*>(hostLoop));
#endif
    return Kit::Platform::createSystemRunLoop();
}

// Only Linux hosts offer a run loop to adapt.
#if SMTG_OS_LINUX

namespace
{
// The host holds our handlers only between register and unregister; their lifetime is ours.
template <typename Interface> class UncountedHandler : public Interface
{
public:
    // Answers only for the handler interface and FUnknown, and hands out this pointer without
    // counting a reference.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, Interface::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // The count is fixed at 1, so nothing the host does with addRef or release frees a bridge; the
    // adapter's vectors own every bridge.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// A linear search by the kit handler that a bridge forwards to. The first match wins, so a handler
// registered twice loses one bridge per unregister call.
template <typename Bridge, typename Handler>
auto findBridge(std::vector<std::unique_ptr<Bridge>>& bridges, Handler* handler)
{
    return std::find_if(bridges.begin(), bridges.end(),
                        [handler](const auto& bridge) { return bridge->target == handler; });
}
} // namespace

class HostRunLoopAdapter::EventBridge final : public UncountedHandler<Linux::IEventHandler>
{
public:
    explicit EventBridge(Kit::IEventHandler* handler) : target(handler) {}
    // The descriptor number is dropped, because each bridge serves exactly one kit handler.
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { target->onEvent(); }
    Kit::IEventHandler* target;
};

class HostRunLoopAdapter::TimerBridge final : public UncountedHandler<Linux::ITimerHandler>
{
public:
    explicit TimerBridge(Kit::ITimerHandler* handler) : target(handler) {}
    void PLUGIN_API onTimer() override { target->onTimer(); }
    Kit::ITimerHandler* target;
};

HostRunLoopAdapter::HostRunLoopAdapter(Linux::IRunLoop& loop) : hostLoop(loop) {}

// Every bridge still held is unregistered before the vectors free it, so the host is left with no
// pointer to a destroyed bridge.
HostRunLoopAdapter::~HostRunLoopAdapter()
{
    for (const auto& bridge : events)
        hostLoop.unregisterEventHandler(bridge.get());
    for (const auto& bridge : timers)
        hostLoop.unregisterTimer(bridge.get());
}

bool HostRunLoopAdapter::registerEventHandler(int fileDescriptor, Kit::IEventHandler* handler)
{
    auto bridge = std::make_unique<EventBridge>(handler);
    // A bridge is kept only when the host answers kResultTrue; otherwise it is freed on return and
    // false is reported.
    if (hostLoop.registerEventHandler(bridge.get(), fileDescriptor) != kResultTrue)
        return false;
    events.push_back(std::move(bridge));
    return true;
}

bool HostRunLoopAdapter::unregisterEventHandler(Kit::IEventHandler* handler)
{
    const auto found = findBridge(events, handler);
    if (found == events.end())
        return false;
    // The bridge is unregistered with the host before erase destroys it.
    hostLoop.unregisterEventHandler(found->get());
    events.erase(found);
    return true;
}

bool HostRunLoopAdapter::registerTimer(uint64_t intervalMs, Kit::ITimerHandler* handler)
{
    auto bridge = std::make_unique<TimerBridge>(handler);
    // The interval is passed to the host unchanged, in milliseconds.
    if (hostLoop.registerTimer(bridge.get(), intervalMs) != kResultTrue)
        return false;
    timers.push_back(std::move(bridge));
    return true;
}

bool HostRunLoopAdapter::unregisterTimer(Kit::ITimerHandler* handler)
{
    const auto found = findBridge(timers, handler);
    if (found == timers.end())
        return false;
    hostLoop.unregisterTimer(found->get());
    timers.erase(found);
    return true;
}

#endif
