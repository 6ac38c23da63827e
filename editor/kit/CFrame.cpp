// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CFrame.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/IMouseObserver.h"
#include "editor/kit/RunLoopRegistry.h"
#include "editor/kit/VSTGUIEditorInterface.h"
#include "editor/kit/platform/IPlatformWindow.h"
#include "editor/kit/platform/WindowFactory.h"

#include <algorithm>
#include <cmath>

namespace Kit
{

// Only the width and height of frameSize are kept; the frame's own rect always starts at the
// origin.
CFrame::CFrame(const CRect& frameSize, VSTGUIEditorInterface* frameEditor)
    : CViewContainer(CRect(0, 0, frameSize.getWidth(), frameSize.getHeight())), editor(frameEditor)
{
    setBackgroundColor(kBlackCColor);
}

CFrame::~CFrame()
{
    platformWindow.reset();
    removeAll();
}

bool CFrame::open(void* parentWindow, IRunLoop* runLoop)
{
    IRunLoop* loop = runLoop ? runLoop : RunLoopRegistry::current();
    // This returns false if the frame is already open, rather than opening a second window.
    if (!parentWindow || !loop || platformWindow)
        return false;
    return open(Platform::createChildWindow(*this, parentWindow, *loop));
}

bool CFrame::open(std::unique_ptr<Platform::IPlatformWindow> window)
{
    if (!window || platformWindow)
        return false;
    platformWindow = std::move(window);
    // A whole-frame repaint is queued for the new window.
    invalid();
    return true;
}

void CFrame::close()
{
    platformWindow.reset();
    removeAll();
    // After forget, a caller that holds no reference of its own must not use the frame again.
    forget();
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    const CRect newSize(0, 0, width, height);
    // An unchanged size returns true without asking the editor.
    if (newSize == size)
        return true;
    // The editor can veto the resize; it gets the new size and then the old one.
    if (editor && !editor->beforeSizeChange(newSize, size))
        return false;
    setViewSize(newSize, false);
    if (platformWindow)
        platformWindow->resize(static_cast<int32_t>(std::ceil(width)),
                               static_cast<int32_t>(std::ceil(height)));
    invalid();
    return true;
}

void CFrame::idle()
{
    // Dirty areas are painted before the editor's idle work runs.
    if (platformWindow)
        platformWindow->paintNow();
    if (editor)
        editor->doIdleStuff();
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect bounded = rect;
    bounded.bound(size);
    // The rect is limited to the frame, and anything fully outside is dropped without telling the
    // window.
    if (bounded.isEmpty())
        return;
    dirtyRegion.add(bounded);
    if (platformWindow)
        platformWindow->invalidated();
}

std::vector<CRect> CFrame::paintDirtyRegion(CDrawContext& context)
{
    std::vector<CRect> painted = dirtyRegion.getRects();
    // The region is emptied before drawing, so rects invalidated during painting are kept for the
    // next pass rather than wiped out.
    dirtyRegion.clear();
    for (const CRect& rect : painted)
    {
        context.saveGlobalState();
        // A zero offset makes frame coordinates equal device pixels. Saving and restoring per rect
        // keeps one rect's drawing state from leaking into the next.
        context.setOffset(CPoint());
        context.setClipRect(rect);
        drawRect(&context, rect);
        context.restoreGlobalState();
    }
    context.flush();
    return painted;
}

void CFrame::registerMouseObserver(IMouseObserver* observer)
{
    // Null and duplicate registrations are ignored.
    if (observer &&
        std::find(mouseObservers.begin(), mouseObservers.end(), observer) == mouseObservers.end())
        mouseObservers.push_back(observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer)
{
    std::erase(mouseObservers, observer);
}

bool CFrame::getCurrentMouseLocation(CPoint& where) const
{
    if (!mouseLocation)
        return false;
    where = *mouseLocation;
    return true;
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView)
        return;
    CView* previous = focusView;
    focusView = view;
    if (previous)
        previous->looseFocus();
    // looseFocus may itself change the focus, so the new view takes focus only if it is still the
    // one chosen.
    if (focusView == view && view)
        view->takeFocus();
    // The editor holds the keyboard only while one of its views uses it, so that the host's
    // own keys work whenever no text is being typed and no menu is open.
    if (!platformWindow || focusView != view)
        return;
    // The window holds the keyboard while a focus view exists and releases it when there is none.
    if (focusView)
        platformWindow->activate();
    else
        platformWindow->deactivate();
}

void CFrame::onViewRemoved(CView* view)
{
    if (focusView && focusView->isChildOf(view))
    {
        focusView = nullptr;
        if (platformWindow)
            platformWindow->deactivate();
    }
    // Hovered views inside the removed one are dropped so they get no exit event later.
    std::erase_if(mouseViews, [view](const CView* hovered) { return hovered->isChildOf(view); });
    forgetMouseDownView(view);
}

std::vector<CView*> CFrame::viewsUnder(const CPoint& where) const
{
    std::vector<CView*> chain;
    CPoint point = where;
    // This walks down the containers, taking the topmost child under the point at each level. The
    // chain runs outermost first and stops at a non-container or an empty spot.
    for (const CViewContainer* container = this; container;)
    {
        CView* child = container->getViewAt(point);
        if (!child)
            break;
        chain.push_back(child);
        point -= container->getViewSize().getTopLeft();
        container = dynamic_cast<const CViewContainer*>(child);
    }
    return chain;
}

void CFrame::updateMouseViews(const CPoint& where, const CButtonState& buttons)
{
    const std::vector<CView*> now = viewsUnder(where);
    const std::vector<CView*> before = mouseViews;
    // mouseViews is updated before any handler runs, so calls made during those handlers see the
    // new set.
    mouseViews = now;
    // Keep every view alive while its handlers and the observers run.
    std::vector<SharedPointer<CView>> guards(before.begin(), before.end());
    guards.insert(guards.end(), now.begin(), now.end());
    // Exits go innermost first, then enters go outermost first. Views under the mouse both before
    // and now get neither.
    for (auto it = before.rbegin(); it != before.rend(); ++it)
    {
        if (std::find(now.begin(), now.end(), *it) != now.end())
            continue;
        CPoint local = (*it)->frameToLocal(where);
        (*it)->onMouseExited(local, buttons);
        // The observer list is copied so an observer can unregister during its callback.
        for (IMouseObserver* observer : std::vector<IMouseObserver*>(mouseObservers))
            observer->onMouseExited(*it, this);
    }
    for (CView* view : now)
    {
        // A view detached by an exit handler gets no enter event.
        if (std::find(before.begin(), before.end(), view) != before.end() || !view->isAttached())
            continue;
        CPoint local = view->frameToLocal(where);
        view->onMouseEntered(local, buttons);
        for (IMouseObserver* observer : std::vector<IMouseObserver*>(mouseObservers))
            observer->onMouseEntered(view, this);
    }
}

CMouseEventResult CFrame::platformOnMouseDown(const CPoint& where, const CButtonState& buttons)
{
    // This reference keeps the frame alive if a handler closes it during the event.
    SharedPointer<CFrame> keepAlive(this);
    mouseLocation = where;
    mouseButtonDown = true;
    for (IMouseObserver* observer : std::vector<IMouseObserver*>(mouseObservers))
        if (observer->onMouseDown(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    // A press outside the focused view clears the focus before the click is routed.
    if (focusView && !focusView->hitTest(focusView->frameToLocal(where)))
        setFocusView(nullptr);
    CPoint point = where;
    return CViewContainer::onMouseDown(point, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(const CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    mouseLocation = where;
    mouseButtonDown = false;
    CPoint point = where;
    const CMouseEventResult result = CViewContainer::onMouseUp(point, buttons);
    // Hover is recomputed after release because it was frozen while the button was down.
    updateMouseViews(where, buttons);
    return result;
}

CMouseEventResult CFrame::platformOnMouseMoved(const CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    mouseLocation = where;
    for (IMouseObserver* observer : std::vector<IMouseObserver*>(mouseObservers))
        if (observer->onMouseMoved(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    // Enter and exit events are held back while a button is down, so a drag does not change the
    // hover set.
    if (!mouseButtonDown)
        updateMouseViews(where, buttons);
    CPoint point = where;
    return CViewContainer::onMouseMoved(point, buttons);
}

void CFrame::platformOnMouseExited()
{
    // Leaving the window mid-drag keeps the current hover set and mouse location.
    if (mouseButtonDown)
        return;
    mouseLocation.reset();
    // A point far outside the frame makes viewsUnder return nothing, so every hovered view gets
    // its exit.
    updateMouseViews(CPoint(-1e9, -1e9), CButtonState());
}

bool CFrame::platformOnWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                             const CButtonState& buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    mouseLocation = where;
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

int32_t CFrame::platformOnKeyDown(CKeyCode keyCode)
{
    SharedPointer<CFrame> keepAlive(this);
    // Keys go only to the focus view, which is held by a reference while it handles them. Without
    // a focus view the result is -1.
    if (focusView)
        return SharedPointer<CView>(focusView)->onKeyDown(keyCode);
    return -1;
}

int32_t CFrame::platformOnKeyUp(CKeyCode keyCode)
{
    SharedPointer<CFrame> keepAlive(this);
    if (focusView)
        return SharedPointer<CView>(focusView)->onKeyUp(keyCode);
    return -1;
}

void CFrame::platformOnFocusLost()
{
    // Losing window focus clears the focus view, which also makes the window release the keyboard.
    setFocusView(nullptr);
}

} // namespace Kit
