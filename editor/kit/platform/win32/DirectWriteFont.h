// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/platform/IPlatformFont.h"
#include "editor/kit/platform/win32/ComPointer.h"

#include <dwrite.h>
#include <string>

namespace Kit::Platform
{

// A DirectWrite text format for one family, size and style. A family the system does not
// have falls back to one every Windows (and wine) installs.
class DirectWriteFont final : public IPlatformFont
{
public:
    DirectWriteFont(const std::string& family, double sizePixels, bool bold, bool italic);

    bool isValid() const { return static_cast<bool>(format); }
    double getStringWidth(std::string_view utf8) const override;
    double getAscent() const override { return ascent; }
    double getDescent() const override { return descent; }

    // A layout of the text without wrapping; null on failure.
    ComPointer<IDWriteTextLayout> createLayout(std::string_view utf8) const;

private:
    ComPointer<IDWriteTextFormat> format;
    double ascent = 0;
    double descent = 0;
};

} // namespace Kit::Platform
