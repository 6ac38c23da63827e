// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <X11/Xlib.h>

// What the tests of editors in a real X server share: the windows under a host window, real
// pointer input and the process's open descriptors.
namespace X11TestSupport
{

// One connection to the display for the whole program, as a host keeps one: an X server that
// sees its last client leave resets itself, and refuses the connections that come meanwhile.
// Null without a display; closed when the program ends.
Display* sharedDisplay();

std::vector<::Window> childrenOf(Display* display, ::Window window);

// Runs xdotool with these arguments; true when it succeeded.
bool xdotool(const std::string& arguments);

int openFileDescriptors();

} // namespace X11TestSupport
