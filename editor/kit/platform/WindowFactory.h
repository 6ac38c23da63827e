// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformWindow.h"

#include <memory>

namespace Kit
{
class CFrame;
class IRunLoop;
} // namespace Kit

namespace Kit::Platform
{

// A window of the frame's size inside the native parent window (an X11 window id on
// Linux), driven by runLoop. Null when the window system refuses.
std::unique_ptr<IPlatformWindow> createChildWindow(CFrame& frame, void* parentWindow,
                                                   IRunLoop& runLoop);

} // namespace Kit::Platform
