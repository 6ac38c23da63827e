// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIKnobContainer.h"

#include "editor/kit/CTextLabel.h"
#include "editor/views/CaptionLook.h"

namespace
{
// Black at 70 of 255 alpha.
constexpr Kit::CColor kDarkCaptionBack{0, 0, 0, 70};
// Before shrinking to its children the container is given this much room (nominal pixels).
constexpr Kit::CCoord kRoom = 200;
} // namespace

ZDGUIKnobContainer::ZDGUIKnobContainer(const Kit::CRect& rect, const ZDGUILook& look,
                                       Kit::IControlListener* listener, int32_t tag,
                                       int32_t subPixmaps, Kit::CCoord heightOfOneImage,
                                       Kit::CBitmap* filmstrip)
    : Kit::CViewContainer(rect), look(look),
      knob(new ZDGUIKnob(Kit::CRect(0, 0, rect.getWidth(), rect.getHeight()), listener, tag,
                         subPixmaps, heightOfOneImage, filmstrip, look.accentColor()))
{
    // Lets the panel show through around the knob.
    setTransparency(true);
    addView(knob);
}

ZDGUIKnobContainer::~ZDGUIKnobContainer() = default;

void ZDGUIKnobContainer::setTooltipText(const char* text)
{
    // The tooltip is set on the knob, which is the view under the mouse.
    knob->setTooltipText(text);
}

void ZDGUIKnobContainer::shrinkToChildren(const Kit::CPoint& topLeft)
{
    // The container first gets kRoom pixels square at topLeft, then sizeToFit sets its final size
    // from its children.
    setViewSize(Kit::CRect(topLeft, Kit::CPoint(kRoom, kRoom)));
    sizeToFit();
}

void ZDGUIKnobContainer::setLabel(const char* name, bool darkBackground, int32_t indentSteps)
{
    // For example, with a scale of 2 and 3 steps, the indent is 6. The caption becomes 12 wider,
    // the knob moves 6 right inside the container and the container moves 6 left, so the knob
    // stays where it was on screen.
    const Kit::CCoord indent = indentSteps * look.scale();
    // The current height is taken as the bottom of the knob, so the caption starts just below it.
    const Kit::CCoord top = getHeight();
    const Kit::CRect rect(0, top, getWidth() + 2 * indent,
                          top + look.scaled(look.fonts().getControlCaptionHeight()));
    if (indentSteps > 0)
    {
        Kit::CRect knobRect = knob->getViewSize();
        knob->setViewSize(knobRect.offset(indent, 0));
        shrinkToChildren({size.left - indent, size.top});
    }
    label = CaptionLook::create(look, rect, name,
                                darkBackground ? kDarkCaptionBack : Kit::kTransparentCColor,
                                Kit::kTransparentCColor);
    addView(label);
    sizeToFit();
}

void ZDGUIKnobContainer::setEnabled(bool state)
{
    // Turning the mouse off on the container keeps clicks from the knob inside.
    setMouseEnabled(state);
    knob->setRingEnabled(state);
    if (label)
        CaptionLook::apply(*label, look, state);
    invalid();
}

void ZDGUIKnobContainer::moveTo(const Kit::CPoint& topLeft)
{
    // Invalidating both before and after the move redraws both the old area and the new one.
    invalid();
    shrinkToChildren(topLeft);
    invalid();
}

void ZDGUIKnobContainer::setKnobBitmap(Kit::CBitmap* filmstrip, Kit::CCoord heightOfOneImage)
{
    // filmstrip is dereferenced below, so it must not be null.
    knob->setBackground(filmstrip);
    knob->setHeightOfOneImage(heightOfOneImage);
    Kit::CRect knobRect = knob->getViewSize();
    // The knob takes the strip's width and the height of one frame, and the container then refits
    // to it.
    knobRect.setWidth(filmstrip->getWidth()).setHeight(heightOfOneImage);
    knob->setViewSize(knobRect);
    sizeToFit();
    invalid();
}
