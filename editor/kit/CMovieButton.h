// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CControl.h"
#include "editor/kit/IMultiBitmapControl.h"

namespace Kit
{

// A command button drawn from a film strip (by default two frames of the view's
// height: normal and highlighted). A press notifies the listener at once with the value
// unchanged; the value only selects the frame and is set by the owner (for example
// to highlight the button while the mouse is over it).
class CMovieButton : public CControl, public IMultiBitmapControl
{
public:
    CMovieButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
};

} // namespace Kit
