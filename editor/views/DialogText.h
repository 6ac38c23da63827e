// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CColor.h"
#include "editor/kit/CHoriTxtAlign.h"
#include "editor/views/ZDGUILook.h"

#include <cstdint>

namespace Kit
{
class CTextLabel;
} // namespace Kit

// The texts of the editor's dialogs: titles, captions, entries and messages in Arial at a
// nominal size, drawn without a background.
class DialogText
{
public:
    static constexpr Kit::CColor kTitleColour{240, 240, 240, 255};

    // Gives label the font at nominalSize × the look's scale, the colour and the alignment,
    // transparent; returns it.
    template <typename Label>
    static Label* styled(Label* label, const ZDGUILook& look, double nominalSize,
                         const Kit::CColor& colour, Kit::CHoriTxtAlign align = Kit::kLeftText,
                         int32_t fontStyle = 0)
    {
        apply(*label, look, nominalSize, colour, align, fontStyle);
        return label;
    }

private:
    static void apply(Kit::CTextLabel& label, const ZDGUILook& look, double nominalSize,
                      const Kit::CColor& colour, Kit::CHoriTxtAlign align, int32_t fontStyle);
};
