// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CView.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/CViewContainer.h"

namespace Kit
{

CView::CView(const CRect& viewSize) : size(viewSize), mouseableArea(viewSize) {}

CView::~CView() = default;

void CView::draw(CDrawContext* context)
{
    if (background)
        background->draw(context, size);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

void CView::setBackground(CBitmap* bitmap)
{
    background = bitmap;
    invalid();
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // The old rectangle is invalidated before the change and the new one after, so both areas
    // repaint; the mouseable area is reset to the new size.
    if (invalidate)
        invalid();
    size = rect;
    mouseableArea = rect;
    if (invalidate)
        invalid();
}

CPoint CView::localToFrame(const CPoint& point) const
{
    CPoint result = point;
    // Adds each ancestor's top-left corner; a point (1, 1) in a view whose parent sits at (10, 20)
    // inside another at (5, 5) becomes (16, 26).
    for (const CView* ancestor = parentView; ancestor; ancestor = ancestor->parentView)
        result += ancestor->getViewSize().getTopLeft();
    return result;
}

CPoint CView::frameToLocal(const CPoint& point) const
{
    // Subtracts the same origin that localToFrame adds.
    const CPoint origin = localToFrame(CPoint());
    return point - origin;
}

CRect CView::translateToFrame(const CRect& rect) const
{
    CRect result = rect;
    return result.offset(localToFrame(CPoint()));
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    // invalid() does nothing while hidden, so hiding repaints before the flag falls and showing
    // repaints after it rises.
    if (visible)
        invalid();
    visible = state;
    invalid();
}

void CView::setAlphaValue(float alpha)
{
    if (alphaValue == alpha)
        return;
    alphaValue = alpha;
    // Goes to invalidRect directly, which skips the visibility check in invalid().
    invalidRect(size);
}

void CView::setTransparency(bool state)
{
    transparent = state;
    invalid();
}

void CView::invalid()
{
    if (visible)
        invalidRect(size);
}

// A container never draws outside its bounds, so neither is repainted outside them.
void CView::invalidRect(const CRect& rect)
{
    CFrame* frame = getFrame();
    if (!frame)
        return;
    // At each level the rectangle is cut to the ancestor's bounds in its own coordinates and then
    // shifted into the next parent's. A rect (90, 0, 120, 10) in a 100 wide parent at (10, 0)
    // becomes (100, 0, 110, 10).
    CRect visiblePart = rect;
    for (const CView* ancestor = parentView; ancestor; ancestor = ancestor->parentView)
    {
        const CRect bounds = ancestor->getViewSize();
        visiblePart.bound(CRect(0, 0, bounds.getWidth(), bounds.getHeight()));
        visiblePart.offset(bounds.getTopLeft());
    }
    // Nothing is sent when the rectangle lies wholly outside.
    if (!visiblePart.isEmpty())
        frame->invalidRect(visiblePart);
}

void CView::setDirty(bool state)
{
    // false does nothing.
    if (state)
        invalid();
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    // Containers treat "not implemented" like "not handled" and may pass the click on to views
    // below.
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
    return false;
}

int32_t CView::onKeyDown(CKeyCode&)
{
    return -1;
}

int32_t CView::onKeyUp(CKeyCode&)
{
    return -1;
}

CFrame* CView::getFrame() const
{
    // A view with no parent has no frame.
    return parentView ? parentView->getFrame() : nullptr;
}

VSTGUIEditorInterface* CView::getEditor() const
{
    CFrame* frame = getFrame();
    return frame ? frame->getEditor() : nullptr;
}

bool CView::isChildOf(const CView* ancestor) const
{
    // The loop starts at the view itself, so a view counts as a child of itself.
    for (const CView* view = this; view; view = view->parentView)
        if (view == ancestor)
            return true;
    return false;
}

bool CView::attached(CViewContainer* parent)
{
    // Only records the parent; the container keeps the view in its own list.
    parentView = parent;
    return true;
}

bool CView::removed(CViewContainer*)
{
    parentView = nullptr;
    return true;
}

} // namespace Kit
