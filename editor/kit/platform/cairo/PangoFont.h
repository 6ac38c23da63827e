// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformFont.h"

#include <pango/pangocairo.h>
#include <string>

namespace Kit::Platform
{

// A font description resolved through fontconfig; sizes are absolute pixels.
class PangoFont final : public IPlatformFont
{
public:
    PangoFont(const std::string& family, double sizePixels, bool bold, bool italic);
    ~PangoFont() override;
    PangoFont(const PangoFont&) = delete;
    PangoFont& operator=(const PangoFont&) = delete;

    double getStringWidth(std::string_view utf8) const override;
    double getAscent() const override { return ascent; }
    double getDescent() const override { return descent; }

    const PangoFontDescription* getDescription() const { return description; }

    // Every layout of the kit uses these options so that measuring and drawing agree,
    // on screen and off screen alike.
    static void applyFontOptions(PangoContext* context);

private:
    PangoFontDescription* description;
    double ascent = 0;
    double descent = 0;
};

} // namespace Kit::Platform
