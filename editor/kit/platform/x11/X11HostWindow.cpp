// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/x11/X11HostWindow.h"

#include "editor/kit/platform/WindowFactory.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cstdint>

namespace Kit::Platform
{

// Each host window opens its own display connection and returns null when no display can be
// opened. Sizes below 1 are raised to 1, because X rejects windows of zero width or height.
std::unique_ptr<IHostWindow> createHostWindow(const std::string& title, int32_t width,
                                              int32_t height, IRunLoop& runLoop)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    const ::Window window = XCreateSimpleWindow(
        display, DefaultRootWindow(display), 0, 0, static_cast<unsigned int>(std::max(width, 1)),
        static_cast<unsigned int>(std::max(height, 1)), 0, 0, 0);
    XStoreName(display, window, title.c_str());
    // A fixed size, as a host gives its plug-in editor.
    XSizeHints* hints = XAllocSizeHints();
    // Equal minimum and maximum sizes ask the window manager to keep the size fixed. These hints
    // use the unclamped width and height.
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    XMapWindow(display, window);
    // XSync waits until the server has created and mapped the window before its id is handed out
    // as a parent.
    XSync(display, False);
    return std::make_unique<X11HostWindow>(display, window, runLoop);
}

// Taking part in WM_DELETE_WINDOW makes the close button send a ClientMessage instead of ending
// the connection. StructureNotifyMask delivers the DestroyNotify checked in onEvent.
X11HostWindow::X11HostWindow(Display* connection, ::Window topLevel, IRunLoop& loop)
    : display(connection), window(topLevel), runLoop(loop),
      deleteWindow(XInternAtom(display, "WM_DELETE_WINDOW", False))
{
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, StructureNotifyMask);
    XFlush(display);
    // The run loop watches the connection's descriptor and calls onEvent when it becomes readable.
    runLoop.registerEventHandler(ConnectionNumber(display), this);
}

X11HostWindow::~X11HostWindow()
{
    // Unregistering comes before closing the display, so the run loop cannot call onEvent on a
    // closed connection.
    runLoop.unregisterEventHandler(this);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void* X11HostWindow::getNativeHandle() const
{
    // The X window id travels as a pointer-sized integer, and createChildWindow unpacks it the
    // same way.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

void X11HostWindow::onEvent()
{
    // Xlib may hold several events already read from the socket, so the queue is drained
    // completely rather than one event per wake-up.
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
            closed = true;
        if (event.type == DestroyNotify && event.xdestroywindow.window == window)
            closed = true;
    }
}

} // namespace Kit::Platform
