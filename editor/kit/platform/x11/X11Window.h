// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBitmap.h"
#include "editor/kit/CButtonState.h"
#include "editor/kit/CDrawContext.h"
#include "editor/kit/IRunLoop.h"
#include "editor/kit/platform/IPlatformWindow.h"

#include <X11/Xlib.h>
#include <cairo.h>
#include <memory>

namespace Kit
{
class CFrame;
}

namespace Kit::Platform
{

// A child window inside a host's X11 window, on its own connection to the display. It takes
// the keyboard focus only while a view needs the keys and then hands it back: clicks alone
// leave the host's keyboard focus alone, as an embedded window should.
// Painting goes to a back buffer first (the same image code the headless back end
// uses) and only the dirty rectangles are copied to the window. The connection's
// descriptor and a short repaint timer are served by the run loop it was given.
class X11Window final : public IPlatformWindow, private IEventHandler, private ITimerHandler
{
public:
    static std::unique_ptr<X11Window> create(CFrame& frame, ::Window parent, IRunLoop& runLoop);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void invalidated() override {}
    void paintNow() override;
    void resize(int32_t width, int32_t height) override;
    void activate() override;
    void deactivate() override;

    ::Window getWindow() const { return window; }

private:
    X11Window(CFrame& frame, Display* display, ::Window window, IRunLoop& runLoop);
    void onEvent() override;
    void onTimer() override;
    void dispatch(XEvent& event);
    void handleButton(const XButtonEvent& event, bool pressed);
    void handleKey(XKeyEvent& event, bool pressed);
    void handleFocusOut(const XFocusChangeEvent& event);
    void takeKeyboard();
    bool giveFocusTo(::Window target);
    ::Window focusedWindow() const;
    ::Window topLevelOf(::Window window) const;
    bool pointerInside() const;
    void createBackBuffer(int32_t width, int32_t height);
    CButtonState buttonStateOf(unsigned int state) const;

    CFrame& frame;
    Display* display;
    ::Window window;
    IRunLoop& runLoop;
    cairo_surface_t* windowSurface = nullptr;
    SharedPointer<CBitmap> backBuffer;
    SharedPointer<CDrawContext> backContext;
    ::Time lastPressTime = 0;
    unsigned int lastPressButton = 0;
    // Whether a view of the frame uses the keys, and whose keyboard focus it took.
    bool wantsKeyboard = false;
    ::Window previousFocus = 0;
};

} // namespace Kit::Platform
