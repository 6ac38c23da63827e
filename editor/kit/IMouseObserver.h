// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CButtonState.h"
#include "editor/kit/CPoint.h"

namespace Kit
{

class CFrame;
class CView;

// Registered on a frame: told when the mouse enters and leaves each view (containers
// and the views inside them), and of moves and presses before any view sees them.
class IMouseObserver
{
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    virtual CMouseEventResult onMouseMoved(CFrame*, const CPoint&, const CButtonState&)
    {
        return kMouseEventNotHandled;
    }
    virtual CMouseEventResult onMouseDown(CFrame*, const CPoint&, const CButtonState&)
    {
        return kMouseEventNotHandled;
    }
};

} // namespace Kit
