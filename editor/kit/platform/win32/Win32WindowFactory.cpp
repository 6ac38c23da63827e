// SPDX-License-Identifier: GPL-3.0-or-later
// Frames open as child windows of the host's HWND; their timers run on a message-only window,
// since Windows hosts offer no run loop of their own.
#include "editor/kit/platform/WindowFactory.h"

#include "editor/kit/platform/win32/Win32RunLoop.h"
#include "editor/kit/platform/win32/Win32Window.h"

namespace Kit::Platform
{

std::unique_ptr<IPlatformWindow> createChildWindow(CFrame& frame, void* parentWindow, IRunLoop&)
{
    return Win32Window::create(frame, static_cast<HWND>(parentWindow));
}

// Stand-alone programs (the kit's tools) are not built for Windows.
std::unique_ptr<IHostWindow> createHostWindow(const std::string&, int32_t, int32_t, IRunLoop&)
{
    return nullptr;
}

std::unique_ptr<IRunLoop> createSystemRunLoop()
{
    return Win32RunLoop::create();
}

} // namespace Kit::Platform
