// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CMovieButton.h"

namespace Kit
{

CMovieButton::CMovieButton(const CRect& viewSize, IControlListener* listener, int32_t tag,
                           CBitmap* background)
    : CControl(viewSize, listener, tag, background)
{
    // The strip has two frames stacked vertically, each as tall as the view, and the normalized
    // value picks which one is drawn.
    setNumSubPixmaps(2);
    setHeightOfOneImage(viewSize.getHeight());
}

void CMovieButton::draw(CDrawContext* context)
{
    drawFrame(context, getBackground(), size, frameIndexFor(getValueNormalized()));
}

CMouseEventResult CMovieButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The value is left untouched and the listener is only told of the press.
    valueChanged();
    return kMouseEventHandled;
}

// The release is claimed so it is not passed on, but it triggers nothing because the press has
// already acted.
CMouseEventResult CMovieButton::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventHandled;
}

} // namespace Kit
