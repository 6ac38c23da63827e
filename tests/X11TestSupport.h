// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <X11/Xlib.h>

// What the tests of editors in a real X server share: the windows under a host window, real
// pointer input and the process's open descriptors.
namespace X11TestSupport
{

std::vector<::Window> childrenOf(Display* display, ::Window window);

// Runs xdotool with these arguments; true when it succeeded.
bool xdotool(const std::string& arguments);

int openFileDescriptors();

} // namespace X11TestSupport
