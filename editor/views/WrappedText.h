// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CRect.h"

#include <string>

namespace Kit
{
class CDrawContext;
class CFontDesc;
} // namespace Kit

// Word wrap of the editor's multi-line text fields: line breaks go in at spaces, a word is never
// split, and a word too wide for the width on its own gets a line of its own (a first word that
// is too wide therefore leaves an empty first line).
class WrappedText
{
public:
    // text with "\n" inserted where lines break; with keepLineBreaks, a "\n" already in the text
    // starts a new line as well.
    static std::string wrap(const std::string& text, const Kit::CFontDesc& font, Kit::CCoord width,
                            bool keepLineBreaks);
    // Draws wrapped text left-aligned in rect in the context's font and font colour: the first
    // baseline one font size below the top, or the block centred when verticalCenter is set;
    // lines are the font size plus 6 pixels apart.
    static void draw(Kit::CDrawContext& context, const std::string& wrapped, const Kit::CRect& rect,
                     Kit::CCoord fontSize, bool verticalCenter);
};
