// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CTextLabel.h"

// A multi-line text: word-wrapped to the view's width, line breaks in the text kept, carriage
// returns read as spaces; drawn from the top or centred vertically.
class ZDGUITextField : public Kit::CTextLabel
{
public:
    explicit ZDGUITextField(const Kit::CRect& size);
    ~ZDGUITextField() override;

    void setVerticalCenter(bool state) { verticalCenter = state; }
    bool getVerticalCenter() const { return verticalCenter; }

protected:
    void drawPlatformText(Kit::CDrawContext* context, const std::string& string) override;

private:
    bool verticalCenter = true;
};
