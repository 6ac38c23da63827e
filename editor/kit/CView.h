// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBaseObject.h"
#include "editor/kit/CBitmap.h"
#include "editor/kit/CButtonState.h"
#include "editor/kit/CKeyCode.h"
#include "editor/kit/CRect.h"
#include "editor/kit/SharedPointer.h"

namespace Kit
{

class CDrawContext;
class CFrame;
class CViewContainer;
class VSTGUIEditorInterface;

// A rectangle of the editor that draws itself and may take mouse and key events.
// The view's size is in its parent's coordinates, and so are the points its mouse
// handlers receive: a view compares them with getViewSize() directly.
class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    ~CView() override;

    // Drawing: drawRect is called with the part that needs repainting (in the same
    // coordinates as the size); the default draws the whole view with draw().
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    // Only points inside the mouseable area reach the view; setViewSize resets it to
    // the new size, an empty area keeps every mouse event away.
    const CRect& getMouseableArea() const { return mouseableArea; }
    void setMouseableArea(const CRect& area) { mouseableArea = area; }
    virtual bool hitTest(const CPoint& where) const { return mouseableArea.pointInside(where); }
    // Shrinks or grows the view to its content; false when it has no natural size.
    virtual bool sizeToFit() { return false; }

    // Points and rectangles from this view's coordinates (those of its size) to the
    // frame's, and back.
    CPoint localToFrame(const CPoint& point) const;
    CPoint frameToLocal(const CPoint& point) const;
    CRect translateToFrame(const CRect& rect) const;

    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }
    virtual void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    // An opaque view stops a mouse click it does not handle from reaching the views
    // below it; a transparent one lets it through.
    virtual void setTransparency(bool state);
    bool getTransparency() const { return transparent; }

    // Marks the view's rectangle for repainting.
    virtual void invalid();
    virtual void invalidRect(const CRect& rect);
    void setDirty(bool state = true);

    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // Key handlers return -1 when they did not handle the key.
    virtual int32_t onKeyDown(CKeyCode& keyCode);
    virtual int32_t onKeyUp(CKeyCode& keyCode);

    virtual void takeFocus() {}
    virtual void looseFocus() {}

    CViewContainer* getParentView() const { return parentView; }
    virtual CFrame* getFrame() const;
    VSTGUIEditorInterface* getEditor() const;
    bool isAttached() const { return parentView != nullptr; }
    bool isChildOf(const CView* ancestor) const;
    // Called by the container that takes or drops the view.
    virtual bool attached(CViewContainer* parent);
    virtual bool removed(CViewContainer* parent);

protected:
    CRect size;
    CRect mouseableArea;

private:
    SharedPointer<CBitmap> background;
    CViewContainer* parentView = nullptr;
    float alphaValue = 1.0f;
    bool visible = true;
    bool mouseEnabled = true;
    bool transparent = false;
};

} // namespace Kit
