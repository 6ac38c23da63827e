// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CViewContainer.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFrame.h"

#include <algorithm>
#include <limits>

namespace Kit
{

CViewContainer::CViewContainer(const CRect& viewSize) : CView(viewSize) {}

CViewContainer::~CViewContainer()
{
    // Each child gets removed() and then loses the reference the container held.
    for (CView* child : children)
    {
        child->removed(this);
        child->forget();
    }
}

bool CViewContainer::addView(CView* view)
{
    if (!view)
        return false;
    // A view already in a container, or the container itself, is refused, and the reference handed
    // in is released even then.
    if (view->isAttached() || view == this)
    {
        view->forget();
        return false;
    }
    children.push_back(view);
    view->attached(this);
    // Invalidated after attaching, since invalid needs the frame reached through the parent.
    view->invalid();
    return true;
}

void CViewContainer::dropChild(std::vector<CView*>::iterator it, bool withForget)
{
    CView* view = *it;
    // The order matters: the view is invalidated while still attached so its area repaints, the
    // frame and every mouse capture drop it, then it is erased, detached and released last.
    view->invalid();
    if (CFrame* frame = getFrame())
        frame->onViewRemoved(view);
    forgetMouseDownView(view);
    children.erase(it);
    view->removed(this);
    if (withForget)
        view->forget();
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    dropChild(it, withForget);
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // Removes from the back so no remaining child moves in the vector.
    while (!children.empty())
        dropChild(children.end() - 1, withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int32_t index) const
{
    // Out-of-range indices give null.
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

CPoint CViewContainer::toChildCoordinates(const CPoint& where) const
{
    return where - size.getTopLeft();
}

CView* CViewContainer::getViewAt(const CPoint& where) const
{
    const CPoint local = toChildCoordinates(where);
    // Children later in the list are drawn on top, so the search starts from the last; hidden and
    // mouse-disabled views are skipped.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->isVisible() && (*it)->getMouseEnabled() && (*it)->hitTest(local))
            return *it;
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    invalid();
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    // A bitmap fills the whole view; a colour fills only the update part, and nothing is filled
    // when the view is transparent or the colour fully clear.
    if (CBitmap* bitmap = getBackground())
    {
        bitmap->draw(context, size);
        return;
    }
    if (getTransparency() || backgroundColor.alpha == 0)
        return;
    context->setFillColor(backgroundColor);
    context->drawRect(updateRect, kDrawFilled);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // Clips the update to the view. With the container at (10, 10, 110, 110) and an update of (0,
    // 0, 50, 50), the clip is (10, 10, 50, 50) and the children see (0, 0, 40, 40).
    CRect clip = updateRect;
    clip.bound(size);
    if (clip.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(clip);
    drawBackgroundRect(context, clip);
    const CPoint origin = context->getOffset();
    const float alpha = context->getGlobalAlpha();
    // The offset moves to the container's corner so children draw in their own coordinates.
    context->setOffset(origin + size.getTopLeft());
    CRect localUpdate = clip;
    localUpdate.offset(-size.left, -size.top);
    for (CView* child : children)
    {
        // Children that are hidden, fully clear or outside the update are skipped.
        if (!child->isVisible() || child->getAlphaValue() <= 0 ||
            !child->getViewSize().rectOverlap(localUpdate))
            continue;
        CRect childUpdate = localUpdate;
        childUpdate.bound(child->getViewSize());
        context->saveGlobalState();
        context->setClipRect(childUpdate);
        // Alpha multiplies down the tree: a child at 0.5 inside a view at 0.5 draws at 0.25.
        context->setGlobalAlpha(alpha * child->getAlphaValue());
        child->drawRect(context, childUpdate);
        context->restoreGlobalState();
    }
    context->restoreGlobalState();
}

bool CViewContainer::sizeToFit()
{
    // The bounds start inverted so the first visible child sets every edge.
    CRect bounds(std::numeric_limits<CCoord>::max(), std::numeric_limits<CCoord>::max(),
                 std::numeric_limits<CCoord>::lowest(), std::numeric_limits<CCoord>::lowest());
    bool any = false;
    for (CView* child : children)
    {
        if (!child->isVisible())
            continue;
        const CRect& childSize = child->getViewSize();
        bounds = {std::min(bounds.left, childSize.left), std::min(bounds.top, childSize.top),
                  std::max(bounds.right, childSize.right),
                  std::max(bounds.bottom, childSize.bottom)};
        any = true;
    }
    if (!any)
        return false;
    CRect fitted = size;
    // The size becomes the children's far edge plus their near offset, so the gap before them
    // repeats after them; children spanning 10 to 90 give a width of 100. Hidden children are
    // ignored, and with none false is returned.
    fitted.right = fitted.left + bounds.right + bounds.left;
    fitted.bottom = fitted.top + bounds.bottom + bounds.top;
    setViewSize(fitted);
    return true;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint local = toChildCoordinates(where);
    // A copy: a handler may add or remove views.
    const std::vector<CView*> snapshot(children.rbegin(), children.rend());
    // Children are tried topmost first; isChild skips any that an earlier handler removed.
    for (CView* child : snapshot)
    {
        if (!isChild(child) || !child->isVisible() || !child->getMouseEnabled() ||
            !child->hitTest(local))
            continue;
        CPoint childPoint = local;
        const CMouseEventResult result = child->onMouseDown(childPoint, buttons);
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
        {
            // Only kMouseEventHandled captures the child for later move and up events; other
            // handled results return without a capture.
            if (result == kMouseEventHandled && isChild(child))
                mouseDownView = child;
            return result;
        }
        // An opaque child that ignored the click still ends the search, and its result is
        // returned.
        if (!child->getTransparency())
            return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    CView* target = mouseDownView;
    // The capture is cleared before the call, so the up event reaches the pressed view only once.
    mouseDownView = nullptr;
    if (!target)
        return kMouseEventNotHandled;
    CPoint local = toChildCoordinates(where);
    return target->onMouseUp(local, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint local = toChildCoordinates(where);
    // While a view holds the capture it gets every move, even outside itself; otherwise the
    // topmost view under the point does.
    if (mouseDownView)
        return mouseDownView->onMouseMoved(local, buttons);
    if (CView* child = getViewAt(where))
        return child->onMouseMoved(local, buttons);
    return kMouseEventNotHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis,
                             const float& distance, const CButtonState& buttons)
{
    const CPoint local = toChildCoordinates(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local))
            continue;
        if (child->onWheel(local, axis, distance, buttons))
            return true;
        // Same rule as for clicks: an opaque view that did not take the wheel stops it.
        if (!child->getTransparency())
            return false;
    }
    return false;
}

bool CViewContainer::removed(CViewContainer* parent)
{
    // A detached container keeps no capture.
    mouseDownView = nullptr;
    return CView::removed(parent);
}

void CViewContainer::forgetMouseDownView(const CView* view)
{
    // isChildOf also matches the view itself and any view inside it, and nested containers are
    // cleared too, so no capture points into a removed subtree.
    if (mouseDownView && mouseDownView->isChildOf(view))
        mouseDownView = nullptr;
    for (CView* child : children)
        if (auto* container = dynamic_cast<CViewContainer*>(child))
            container->forgetMouseDownView(view);
}

} // namespace Kit
