// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CSlider.h"
#include "editor/views/IZarnikGUIControl.h"

// A horizontal slider with a tooltip that draws a dark groove and a coloured fill up to the
// handle under its groove and handle bitmaps. The texts are static strings for the value
// display.
class ZDGUISlider : public Kit::CSlider, public IZarnikGUIControl
{
public:
    ZDGUISlider(const Kit::CRect& size, float scale, Kit::IControlListener* listener, int32_t tag,
                const Kit::CPoint& handleOffset, Kit::CCoord handleTravelPixels,
                Kit::CBitmap* handle, Kit::CBitmap* groove);
    ~ZDGUISlider() override;

    void draw(Kit::CDrawContext* context) override;

    void setUnitsSuffix(const char* suffix) { unitsSuffix = suffix; }
    const char* getUnitsSuffix() const { return unitsSuffix; }
    void setDisplayName(const char* name) { displayName = name; }
    const char* getDisplayName() const { return displayName; }
    void setFillColor(const Kit::CColor& color);
    const Kit::CColor& getFillColor() const { return fillColor; }
    void setFillEnabled(bool state);
    bool isFillEnabled() const { return fillEnabled; }

    // The fill's rectangle for the current value, in the slider's coordinates.
    Kit::CRect fillRect() const;

private:
    const char* unitsSuffix = "";
    const char* displayName = "";
    float scale;
    Kit::CColor fillColor{13, 164, 245, 255};
    bool fillEnabled = true;
};
