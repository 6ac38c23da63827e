// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/kit/DirtyRegion.h"

#include <memory>
#include <optional>
#include <vector>

namespace Kit
{

namespace Platform
{
class IPlatformWindow;
}
class IMouseObserver;
class IRunLoop;
class VSTGUIEditorInterface;

// The root of a view tree, bound to an editor object and, once opened, to a window
// (or to a headless back end). It owns every view added to it, accumulates dirty
// rectangles for repainting, routes mouse and keys, tracks which views the mouse is
// in and keeps the keyboard focus.
class CFrame : public CViewContainer
{
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Opens a child window in the native parent (an X11 window id on Linux), driven by
    // runLoop or, when null, by RunLoopRegistry's current loop. False when there is
    // no parent, no run loop or no window.
    bool open(void* parentWindow, IRunLoop* runLoop = nullptr);
    // Binds the frame to a back end made by the caller (the headless one).
    bool open(std::unique_ptr<Platform::IPlatformWindow> window);
    bool isOpen() const { return platformWindow != nullptr; }
    Platform::IPlatformWindow* getPlatformWindow() const { return platformWindow.get(); }
    // Closes the window, removes every view and releases the creator's reference.
    void close();

    VSTGUIEditorInterface* getEditor() const { return editor; }
    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }

    bool setSize(CCoord width, CCoord height);
    // Repaints what is dirty now and lets the editor do its idle work.
    void idle();

    void invalid() override { invalidRect(size); }
    void invalidRect(const CRect& rect) override;
    const DirtyRegion& getDirtyRegion() const { return dirtyRegion; }
    // Paints every dirty rectangle into context (frame coordinates) and empties the
    // region; returns the rectangles painted.
    std::vector<CRect> paintDirtyRegion(CDrawContext& context);

    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);
    bool getCurrentMouseLocation(CPoint& where) const;

    // The view that gets the keys; the window holds the keyboard while there is one.
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    // Called by containers when a view leaves the tree: no event reaches it later.
    void onViewRemoved(CView* view);

    // Events from the window, in frame coordinates.
    CMouseEventResult platformOnMouseDown(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseUp(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult platformOnMouseMoved(const CPoint& where, const CButtonState& buttons);
    void platformOnMouseExited();
    bool platformOnWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                         const CButtonState& buttons);
    int32_t platformOnKeyDown(CKeyCode keyCode);
    int32_t platformOnKeyUp(CKeyCode keyCode);
    void platformOnFocusLost();

private:
    std::vector<CView*> viewsUnder(const CPoint& where) const;
    void updateMouseViews(const CPoint& where, const CButtonState& buttons);

    VSTGUIEditorInterface* editor;
    std::unique_ptr<Platform::IPlatformWindow> platformWindow;
    DirtyRegion dirtyRegion;
    std::vector<IMouseObserver*> mouseObservers;
    std::vector<CView*> mouseViews;
    CView* focusView = nullptr;
    std::optional<CPoint> mouseLocation;
    bool mouseButtonDown = false;
};

} // namespace Kit
