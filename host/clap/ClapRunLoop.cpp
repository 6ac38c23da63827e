// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/clap/ClapRunLoop.h"

#include <algorithm>

namespace ClapBinding
{

namespace
{

// Casts whatever the host's get_extension returns to the requested extension struct; the result is
// null when the host does not offer that id.
template <typename Extension>
const Extension* hostExtension(const clap_host_t& host, const char* id)
{
    return static_cast<const Extension*>(host.get_extension(&host, id));
}

} // namespace

// Both extensions must be present and all four register and unregister pointers set; a host with
// timer support but no descriptor support gets false here.
bool ClapRunLoop::hostSupports(const clap_host_t& host)
{
    const auto* timerSupport =
        hostExtension<clap_host_timer_support_t>(host, CLAP_EXT_TIMER_SUPPORT);
    const auto* fdSupport =
        hostExtension<clap_host_posix_fd_support_t>(host, CLAP_EXT_POSIX_FD_SUPPORT);
    return timerSupport && timerSupport->register_timer && timerSupport->unregister_timer &&
           fdSupport && fdSupport->register_fd && fdSupport->unregister_fd;
}

// Both extensions are looked up once and kept; either may stay null, and then the matching
// register call returns false without touching the host.
ClapRunLoop::ClapRunLoop(const clap_host_t& clapHost)
    : host(clapHost),
      timerSupport(hostExtension<clap_host_timer_support_t>(host, CLAP_EXT_TIMER_SUPPORT)),
      fdSupport(hostExtension<clap_host_posix_fd_support_t>(host, CLAP_EXT_POSIX_FD_SUPPORT))
{
}

// Every timer and descriptor still registered is handed back to the host, so that no host callback
// remains tied to this loop once it is gone.
ClapRunLoop::~ClapRunLoop()
{
    for (const Timer& timer : timers)
        timerSupport->unregister_timer(&host, timer.id);
    for (const Watch& watch : watches)
        fdSupport->unregister_fd(&host, watch.fileDescriptor);
}

// The descriptor is watched for reading only, and the entry is recorded only after the host
// accepts it, so onFd never finds a descriptor the host refused.
bool ClapRunLoop::registerEventHandler(int fileDescriptor, Kit::IEventHandler* handler)
{
    if (!fdSupport || !handler ||
        !fdSupport->register_fd(&host, fileDescriptor, CLAP_POSIX_FD_READ))
        return false;
    watches.push_back({fileDescriptor, handler});
    return true;
}

// Only the first entry with this handler is removed; a handler registered twice needs two calls.
bool ClapRunLoop::unregisterEventHandler(Kit::IEventHandler* handler)
{
    const auto found =
        std::find_if(watches.begin(), watches.end(),
                     [handler](const Watch& watch) { return watch.handler == handler; });
    if (found == watches.end())
        return false;
    fdSupport->unregister_fd(&host, found->fileDescriptor);
    watches.erase(found);
    return true;
}

// The interval is raised to at least 1 ms and then narrowed to 32 bits, so a request of 0 ms
// becomes 1 ms; the host writes the id, and the entry is stored only when registration succeeds.
bool ClapRunLoop::registerTimer(uint64_t intervalMs, Kit::ITimerHandler* handler)
{
    clap_id id = CLAP_INVALID_ID;
    if (!timerSupport || !handler ||
        !timerSupport->register_timer(
            &host, static_cast<uint32_t>(std::max<uint64_t>(intervalMs, 1)), &id))
        return false;
    timers.push_back({id, handler});
    return true;
}

// Only the first timer with this handler is unregistered and erased.
bool ClapRunLoop::unregisterTimer(Kit::ITimerHandler* handler)
{
    const auto found =
        std::find_if(timers.begin(), timers.end(),
                     [handler](const Timer& timer) { return timer.handler == handler; });
    if (found == timers.end())
        return false;
    timerSupport->unregister_timer(&host, found->id);
    timers.erase(found);
    return true;
}

// A handler may unregister itself or others while it runs: each call looks the handler up
// again instead of walking a list that may change under it.
void ClapRunLoop::onTimer(clap_id timerId)
{
    const auto found = std::find_if(timers.begin(), timers.end(),
                                    [timerId](const Timer& timer) { return timer.id == timerId; });
    // An id not in the list, such as a timer unregistered just before the host fired it, is
    // ignored.
    if (found != timers.end())
        found->handler->onTimer();
}

void ClapRunLoop::onFd(int fileDescriptor)
{
    // The first watch on this descriptor gets the call; unknown descriptors are ignored.
    const auto found = std::find_if(watches.begin(), watches.end(),
                                    [fileDescriptor](const Watch& watch)
                                    { return watch.fileDescriptor == fileDescriptor; });
    if (found != watches.end())
        found->handler->onEvent();
}

} // namespace ClapBinding
