// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CHoriTxtAlign.h"
#include "editor/kit/CViewContainer.h"
#include "editor/kit/IControlListener.h"
#include "editor/views/ZDGUILook.h"

#include <string>

namespace Kit
{
class CTextLabel;
}
class ZDGUIMovieButton;

// A transparent label in the options dialog's light grey type.
Kit::CTextLabel* makeOptionsLabel(const ZDGUILook& look, const Kit::CRect& rect,
                                  const std::string& text, double nominalFontSize,
                                  Kit::CHoriTxtAlign align);

// One row of the options dialog: a title, a left and a right arrow (tags 0 and 1) and the
// chosen value between them. An arrow press asks the dialog above to step the row's value.
class DelayOptionsRow : public Kit::CViewContainer, public Kit::IControlListener
{
public:
    DelayOptionsRow(const Kit::CRect& rect, const ZDGUILook& look, int32_t tag,
                    const std::string& title, int32_t rowIndex);
    ~DelayOptionsRow() override;

    void valueChanged(Kit::CControl* control) override;

    int32_t getTag() const { return tag; }
    void showValue(const std::string& text);
    Kit::CTextLabel* getValueLabel() const { return valueLabel; }
    ZDGUIMovieButton* getArrow(bool backwards) const { return backwards ? leftArrow : rightArrow; }

private:
    ZDGUIMovieButton* addArrow(const ZDGUILook& look, double left, const char* skinName,
                               int32_t arrowTag);

    Kit::CTextLabel* valueLabel = nullptr;
    ZDGUIMovieButton* leftArrow = nullptr;
    ZDGUIMovieButton* rightArrow = nullptr;
    int32_t rowIndex;
    int32_t tag;
};
