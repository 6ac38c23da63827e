// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CControl.h"

namespace Kit
{

// A two-state button drawn from a two-frame bitmap (off, on), each frame the view's
// height. A press toggles the value and notifies.
class COnOffButton : public CControl
{
public:
    COnOffButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
};

} // namespace Kit
