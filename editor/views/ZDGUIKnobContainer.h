// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/views/ZDGUIKnob.h"
#include "editor/views/ZDGUILook.h"

namespace Kit
{
class CTextLabel;
}

// A knob with an optional caption under it, sized to its children. The container is what the
// panel moves, hides and dims; the knob inside is the bound control.
class ZDGUIKnobContainer : public Kit::CViewContainer
{
public:
    // rect: the container's top-left and the size of one filmstrip frame, in the parent's
    // coordinates.
    ZDGUIKnobContainer(const Kit::CRect& rect, const ZDGUILook& look,
                       Kit::IControlListener* listener, int32_t tag, int32_t subPixmaps,
                       Kit::CCoord heightOfOneImage, Kit::CBitmap* filmstrip);
    ~ZDGUIKnobContainer() override;

    virtual void setTooltipText(const char* text);

    // A caption under the knob (on a dark back when asked); indentSteps widens it by that many
    // units on each side, keeping the knob where it was.
    void setLabel(const char* name, bool darkBackground, int32_t indentSteps);
    // The disabled look: no mouse, no value ring, a faint caption.
    void setEnabled(bool state);
    void moveTo(const Kit::CPoint& topLeft);
    void setKnobBitmap(Kit::CBitmap* filmstrip, Kit::CCoord heightOfOneImage);

    ZDGUIKnob* getKnob() const { return knob; }
    Kit::CTextLabel* getLabel() const { return label; }

private:
    void shrinkToChildren(const Kit::CPoint& topLeft);

    ZDGUILook look;
    ZDGUIKnob* knob;
    Kit::CTextLabel* label = nullptr;
};
