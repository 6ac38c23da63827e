// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/vst3/sdk/ResizingPlugFrame.h"

#include <chrono>
#include <vector>

namespace Steinberg
{

// The frame an X11 editor view is attached to when the host has no VST3 run loop of its own (a
// VST2 host): the view's timers and file-descriptor handlers run whenever the host gives the
// editor idle time. Used on the editor's thread only.
class IdlePlugFrame : public ResizingPlugFrame, public Linux::IRunLoop
{
public:
    using Clock = std::chrono::steady_clock;

    explicit IdlePlugFrame(ResizeRequest resize);
    virtual ~IdlePlugFrame() = default;

    // Runs every timer whose interval has passed and every handler whose descriptor is
    // readable. Handlers may register and unregister during the call.
    void idle(Clock::time_point now = Clock::now());

    size_t timerCount() const { return timers.size(); }
    size_t eventHandlerCount() const { return eventHandlers.size(); }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler,
                                            Linux::FileDescriptor fd) SMTG_OVERRIDE;
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) SMTG_OVERRIDE;
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) SMTG_OVERRIDE;
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) SMTG_OVERRIDE;

private:
    struct Timer
    {
        Linux::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };
    struct EventHandler
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    void runDueTimers(Clock::time_point now);
    void runReadableHandlers();
    bool isTimerRegistered(Linux::ITimerHandler* handler) const;
    bool isEventHandlerRegistered(Linux::IEventHandler* handler) const;

    std::vector<Timer> timers;
    std::vector<EventHandler> eventHandlers;
};

} // namespace Steinberg
