// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Win32RunLoop.h"

#include <algorithm>

namespace Kit::Platform
{

std::unique_ptr<Win32RunLoop> Win32RunLoop::create()
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Win32RunLoop> loop(new Win32RunLoop());
    // HWND_MESSAGE makes a message-only window. It is never shown and exists only to receive
    // WM_TIMER.
    loop->window = Win32WindowClass::createWindow(*loop, 0, 0, L"", 0, 0, HWND_MESSAGE);
    if (!loop->window)
        return nullptr;
    return loop;
}

Win32RunLoop::~Win32RunLoop()
{
    // The timers are killed while the window still exists, then the window is destroyed.
    for (const Timer& timer : timers)
        KillTimer(window, timer.id);
    Win32WindowClass::destroyWindow(window);
}

bool Win32RunLoop::registerEventHandler(int, IEventHandler*)
{
    // There are no descriptors to watch on Windows, so registration always fails.
    return false;
}

bool Win32RunLoop::unregisterEventHandler(IEventHandler*)
{
    return false;
}

bool Win32RunLoop::registerTimer(uint64_t intervalMs, ITimerHandler* handler)
{
    if (!handler)
        return false;
    // Intervals are clamped to the range SetTimer accepts. For example, 0 becomes
    // USER_TIMER_MINIMUM.
    const auto interval =
        static_cast<UINT>(std::clamp<uint64_t>(intervalMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    // The id is taken even if SetTimer fails. The gap this leaves is harmless because ids are
    // never reused.
    const UINT_PTR id = nextTimerId++;
    // With no callback, each tick arrives as WM_TIMER at handleMessage.
    if (!SetTimer(window, id, interval, nullptr))
        return false;
    timers.push_back({id, handler});
    return true;
}

bool Win32RunLoop::unregisterTimer(ITimerHandler* handler)
{
    const auto found =
        std::find_if(timers.begin(), timers.end(),
                     [handler](const Timer& timer) { return timer.handler == handler; });
    if (found == timers.end())
        return false;
    // Only the first timer of this handler is removed. A handler registered twice keeps its other
    // timer.
    KillTimer(window, found->id);
    timers.erase(found);
    return true;
}

LRESULT Win32RunLoop::handleMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return DefWindowProcW(target, message, wParam, lParam);
    // Looked up on every tick: a handler may stop itself or others while it runs.
    const auto found = std::find_if(timers.begin(), timers.end(),
                                    [wParam](const Timer& timer) { return timer.id == wParam; });
    if (found != timers.end())
        found->handler->onTimer();
    // A tick whose id is no longer listed is swallowed.
    return 0;
}

} // namespace Kit::Platform
