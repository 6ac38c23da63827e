// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/views/ZDGUILook.h"
#include "editor/views/ZDGUISlider.h"

namespace Kit
{
class CTextLabel;
}

// A slider with an optional caption under it, sized to its children. The container is what the
// panel hides and dims; the slider inside is the bound control.
class ZDGUISliderContainer : public Kit::CViewContainer
{
public:
    // rect: the container's top-left and the groove's size, in the parent's coordinates.
    ZDGUISliderContainer(const Kit::CRect& rect, const ZDGUILook& look,
                         Kit::IControlListener* listener, int32_t tag,
                         const Kit::CPoint& handleOffset, Kit::CCoord handleTravelPixels,
                         Kit::CBitmap* handle, Kit::CBitmap* groove);
    ~ZDGUISliderContainer() override;

    virtual void setTooltipText(const char* text);

    void setLabel(const char* name);
    // The disabled look: no mouse, no fill, a faint caption.
    void setEnabled(bool state);

    ZDGUISlider* getSlider() const { return slider; }
    Kit::CTextLabel* getLabel() const { return label; }

private:
    ZDGUILook look;
    ZDGUISlider* slider;
    Kit::CTextLabel* label = nullptr;
};
