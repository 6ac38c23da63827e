// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/IRunLoop.h"
#include "editor/kit/platform/IHostWindow.h"

#include <X11/Xlib.h>
#include <string>

namespace Kit::Platform
{

// A top-level X11 window on its own connection; notices the window manager's close
// request through the run loop.
class X11HostWindow final : public IHostWindow, private IEventHandler
{
public:
    X11HostWindow(Display* display, ::Window window, IRunLoop& runLoop);
    ~X11HostWindow() override;
    X11HostWindow(const X11HostWindow&) = delete;
    X11HostWindow& operator=(const X11HostWindow&) = delete;

    void* getNativeHandle() const override;
    bool isClosed() const override { return closed; }

private:
    void onEvent() override;

    Display* display;
    ::Window window;
    IRunLoop& runLoop;
    Atom deleteWindow;
    bool closed = false;
};

} // namespace Kit::Platform
