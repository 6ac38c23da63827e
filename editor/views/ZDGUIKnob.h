// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CAnimKnob.h"
#include "editor/views/IZarnikGUIControl.h"

#include <cstdint>

// A film-strip knob with a tooltip and a value ring in the editor's accent colour drawn over
// the strip. The texts (unit suffix, display name) are static strings for the value display.
class ZDGUIKnob : public Kit::CAnimKnob, public IZarnikGUIControl
{
public:
    // Where the ring runs: from the start of the scale to the value, from the value to the end
    // of the scale, or from the top (the middle of the scale) to the value.
    enum ArcMode : int32_t
    {
        kArcFromStart = 0,
        kArcToEnd = 1,
        kArcFromCentre = 2,
    };

    ZDGUIKnob(const Kit::CRect& size, Kit::IControlListener* listener, int32_t tag,
              int32_t subPixmaps, Kit::CCoord heightOfOneImage, Kit::CBitmap* filmstrip,
              const Kit::CColor& ringColor);
    ~ZDGUIKnob() override;

    void draw(Kit::CDrawContext* context) override;
    // Only where the knob is drawn (its strip or its ring): clicks on the strip's transparent
    // corners reach what lies below, such as the sync button beside the large linked knob.
    bool hitTest(const Kit::CPoint& where) const override;
    Kit::CMouseEventResult onMouseDown(Kit::CPoint& where,
                                       const Kit::CButtonState& buttons) override;

    void setUnitsSuffix(const char* suffix) { unitsSuffix = suffix; }
    const char* getUnitsSuffix() const { return unitsSuffix; }
    void setDisplayName(const char* name) { displayName = name; }
    const char* getDisplayName() const { return displayName; }
    // Set by every press on the knob; the editor shows the value on its next tick and clears it.
    bool isTouched() const { return touched; }
    void setTouched(bool state) { touched = state; }
    void setRingEnabled(bool state);
    bool isRingEnabled() const { return ringEnabled; }
    void setArcMode(int32_t mode);
    int32_t getArcMode() const { return arcMode; }
    void setRingColor(const Kit::CColor& color);
    const Kit::CColor& getRingColor() const { return ringColor; }

    // Ring angle in degrees (0 at three o'clock, clockwise) of a value: 138 at the start of the
    // scale, 270 at the top and 402 at the end.
    static double ringAngle(float value);

private:
    void drawRing(Kit::CDrawContext* context) const;
    // The artwork is designed 100 units high; one unit in pixels.
    Kit::CCoord unit() const;
    // The square the ring's arc is drawn in.
    Kit::CRect ringSquare() const;
    bool insideRing(const Kit::CPoint& where) const;

    const char* unitsSuffix = "";
    const char* displayName = "";
    bool touched = false;
    bool ringEnabled = true;
    int32_t arcMode = kArcFromStart;
    Kit::CColor ringColor;
};
