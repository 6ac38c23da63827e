// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"

#include "clap/ext/posix-fd-support.h"
#include "clap/ext/timer-support.h"
#include "clap/host.h"

#include <vector>

namespace ClapBinding
{

// The host's GUI loop as the kit's run loop: timers through the host's timer support, the X
// connection's descriptor through its file-descriptor support. The editor starts no thread;
// the host calls back on its main thread, and the plug-in passes each call on here.
class ClapRunLoop final : public Kit::IRunLoop
{
public:
    // Whether the host offers both timer and file-descriptor support, which the editor needs.
    static bool hostSupports(const clap_host_t& host);

    explicit ClapRunLoop(const clap_host_t& host);
    ~ClapRunLoop() override;
    ClapRunLoop(const ClapRunLoop&) = delete;
    ClapRunLoop& operator=(const ClapRunLoop&) = delete;

    bool registerEventHandler(int fileDescriptor, Kit::IEventHandler* handler) override;
    bool unregisterEventHandler(Kit::IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, Kit::ITimerHandler* handler) override;
    bool unregisterTimer(Kit::ITimerHandler* handler) override;

    // The host's callbacks.
    void onTimer(clap_id timerId);
    void onFd(int fileDescriptor);

    size_t registrationCount() const { return timers.size() + watches.size(); }

private:
    struct Timer
    {
        clap_id id;
        Kit::ITimerHandler* handler;
    };
    struct Watch
    {
        int fileDescriptor;
        Kit::IEventHandler* handler;
    };

    const clap_host_t& host;
    const clap_host_timer_support_t* timerSupport = nullptr;
    const clap_host_posix_fd_support_t* fdSupport = nullptr;
    std::vector<Timer> timers;
    std::vector<Watch> watches;
};

} // namespace ClapBinding
