// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DialogText.h"

#include "editor/kit/CFontDesc.h"
#include "editor/kit/CTextLabel.h"

// Each call builds a new Arial font at the scaled nominal size with the given style. Transparency
// leaves the label without a background.
void DialogText::apply(Kit::CTextLabel& label, const ZDGUILook& look, double nominalSize,
                       const Kit::CColor& colour, Kit::CHoriTxtAlign align, int32_t fontStyle)
{
    label.setFont(Kit::makeOwned<Kit::CFontDesc>("Arial", look.scaled(nominalSize), fontStyle));
    label.setFontColor(colour);
    label.setHoriAlign(align);
    label.setTransparency(true);
}
