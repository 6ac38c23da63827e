// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"
#include "editor/kit/platform/win32/Win32WindowClass.h"

#include <memory>
#include <vector>

namespace Kit::Platform
{

// The GUI thread's run loop on Windows, where hosts offer none: timers are the system's
// window timers on a message-only window, fired by the host's own message loop on the
// thread that made this object. Windows has no descriptors to watch.
class Win32RunLoop final : public IRunLoop, private IWindowMessageTarget
{
public:
    // Null when the system refuses the window.
    static std::unique_ptr<Win32RunLoop> create();
    ~Win32RunLoop() override;
    Win32RunLoop(const Win32RunLoop&) = delete;
    Win32RunLoop& operator=(const Win32RunLoop&) = delete;

    bool registerEventHandler(int fileDescriptor, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

private:
    Win32RunLoop() = default;
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    struct Timer
    {
        UINT_PTR id;
        ITimerHandler* handler;
    };

    HWND window = nullptr;
    std::vector<Timer> timers;
    // Never reused, so that a WM_TIMER of a stopped timer still queued finds no handler.
    UINT_PTR nextTimerId = 1;
};

} // namespace Kit::Platform
