// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/skin/DelayHelper.h"
#include "editor/views/DelayMainPanel.h"
#include "editor/views/ZDGUIKnobContainer.h"
#include "editor/views/ZDGUILook.h"
#include "tests/kit/HeadlessFixture.h"

#include <cmath>

namespace EditorTest
{

// The main panel alone on a headless frame of its own size, at a scale, with its own colour
// provider as an editor controller would give it.
class PanelFixture : public KitTest::HeadlessFixture
{
protected:
    void openPanel(float scale)
    {
        look = ZDGUILook(scale, helper, helper);
        const Kit::CCoord width = std::trunc(1710 * scale);
        const Kit::CCoord height = std::trunc(600 * scale);
        openFrame(width, height);
        panel = new DelayMainPanel(Kit::CRect(0, 0, width, height), &listener, look, controls);
        frame->addView(panel);
    }

    // A view's top-left in nominal pixels.
    Kit::CPoint nominalTopLeft(const Kit::CView& view) const
    {
        const Kit::CRect& size = view.getViewSize();
        return {std::round(size.left / look.scale()), std::round(size.top / look.scale())};
    }

    Kit::CPoint frameCentreOf(const Kit::CView& view) const
    {
        return view.localToFrame(view.getViewSize().getCenter());
    }

    DelayHelper helper;
    ZDGUILook look{1.0f, helper, helper};
    ControlMap controls;
    DelayMainPanel* panel = nullptr;
};

} // namespace EditorTest
