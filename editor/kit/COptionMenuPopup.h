// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CView.h"
#include "editor/kit/SharedPointer.h"

namespace Kit
{

class COptionMenu;

// The open list of a COptionMenu: a view covering the whole frame, so that it alone
// takes the mouse and, holding the focus, the keyboard until it closes. It draws the
// entries in a box; a click on an entry chooses it, a click outside closes the list.
// Up and Down move the highlight over the entries, Enter chooses, Escape closes.
class COptionMenuPopup : public CView
{
public:
    COptionMenuPopup(COptionMenu* menu, const CRect& frameSize, const CPoint& where);

    void draw(CDrawContext* context) override;
    // Only the list's box needs repainting, not the whole frame the view covers.
    void invalid() override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(CKeyCode& keyCode) override;
    bool attached(CViewContainer* parent) override;
    // Taken out of the frame by someone else (e.g. the frame clearing its views): the
    // menu learns that nothing was chosen.
    bool removed(CViewContainer* parent) override;
    void looseFocus() override;

    const CRect& getMenuRect() const { return menuRect; }
    // The entry under where (frame coordinates), -1 for none or a separator.
    int32_t entryAt(const CPoint& where) const;
    CRect entryRect(int32_t index) const;

private:
    CCoord rowHeight(int32_t index) const;
    void moveHighlight(int32_t direction);
    void close(int32_t chosenIndex);

    SharedPointer<COptionMenu> menu;
    CRect menuRect;
    int32_t highlighted;
    bool closing = false;
};

} // namespace Kit
