// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/X11TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace X11TestSupport
{

Display* sharedDisplay()
{
    // A function-local static opens at most one connection, on the first call, and only when
    // DISPLAY is set; XCloseDisplay runs at program exit, and not for a null pointer.
    static const std::unique_ptr<Display, int (*)(Display*)> display(
        std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr, &XCloseDisplay);
    return display.get();
}

std::vector<::Window> childrenOf(Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> result;
    // On failure the result stays empty; on success the server's list is copied before it is
    // freed.
    if (XQueryTree(display, window, &root, &parent, &children, &count))
    {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

int openFileDescriptors()
{
    int count = 0;
    // The count includes the descriptor that this iteration holds open itself.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace X11TestSupport
