// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/kit/CView.h"

#include <vector>

namespace Kit
{

// A view holding child views whose sizes are relative to its top-left corner. It owns
// its children: addView takes over the caller's reference, removal releases it.
// Children draw in the order they were added, each clipped to its rectangle.
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    // Takes over one reference of view (the one `new` gave the caller). False, and
    // the reference released, when view is null or already has a parent.
    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const;

    // The visible, mouse-enabled child under where (in this container's parent
    // coordinates), topmost first; null if none.
    CView* getViewAt(const CPoint& where) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // Grows or shrinks to the bounding box of the visible children, keeping the
    // same margin on the right and bottom as they leave on the left and top.
    bool sizeToFit() override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    bool removed(CViewContainer* parent) override;

    // Forgets a descendant that is being removed, so no event reaches it later.
    void forgetMouseDownView(const CView* view);

protected:
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    CPoint toChildCoordinates(const CPoint& where) const;

private:
    void dropChild(std::vector<CView*>::iterator it, bool withForget);

    std::vector<CView*> children;
    CColor backgroundColor = kTransparentCColor;
    CView* mouseDownView = nullptr;
};

} // namespace Kit
