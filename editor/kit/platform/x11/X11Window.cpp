// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/x11/X11Window.h"

#include "editor/kit/CFrame.h"
#include "editor/kit/platform/PlatformFactory.h"
#include "editor/kit/platform/WindowFactory.h"
#include "editor/kit/platform/cairo/CairoBitmap.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cmath>
#include <utility>

namespace Kit::Platform
{

namespace
{

// Repaint timer period, roughly 60 ticks a second. Each tick paints only when the frame has a
// dirty region.
constexpr uint64_t kRepaintIntervalMs = 16;
// The largest gap in server milliseconds between two presses of the same button that still counts
// as a double click.
constexpr ::Time kDoubleClickMs = 300;

// Set on the window at creation, so the server reports every kind of event that dispatch handles.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            FocusChangeMask | StructureNotifyMask;

struct KeyMapping
{
    KeySym keySym;
    VirtualKey virt;
};

// handleKey searches this table linearly. Keypad keys map to the same virtual keys as their
// main-block twins.
constexpr KeyMapping kVirtualKeys[] = {
    {XK_BackSpace, VKEY_BACK},   {XK_Tab, VKEY_TAB},
    {XK_Return, VKEY_RETURN},    {XK_KP_Enter, VKEY_ENTER},
    {XK_Escape, VKEY_ESCAPE},    {XK_space, VKEY_SPACE},
    {XK_End, VKEY_END},          {XK_Home, VKEY_HOME},
    {XK_Left, VKEY_LEFT},        {XK_Up, VKEY_UP},
    {XK_Right, VKEY_RIGHT},      {XK_Down, VKEY_DOWN},
    {XK_Page_Up, VKEY_PAGEUP},   {XK_Page_Down, VKEY_PAGEDOWN},
    {XK_Insert, VKEY_INSERT},    {XK_Delete, VKEY_DELETE},
    {XK_KP_Delete, VKEY_DELETE}, {XK_KP_Home, VKEY_HOME},
    {XK_KP_End, VKEY_END},       {XK_KP_Left, VKEY_LEFT},
    {XK_KP_Right, VKEY_RIGHT},   {XK_KP_Up, VKEY_UP},
    {XK_KP_Down, VKEY_DOWN},
};

struct ButtonMapping
{
    unsigned int button;
    int32_t flag;
};

// Buttons 1, 2 and 3 are left, middle and right. Any higher button outside the wheel table is
// ignored.
constexpr ButtonMapping kButtons[] = {
    {Button1, kLButton}, {Button2, kMButton}, {Button3, kRButton}};

struct WheelMapping
{
    unsigned int button;
    CMouseWheelAxis axis;
    float distance;
};

// X11 reports wheel steps as presses of buttons 4 to 7.
constexpr WheelMapping kWheel[] = {{4, kMouseWheelAxisY, 1.0f},
                                   {5, kMouseWheelAxisY, -1.0f},
                                   {6, kMouseWheelAxisX, 1.0f},
                                   {7, kMouseWheelAxisX, -1.0f}};

// Latin-1 key symbols equal their code points; others carry it with a 0x01000000 tag.
char32_t codePointOf(KeySym keySym)
{
    // Control keysyms below 0x20 fall through and give 0.
    if (keySym >= 0x20 && keySym <= 0xFF)
        return static_cast<char32_t>(keySym);
    // For example, keysym 0x010020AC gives code point 0x20AC.
    if ((keySym & 0xFF000000) == 0x01000000)
        return static_cast<char32_t>(keySym & 0x00FFFFFF);
    return 0;
}

// A single flag for all connections, set by recordError while withoutFatalErrors has the handler
// installed.
bool errorSeen = false;
int recordError(Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

// Runs request with a temporary error handler so that a bad parent id fails the
// call instead of ending the host process.
template <typename Request> bool withoutFatalErrors(Display* display, Request request)
{
    // The first XSync settles earlier requests so their errors are not blamed on request. The
    // second waits for any error request caused to arrive before the previous handler is restored.
    XSync(display, False);
    errorSeen = false;
    auto previous = XSetErrorHandler(recordError);
    request();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !errorSeen;
}

} // namespace

std::unique_ptr<IPlatformWindow> createChildWindow(CFrame& frame, void* parentWindow,
                                                   IRunLoop& runLoop)
{
    // Reverses the host's packing: the pointer's value is the X window id.
    return X11Window::create(
        frame, static_cast<::Window>(reinterpret_cast<uintptr_t>(parentWindow)), runLoop);
}

// X11 hosts hand their run loop to the editor; stand-alone programs run a PollRunLoop.
std::unique_ptr<IRunLoop> createSystemRunLoop()
{
    // Null tells the caller that this platform has no system run loop to offer.
    return nullptr;
}

std::unique_ptr<X11Window> X11Window::create(CFrame& frame, ::Window parent, IRunLoop& runLoop)
{
    // Each window uses its own connection, so its events arrive on a descriptor of its own.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    const CRect& size = frame.getViewSize();
    // The view size is rounded up and kept at least 1; for example, a width of 300.4 gives 301.
    const auto width = static_cast<unsigned int>(std::max(1.0, std::ceil(size.getWidth())));
    const auto height = static_cast<unsigned int>(std::max(1.0, std::ceil(size.getHeight())));
    ::Window window = 0;
    const bool created =
        withoutFatalErrors(display,
                           [&]
                           {
                               XSetWindowAttributes attributes{};
                               attributes.event_mask = kEventMask;
                               // With no background, the server does not clear exposed areas
                               // before Expose, so old pixels stay until the back buffer is copied
                               // over them.
                               attributes.background_pixmap = None;
                               window = XCreateWindow(display, parent, 0, 0, width, height, 0,
                                                      CopyFromParent, InputOutput, CopyFromParent,
                                                      CWEventMask | CWBackPixmap, &attributes);
                           });
    // Failure can come either as an X error, such as a bad parent id, or as a zero id. On failure
    // the connection is closed, so nothing leaks.
    if (!created || !window)
    {
        XCloseDisplay(display);
        return nullptr;
    }
    // The window is mapped only after creation succeeds. XFlush sends the requests without waiting
    // for a reply.
    XMapWindow(display, window);
    XFlush(display);
    return std::unique_ptr<X11Window>(new X11Window(frame, display, window, runLoop));
}

X11Window::X11Window(CFrame& owner, Display* connection, ::Window child, IRunLoop& loop)
    : frame(owner), display(connection), window(child), runLoop(loop)
{
    const CRect& size = frame.getViewSize();
    // Rounded up but not clamped here; createBackBuffer raises each side to at least 1.
    createBackBuffer(static_cast<int32_t>(std::ceil(size.getWidth())),
                     static_cast<int32_t>(std::ceil(size.getHeight())));
    runLoop.registerEventHandler(ConnectionNumber(display), this);
    // All painting happens on the timer. Marking the whole frame invalid makes the first tick
    // paint the entire view.
    runLoop.registerTimer(kRepaintIntervalMs, this);
    frame.invalid();
}

X11Window::~X11Window()
{
    // Unregistering first stops the run loop from calling into the object while it is torn down.
    // The context goes before the buffer it draws into, and the cairo surface before the window
    // and connection it refers to.
    runLoop.unregisterTimer(this);
    runLoop.unregisterEventHandler(this);
    backContext.reset();
    backBuffer.reset();
    cairo_surface_destroy(windowSurface);
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
}

void X11Window::createBackBuffer(int32_t width, int32_t height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The old context draws into the old buffer's bitmap, so it is dropped before that buffer is
    // replaced.
    backContext.reset();
    backBuffer = CBitmap::create(width, height);
    // paintNow casts the buffer's platform bitmap to CairoBitmap, so the bitmap created here must
    // be a Cairo one.
    backContext = makeOwned<CDrawContext>(createGraphics(*backBuffer->getPlatformBitmap()),
                                          CRect(0, 0, width, height));
    // The window surface is created once and then only resized. It is always copied from at origin
    // 0,0.
    if (windowSurface)
        cairo_xlib_surface_set_size(windowSurface, width, height);
    else
        windowSurface = cairo_xlib_surface_create(
            display, window, DefaultVisual(display, DefaultScreen(display)), width, height);
}

void X11Window::paintNow()
{
    // The frame paints only its dirty parts into the back buffer and returns the rectangles it
    // painted. An empty list means there is nothing to copy.
    const std::vector<CRect> painted = frame.paintDirtyRegion(*backContext);
    if (painted.empty())
        return;
    cairo_t* cr = cairo_create(windowSurface);
    cairo_set_source_surface(
        cr, static_cast<CairoBitmap&>(*backBuffer->getPlatformBitmap()).getSurface(), 0, 0);
    // SOURCE replaces the window's pixels with the buffer's instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // All rectangles go into one path and are filled in a single operation.
    for (const CRect& rect : painted)
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cr);
    cairo_destroy(cr);
    // Cairo's pending drawing is flushed to Xlib, then XFlush sends it to the server without
    // waiting for a reply.
    cairo_surface_flush(windowSurface);
    XFlush(display);
}

void X11Window::resize(int32_t width, int32_t height)
{
    XResizeWindow(display, window, static_cast<unsigned int>(std::max(width, 1)),
                  static_cast<unsigned int>(std::max(height, 1)));
    // The back buffer is rebuilt at the new size. invalid() then marks the whole frame, which the
    // next timer tick repaints.
    createBackBuffer(width, height);
    frame.invalid();
}

void X11Window::activate()
{
    // The flag is set before the focus is taken, because handleFocusOut ignores every focus loss
    // while it is false.
    wantsKeyboard = true;
    takeKeyboard();
}

void X11Window::deactivate()
{
    wantsKeyboard = false;
    // previousFocus is cleared whether or not focus is handed back, so the next activate records
    // the focus afresh.
    const ::Window returnTo = std::exchange(previousFocus, 0);
    // If the keys have already moved elsewhere, the focus is left where it is.
    if (focusedWindow() != window)
        return;
    // The window that had the keys may be gone by now: then the host's top level takes them.
    if (!giveFocusTo(returnTo))
        giveFocusTo(topLevelOf(window));
    XFlush(display);
}

bool X11Window::giveFocusTo(::Window target)
{
    // None is refused outright. withoutFatalErrors turns an error about a window that has
    // meanwhile disappeared into false instead of a fatal error.
    return target != None &&
           withoutFatalErrors(display, [&]
                              { XSetInputFocus(display, target, RevertToParent, CurrentTime); });
}

// CurrentTime, not an event's time: the focus may have moved since the click (a window
// manager or the host reacting to it), and a request older than that move would be ignored.
void X11Window::takeKeyboard()
{
    XWindowAttributes attributes;
    // XSetInputFocus fails with BadMatch on a window that is not viewable, so nothing is attempted
    // until the window and its ancestors are mapped.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return;
    const ::Window focused = focusedWindow();
    if (focused == window)
        return;
    // None and PointerRoot are not windows that focus could be handed back to, so previousFocus
    // keeps its old value.
    if (focused != None && focused != PointerRoot)
        previousFocus = focused;
    // RevertToParent sends the focus to the parent if this window stops being viewable.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

::Window X11Window::focusedWindow() const
{
    ::Window focused = None;
    int revertTo = 0;
    // Only the focus window is used; revertTo is discarded.
    XGetInputFocus(display, &focused, &revertTo);
    return focused;
}

// The child of the root window that holds start (a window manager's frame, or the host's
// own top-level window); None for the root, PointerRoot and None themselves.
::Window X11Window::topLevelOf(::Window start) const
{
    const ::Window root = DefaultRootWindow(display);
    if (start == None || start == PointerRoot || start == root)
        return None;
    for (::Window current = start;;)
    {
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // The walk climbs parents until one is the root. For example, editor → host →
        // window-manager frame returns the frame. The children list is freed each step, since only
        // the parent is needed.
        if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return current;
        current = parent;
    }
}

bool X11Window::pointerInside() const
{
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // x and y are relative to this window. The call returns False when the pointer is on another
    // screen.
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    const CRect& size = frame.getViewSize();
    // The pointer is tested against the frame's view size, not against a size queried from the
    // server.
    return x >= 0 && y >= 0 && x < size.getWidth() && y < size.getHeight();
}

// Focus events also come for keyboard grabs (a window manager's key bindings, a host's menu)
// and for the window under the pointer while an ancestor has the focus: none of those takes
// the keys from a view. A real move of the focus elsewhere in the same top-level window,
// while the pointer is over the editor, is a window manager or host answering the click that
// opened the menu or entered the text field: the keyboard is taken back. Any other move ends
// the view's use of the keys.
void X11Window::handleFocusOut(const XFocusChangeEvent& event)
{
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyPointer ||
        event.detail == NotifyInferior || !wantsKeyboard)
        return;
    // The server's current focus decides, not the event's. The focus may already be back on this
    // window.
    const ::Window focused = focusedWindow();
    if (focused == window)
        return;
    // Focus on None or PointerRoot gives a top level of None, which never equals this window's top
    // level.
    if (topLevelOf(focused) == topLevelOf(window) && pointerInside())
    {
        takeKeyboard();
        return;
    }
    // The frame is told that the keys are gone; wantsKeyboard stays as it is until deactivate.
    frame.platformOnFocusLost();
}

void X11Window::onEvent()
{
    // A handler may close the frame, which destroys this window: after each event,
    // touch nothing of this object unless the frame still uses it.
    CFrame* owner = &frame;
    // After dispatch only owner is read, never this object's members, because dispatch may have
    // destroyed this window.
    SharedPointer<CFrame> keepAlive(owner);
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        dispatch(event);
        // Once the frame's platform window is no longer this object, this object may be freed, so
        // the loop stops without touching display.
        if (owner->getPlatformWindow() != this)
            return;
    }
}

void X11Window::onTimer()
{
    // invalidated() does nothing, so repeated invalidations are gathered into at most one paint
    // per tick.
    if (!frame.getDirtyRegion().isEmpty())
        paintNow();
}

// Mod1 is taken as Alt. The three button masks reflect the buttons held before the event being
// reported.
CButtonState X11Window::buttonStateOf(unsigned int state) const
{
    int32_t flags = 0;
    if (state & ShiftMask)
        flags |= kShift;
    if (state & ControlMask)
        flags |= kControl;
    if (state & Mod1Mask)
        flags |= kAlt;
    if (state & Button1Mask)
        flags |= kLButton;
    if (state & Button2Mask)
        flags |= kMButton;
    if (state & Button3Mask)
        flags |= kRButton;
    return flags;
}

void X11Window::dispatch(XEvent& event)
{
    switch (event.type)
    {
    case Expose:
        // The Expose area becomes left, top, right, bottom; for example x 10, y 20, width 30,
        // height 40 gives (10,20,40,60). The repaint waits for the timer.
        frame.invalidRect(CRect(event.xexpose.x, event.xexpose.y,
                                event.xexpose.x + event.xexpose.width,
                                event.xexpose.y + event.xexpose.height));
        break;
    case ButtonPress:
    case ButtonRelease:
        handleButton(event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify:
        frame.platformOnMouseMoved(CPoint(event.xmotion.x, event.xmotion.y),
                                   buttonStateOf(event.xmotion.state));
        break;
    case EnterNotify:
        // Entering is reported as a move, so the frame learns where the pointer is.
        frame.platformOnMouseMoved(CPoint(event.xcrossing.x, event.xcrossing.y),
                                   buttonStateOf(event.xcrossing.state));
        break;
    case LeaveNotify:
        frame.platformOnMouseExited();
        break;
    case KeyPress:
    case KeyRelease:
        handleKey(event.xkey, event.type == KeyPress);
        break;
    case FocusOut:
        handleFocusOut(event.xfocus);
        break;
    default:
        break;
    }
}

void X11Window::handleButton(const XButtonEvent& event, bool pressed)
{
    const CPoint where(event.x, event.y);
    // Only keyboard modifiers are kept. The event's button masks show the state before this press
    // or release.
    const CButtonState modifiers =
        buttonStateOf(event.state & (ShiftMask | ControlMask | Mod1Mask));
    // A wheel step is reported on press only. Its release is still consumed here and never reaches
    // the button mapping.
    for (const auto& wheel : kWheel)
    {
        if (wheel.button == event.button)
        {
            if (pressed)
                frame.platformOnWheel(where, wheel.axis, wheel.distance, modifiers);
            return;
        }
    }
    for (const auto& mapping : kButtons)
    {
        if (mapping.button != event.button)
            continue;
        int32_t flags = modifiers | mapping.flag;
        if (!pressed)
        {
            // Releases skip double-click tracking and leave lastPressButton and lastPressTime as
            // they are.
            frame.platformOnMouseUp(where, flags);
            return;
        }
        // Unsigned arithmetic also handles server time wrapping. For example, presses at 1000 and
        // 1250 differ by 250, which is under 300, so the second press is a double click; a third
        // at 1400 is measured against 1250 and counts as well.
        if (event.button == lastPressButton && event.time - lastPressTime < kDoubleClickMs)
            flags |= kDoubleClick;
        lastPressButton = event.button;
        lastPressTime = event.time;
        frame.platformOnMouseDown(where, flags);
        return;
    }
}

void X11Window::handleKey(XKeyEvent& event, bool pressed)
{
    char text[16];
    KeySym keySym = NoSymbol;
    // Only the keysym is used. The text written into the buffer is ignored, and no compose state
    // is passed.
    XLookupString(&event, text, sizeof text, &keySym, nullptr);
    CKeyCode key;
    for (const auto& mapping : kVirtualKeys)
        if (mapping.keySym == keySym)
            key.virt = mapping.virt;
    // Space carries both its virtual key and the character 0x20.
    if (key.virt == VKEY_NONE || key.virt == VKEY_SPACE)
        key.character = codePointOf(keySym);
    if (event.state & ShiftMask)
        key.modifier |= MODIFIER_SHIFT;
    if (event.state & ControlMask)
        key.modifier |= MODIFIER_CONTROL;
    if (event.state & Mod1Mask)
        key.modifier |= MODIFIER_ALTERNATE;
    // Keys with neither a mapping nor a code point, such as function keys or a modifier key on its
    // own, are not passed to the frame.
    if (key.virt == VKEY_NONE && key.character == 0)
        return;
    if (pressed)
        frame.platformOnKeyDown(key);
    else
        frame.platformOnKeyUp(key);
}

} // namespace Kit::Platform
