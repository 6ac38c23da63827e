// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IHostWindow.h"
#include "editor/kit/platform/IPlatformWindow.h"

#include <memory>
#include <string>

namespace Kit
{
class CFrame;
class IRunLoop;
} // namespace Kit

namespace Kit::Platform
{

// A window of the frame's size inside the native parent window (an X11 window id on
// Linux, an HWND on Windows), driven by runLoop. Null when the window system refuses.
std::unique_ptr<IPlatformWindow> createChildWindow(CFrame& frame, void* parentWindow,
                                                   IRunLoop& runLoop);

// The GUI thread's run loop served by the window system's own messages, for hosts that offer
// none (Windows hosts); null where the host's loop or a PollRunLoop serves instead (X11).
std::unique_ptr<IRunLoop> createSystemRunLoop();

// A top-level window of that size and title for stand-alone programs; null without a
// window system.
std::unique_ptr<IHostWindow> createHostWindow(const std::string& title, int32_t width,
                                              int32_t height, IRunLoop& runLoop);

} // namespace Kit::Platform
