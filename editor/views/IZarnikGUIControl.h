// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A control with a tooltip: the editor finds it on a hovered view and shows the text. The
// text is a static string that the control never owns.
class IZarnikGUIControl
{
public:
    virtual ~IZarnikGUIControl() = default;

    virtual void setTooltipText(const char* text) { tooltipText = text ? text : ""; }
    virtual const char* getTooltipText() const { return tooltipText; }

private:
    const char* tooltipText = "";
};
