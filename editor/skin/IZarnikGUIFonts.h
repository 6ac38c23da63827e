// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Nominal font sizes in points at scale 1.0; their users multiply them by the editor scale.
class IZarnikGUIFonts
{
public:
    virtual ~IZarnikGUIFonts() = default;

    virtual int32_t getBaseFontSize() const = 0;
    // First line of the value display.
    virtual int32_t getDisplayFontSize(bool large) const = 0;
    // Second line of the value display.
    virtual int32_t getDisplayCaptionFontSize(bool large) const = 0;
    // Captions under knobs and sliders.
    virtual int32_t getControlCaptionFontSize(bool large) const = 0;
    virtual int32_t getControlCaptionHeight() const = 0;
};
